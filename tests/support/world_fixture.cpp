#include "support/world_fixture.h"

#include <algorithm>
#include <cctype>

#include "framework/obj.h"
#include "platform/bundle/bundle.h"
#include "platform/engine/files.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resources_manager.h"
#include "resources/scene_resources_manager.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/ask_car_park.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"
#include "restaurant/world/world_components.h"

namespace test {

namespace R = Tovu::Restaurant;

BundleTemplates::BundleTemplates(const std::filesystem::path& folder) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != decltype(it){};
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string name = it->path().filename().string();
    if (name == "AssetBundle" || it->path().extension() == ".cfg") continue;
    if (auto b = engine::bundle::Bundle::Open(it->path())) bundles_.push_back(std::move(b));
  }
}

R::TemplateRef BundleTemplates::Load(const std::string& name) const {
  for (const auto& b : bundles_)
    if (b->Contains(name))
      if (auto asset = b->LoadAsset<engine::bundle::TemplateAsset>(name))
        return std::make_shared<engine::Template>(asset->get());
  return nullptr;
}

std::optional<engine::Json> BundleTemplates::SceneData(const std::string& levelName) const {
  for (const auto& b : bundles_)
    if (b->HasScene(levelName)) return b->LoadSceneData(levelName);
  return std::nullopt;
}

namespace {
int Count(R::DeptType type, int level) {
  const R::DeptConf* d = R::DeptsConfs::Instance().FindByType(type);
  return d ? static_cast<int>(d->initial + d->growth * static_cast<float>(level - 1)) : 0;
}
}  // namespace

