#include "restaurant/flow/scene_mgr.h"

#include <memory>
#include <string>

#include "platform/bundle/bundle.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "resources/load_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/scene_objects.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/screens/main_ui.h"
#include "restaurant/screens/new_scene_ui.h"
#include "restaurant/screens/resource_bar.h"
#include "restaurant/screens/return_ui.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "SceneMGR";

using Bundle::LoadMGR;
using Bundle::LoadSceneMode;

// The logic object's components, when its template held them.
template <class T>
T* Logic(T* component, const char* what) {
  if (!component) engine::log::Error(std::string("the logic object has no ") + what, kTag);
  return component;
}

void StartTraffic() {
  if (auto* drive = Logic(DriveVicDataMGR::Instance(), "DriveVicDataMGR")) drive->StartAutoGenerate();
  if (auto* park = Logic(ParkVicDataMGR::Instance(), "ParkVicDataMGR")) {
    park->StartAutoGenerate();
    park->StartChiosePark();
  }
}

void InitCamera() {
  if (auto* camera = Logic(CameraMGR::Instance(), "CameraMGR")) camera->InitCamera();
}

void InitCustomers() {
  if (auto* customers = Logic(CustomerDataMGR::Instance(), "CustomerDataMGR")) customers->Init();
}

void InitIndicators() {
  if (auto* indicators = Logic(DyUIMGR::Instance(), "DyUIMGR")) indicators->Init();
}

// Every screen gone, the resource bar at the bottom of the stack.
UIMGR& ResourceBarAlone() {
  UIMGR& screens = UIMGR::Instance();
  screens.Clear();
  screens.Push(std::make_shared<ResourceBar>(), UIMode::HIDE);
  return screens;
}
}  // namespace

void SceneMGR::InitCameraStack() { SceneObjects::InitCameraStack(); }

bool SceneMGR::TryGetTogglePos(const std::string& name, engine::Vector3& pos) {
  return SceneObjects::TryGetTogglePos(name, pos);
}

double SceneMGR::OfflineSeconds() {
  const SceneSaveInfo& saved = DatabaseMGR::Instance().sceneInfo;
  return saved.owedOfflineTimer.awayTimer + saved.offlineTimer.SecondsUntil(LocalClock::Now());
}

void SceneMGR::LoadBoth(const std::string& inner, const std::string& outer, void (SceneMGR::*done)()) {
  LoadMGR::Instance().LoadScene(inner, [outer, done] {
    LoadMGR::Instance().LoadScene(outer, [done] { (Instance().*done)(); }, false, LoadSceneMode::Additive);
  });
}

void SceneMGR::InitScene(const std::string& innerSceneName, const std::string& outerSceneName) {
  LoadBoth(innerSceneName, outerSceneName, &SceneMGR::InitData);
}

void SceneMGR::InitCurrentScene() { LoadCurrent(&SceneMGR::InitData); }

void SceneMGR::LoadCurrent(void (SceneMGR::*done)()) {
  RestarantDataMGR& chain = RestarantDataMGR::Instance();
  const SceneConf* scene = chain.GetSceneConf();
  LoadBoth(scene ? scene->inner_scene : std::string(), chain.GetCurrentData().conf->outer_scene, done);
}

void SceneMGR::InitData() {
  BuildWorld();
  OpenFirstScreens();
}

void SceneMGR::BuildWorld() {
  InitCameraStack();
  DyModelMGR::Instance().Init();
  auto logic = engine::bundle::LoadBuiltIn<engine::bundle::TemplateAsset>(kLogicPath);
  if (const engine::bundle::TemplateAsset* t = logic.get()) {
    engine::Entity* instance = t->get().Instantiate();
    instance->setName(kLogicName);
    engine::scenes::KeepAcrossLoads(instance);
  } else {
    engine::log::Error(std::string("no logic object template ") + kLogicPath, kTag);
  }
  InitIndicators();
  ImproveDataMGR::Instance().Init();
  DeptDataMGR::Instance().LoadModel();
  MachineDataMGR::Instance().LoadModel();
  DyModelMGR::Instance().GenerateProductModel();
  // The boost clocks take the time away off the saved boosts now, so every save from here
  // on records boost times that belong to its own snapshot time.
  AdDataMGR::Instance();
  TaskDataMGR::Instance().Init();
  GuideDataMGR::Instance().Init();
  InitCustomers();
  SortingDataMGR::Instance().Start();
  built_ = true;
}

void SceneMGR::OpenFirstScreens() {
  firstScreensFrame_ = engine::time::FrameCount();
  UIMGR& screens = ResourceBarAlone();
  if (!DatabaseMGR::Instance().sceneInfo.firstGuideFinished) {
    GuideDataMGR::Instance().StartFirst();
    return;
  }
  if (OfflineSeconds() >= kReturnSeconds)
    screens.Push(std::make_shared<ReturnUI>(), UIMode::NONE);
  else
    screens.Push(std::make_shared<MainUI>(), UIMode::NONE);
  StartTraffic();
  InitCamera();
}

void SceneMGR::StartSwitch() {
  switching_ = true;
  UIMGR& screens = UIMGR::Instance();
  screens.Clear();
  screens.Push(std::make_shared<NewSceneUI>(), UIMode::HIDE);
}

void SceneMGR::UpdateScene() { LoadCurrent(&SceneMGR::FinishSwitchLoad); }

void SceneMGR::FinishSwitchLoad() {
  UpdateData();
  // The new restaurant's levels are in place: the next start opens it as it is now.
  DatabaseMGR::Instance().SaveSceneInfo();
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::UI_FADE_OUT);
}

void SceneMGR::UpdateData() {
  // The old restaurant's models, staff, money, levels, panels, agents and places, in the
  // order of RestaurantEnd; the run's part (boosts, offers, tasks, guides, the logic
  // object, the packing dispatcher) stays.
  Instances::EndRestaurant();
  InitIndicators();
  DeptDataMGR::Instance().LoadModel();
  MachineDataMGR::Instance().LoadModel();
  DyModelMGR::Instance().GenerateProductModel();
  StartTraffic();
  InitCustomers();
  InitCamera();
}

void SceneMGR::ReLoadUI() {
  ResourceBarAlone().Push(std::make_shared<MainUI>(), UIMode::NONE);
  switching_ = false;
}

}  // namespace Tovu::Restaurant
