#include "restaurant/flow/layer_wiring.h"

#include <string>

#include "resources/loading_manager.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/ask_scene_flow.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/save_info.h"
#include "restaurant/core/ui_framework.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/offline_data_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/guide_screens.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/screens/screens.h"
#include "restaurant/world/ask_screens.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/park_mgr.h"

namespace Tovu::Restaurant {

namespace {

// The wiring of this run took place.
struct Wired {};

void AnswerForTheEconomy() {
  EconomyAnswers& e = AskEconomy();
  e.machinePrice = [once = LogOnce{}](bool withAdMulti) {
    if (MachineDataMGR::Exists()) return MachineDataMGR::Instance().GetPrice(withAdMulti);
    once.Warning("BuyFood: no machine manager to price the sale; it pays 0", "DataMGR");
    return 0.0;
  };
  e.multiCustomerProb = [] {
    return ImproveDataMGR::Exists() ? ImproveDataMGR::Instance().GetMultiCustomerProb()
                                    : GlobalDataConf::Instance().expected_customer_num;
  };
  e.machineInfos = [](MachineInfos& out) {
    if (MachineDataMGR::Exists()) MachineDataMGR::Instance().FillInfos(out);
    else SavedMachineInfos(out);
  };
  e.deptInfos = [](DeptInfos& out) {
    if (DeptDataMGR::Exists()) DeptDataMGR::Instance().FillInfos(out);
    else SavedDeptInfos(out);
  };
  // The improvements have their levels once the scene start ran their Init.
  e.improveInfos = [](ImproveInfos& out) {
    if (ImproveDataMGR::Exists() && ImproveDataMGR::Instance().IsInitialized()) ImproveDataMGR::Instance().FillInfos(out);
    else SavedImproveInfos(out);
  };
  e.adTimers = [](ADTimer& profits, ADTimer& car) {
    if (AdDataMGR::Exists()) AdDataMGR::Instance().FillTimers(profits, car);
    else SavedAdTimers(profits, car);
  };
  e.owedOffline = [](OwedOfflineTimer& out) {
    if (Instances::Exists<OfflineDataMGR>()) out = OfflineDataMGR::Instance().Owed();
    else SavedOwedOffline(out);
  };
  e.restaurantUnlocked = [](const std::string& id) {
    if (AnalyticsMGR* analytics = AnalyticsMGR::Instance()) analytics->UnlockRestarantID(id);
  };
}

// Once the scene start has built the guides.
const GuideDataMGR* Guides() { return Instances::Exists<GuideDataMGR>() ? &GuideDataMGR::Instance() : nullptr; }

void AnswerForTheProgress() {
  ProgressAnswers& p = AskProgress();
  p.guidesBuilt = [] {
    const GuideDataMGR* g = Guides();
    return g && g->firstData != nullptr;
  };
  p.firstGuideFinished = [] {
    const GuideDataMGR* g = Guides();
    return g && g->firstData && g->firstData->finished;
  };
  p.guidesFinished = [] {
    const GuideDataMGR* g = Guides();
    return g && g->finished;
  };
  p.currentGuideStep = []() -> const GuideConf* {
    const GuideDataMGR* g = Guides();
    return g ? g->GetCurConf() : nullptr;
  };
  p.guideInfos = [](GuideInfos& out) {
    if (const GuideDataMGR* g = Guides()) g->FillInfos(out);
  };
  p.taskInfos = [](TaskInfos& out) {
    if (Instances::Exists<TaskDataMGR>()) TaskDataMGR::Instance().FillInfos(out);
  };
}

// The scene flow is there once the updater screen has handed it the restaurant.
SceneMGR* Flow(const LogOnce& once, const std::string& what) {
  if (SceneMGR::Exists()) return &SceneMGR::Instance();
  once.Error(what + ": no scene flow", "SceneMGR");
  return nullptr;
}

void AnswerForTheSceneFlow() {
  SceneFlowAnswers& f = AskSceneFlow();
  f.startRestaurantSwitch = [once = LogOnce{}](const std::string& id) {
    if (SceneMGR* flow = Flow(once, "Unlock restarant " + id)) flow->StartSwitch();
  };
  f.loadScene = [once = LogOnce{}](const std::string& inner, const std::string& outer) {
    if (SceneMGR* flow = Flow(once, "LoadScene " + inner + " and " + outer)) flow->InitScene(inner, outer);
  };
  f.updateScene = [once = LogOnce{}] {
    if (SceneMGR* flow = Flow(once, "UpdateScene")) flow->UpdateScene();
  };
  f.reloadUI = [once = LogOnce{}] {
    if (SceneMGR* flow = Flow(once, "ReLoadUI")) flow->ReLoadUI();
  };
}

// The world is there once the scene flow has made its scene models, the first part of
// the world it builds; its managers are then made on the first question that needs them.
bool WorldIsThere() { return Instances::Exists<DyModelMGR>(); }

void AnswerForTheWorld() {
  WorldAnswers& w = AskWorld();
  w.loadDyModel = [once = LogOnce{}](ControlType type, int num, bool isAdd) {
    if (WorldIsThere()) return DyModelMGR::Instance().LoadDyModel(type, num, isAdd);
    once.Warning("no world: the models of " + EnumName(type) + " " + std::to_string(num) + " are not placed",
                 "DyModelMGR");
  };
  w.generateMachine = [once = LogOnce{}](const std::string& id) -> MachineControl* {
    if (WorldIsThere()) return DyModelMGR::Instance().GenerateMachine(id);
    once.Warning("no world: the machine " + id + " is not placed", "DyModelMGR");
    return nullptr;
  };
  w.generateEmployee = [once = LogOnce{}](DeptType type, int index) {
    if (WorldIsThere()) return EmployeeMGR::Instance().GenerateEmployee(type, index);
    once.Warning("no world: the staff of " + EnumName(type) + " is not placed", "EmployeeMGR");
  };
  w.playEmployeeFx = [](DeptType type) {
    if (WorldIsThere()) EmployeeMGR::Instance().PlayFx(type);
  };
  w.parkingOccupied = [] { return WorldIsThere() ? ParkMGR::Instance().GetOccupiedNum() : 0; };
  w.undergroundOccupied = [] { return WorldIsThere() ? UndergroundParkMGR::Instance().GetOccupiedNum() : 0; };
  w.diningOccupied = [] { return WorldIsThere() ? DinnigMGR::Instance().GetOccupiedNum() : 0; };
  w.generateBus = [once = LogOnce{}] {
    if (BusDataMGR* buses = BusDataMGR::Instance()) return static_cast<void>(buses->Generate());
    once.Warning("ClaimExtra: no bus spawner, the extra guests do not come", "PushAdDataMGR");
  };
}

void AnswerForTheScreens() {
  ScreenAnswers& s = AskScreens();
  s.openMachine = OpenMachineScreen;
  s.openDept = OpenDeptScreen;
  GuideScreenAnswers& g = AskGuideScreens();
  g.pushDialog = PushGuideDialog;
  g.pushPointer = PushGuidePointer;
  g.pushTask = PushTaskScreen;
  g.pushMain = PushMainScreen;
  g.pushResourceBar = PushResourceBar;
  g.targetRect = GuideTargetRect;
}

}  // namespace

void WireLayers() {
  if (Instances::Exists<Wired>()) return;
  Instances::Get<Wired>();
  AnswerForTheEconomy();
  AnswerForTheProgress();
  AnswerForTheSceneFlow();
  AnswerForTheWorld();
  AnswerForTheScreens();
  Bundle::LoadingManager::SetCameraStackHook(&UIFrameWork::CheckCameraStackForOverlay);
}

}  // namespace Tovu::Restaurant