void WorldFixture::BuildRestaurant(const WorldOptions& o) {
  options = o;
  R::RegisterWorldComponents();
  auto& chain = R::RestarantDataMGR::Instance();
  chain.curID = o.restaurant;
  const R::RestarantConf& restaurant = *chain.GetCurrentData().conf;

  // The economy at the chosen levels.
  auto& e = R::WorldAsksEconomy();
  e.deptNum = [this](R::DeptType t) {
    return t == R::DeptType::DT_PARKING  ? Count(t, options.parkingLevel)
           : t == R::DeptType::DT_DINING ? Count(t, options.diningLevel)
                                         : 0;
  };
  e.deptTime = [this](R::DeptType) {
    const R::DeptConf* staff = R::DeptsConfs::Instance().FindByType(R::DeptType::DT_STAFFS);
    const float efficiency = staff ? staff->initial + staff->growth * static_cast<float>(options.staffLevel - 1) : 0;
    return 60.0f / efficiency;
  };
  e.dinningUnitTime = [] { return static_cast<float>(R::GlobalDataConf::Instance().dining_time); };
  e.unlockedMachines = [this] {
    std::vector<std::string> ids;
    for (const auto& m : R::MachineConfs::Instance().configs)
      if (static_cast<int>(ids.size()) < options.unlockedMachines) ids.push_back(m.ID);
    return ids;
  };
  R::AskEconomy().machinePrice = [this](bool) {
    ++sales;
    return 10.0;
  };
  auto& a = R::AskCarPark();
  a.leavPark = [this](const std::string& id) {
    const auto it = parkedStall.find(id);
    if (it == parkedStall.end() || it->second < 0) {
      ADD_FAILURE() << "leavPark of a car not in a stall: " << id;
      return;
    }
    R::ParkMGR::Instance().Empty(it->second);
    parkedStall.erase(it);
    ++carsLeft;
  };
  a.leavUGPark = [this](const std::string& id) {
    const auto it = parkedStall.find(id);
    if (it == parkedStall.end() || it->second >= 0) {
      ADD_FAILURE() << "leavUGPark of a car not underground: " << id;
      return;
    }
    R::UndergroundParkMGR::Instance().RemoveCar();
    parkedStall.erase(it);
    ++carsLeft;
    ++leftUnderground;
  };

  auto* events = R::EventManager::Instance();
  events->Initialize();
  events->RegisterEvent(R::MESSAGE_ID::GUIDE_ACTION, owner_,
                        R::EventHandler([this](const std::vector<Tovu::Obj>* args) {
                          if (args && !args->empty()) ++guide_[static_cast<int>((*args)[0].As<R::GuideMessage>())];
                        }));

  // The packaged bundle set, installed as at first start, and bundle-only loading.
  Tovu::Bundle::ResourcesManager::LoadPattern = std::make_shared<Tovu::Bundle::AssetBundleLoadPattern>();
  Tovu::Bundle::SceneResourcesManager::LoadPattern = std::make_shared<Tovu::Bundle::AssetBundleLoadPattern>();
  auto* bundles = Tovu::Bundle::AssetBundleManager::Instance();
  for (int i = 0; i < 600 && !bundles->IsReady; ++i) Frame();
  ASSERT_TRUE(bundles->IsReady && !bundles->IsFailed()) << "the packaged bundle set did not install";

  if (o.loadScenes) {
    const R::SceneConf* scene = chain.GetSceneConf();
    ASSERT_NE(scene, nullptr);
    int loaded = 0;
    auto done = [&loaded](const std::string&) { ++loaded; };
    ASSERT_TRUE(Tovu::Bundle::SceneResourcesManager::LoadSceneAsync(scene->inner_scene, done,
                                                                    engine::scenes::LoadMode::Single));
    for (int i = 0; i < 100 && loaded < 1; ++i) Frame();
    ASSERT_TRUE(Tovu::Bundle::SceneResourcesManager::LoadSceneAsync(restaurant.outer_scene, done,
                                                                    engine::scenes::LoadMode::Additive));
    for (int i = 0; i < 100 && loaded < 2; ++i) Frame();
    ASSERT_EQ(loaded, 2) << scene->inner_scene << " and " << restaurant.outer_scene;
  }

  auto& models = R::DyModelMGR::Instance();
  models.Init();
  engine::Entity* logic = engine::Entity::Create("LogicNew");
  engine::scenes::KeepAcrossLoads(logic);
  logic->AddComponent<R::CustomerDataMGR>();
  models.LoadDyModel(R::ControlType::CT_PARKING_LOTS, Count(R::DeptType::DT_PARKING, o.parkingLevel), false);
  models.LoadDyModel(R::ControlType::CT_DINING_SEATS, Count(R::DeptType::DT_DINING, o.diningLevel), false);
  for (int i = 0; i < restaurant.sorter; ++i) R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_SORTING, i);
  for (int i = 0; i < restaurant.cashier; ++i) R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_CASHIER, i);
  for (const auto& id : e.unlockedMachines()) models.GenerateMachine(id);
  models.GenerateProductModel();
  R::CustomerDataMGR::Instance()->Init();
  R::SortingDataMGR::Instance().Start();
}

bool WorldFixture::ParkCar() {
  auto* customers = R::CustomerDataMGR::Instance();
  if (!customers) return false;
  const std::string id = "park_" + std::to_string(nextCar_);
  int stall = -1;
  if (R::ParkMGR::Instance().TryGetValidData(stall)) {
    ++nextCar_;
    R::ParkMGR::Instance().Occupy(stall, id);
    parkedStall[id] = stall;
    ++carsParked;
    customers->GenMultiFromPark(stall);
    return true;
  }
  if (R::UndergroundParkMGR::Instance().IsValid()) {
    ++nextCar_;
    R::UndergroundParkMGR::Instance().AddCar();
    parkedStall[id] = -1;
    ++carsParked;
    ++carsUnderground;
    customers->GenMultiFromUGPark(id);
    return true;
  }
  return false;
}

void WorldFixture::SendBus(int guests) {
  R::WorldAsksEconomy().extraNum = [guests] { return guests; };
  if (auto* customers = R::CustomerDataMGR::Instance()) customers->GenFromBus();
}

std::vector<R::CustomerControl*> WorldFixture::Customers() const {
  std::vector<R::CustomerControl*> out;
  if (auto* m = R::CustomerDataMGR::Instance())
    for (const auto& c : m->controls)
      if (auto* live = c.getLive()) out.push_back(live);
  return out;
}

int WorldFixture::GuideCount(R::GuideMessage m) const {
  const auto it = guide_.find(static_cast<int>(m));
  return it == guide_.end() ? 0 : it->second;
}

}  // namespace test
