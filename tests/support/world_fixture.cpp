/*
 * Builds one restaurant world for a test without the launcher, then keeps count of what happens in
 * it. BuildRestaurant installs the bundle set, loads the two scenes, sets department levels and
 * machine locks, and has SceneMGR build the world from them; it comes before ParkCar and SendBus,
 * which act on the managers of that world. ParkCar puts a car in a place and records it in cars_
 * and parkedStall. From then on a frame hook runs TrackCars, which notices when a driver is back
 * and takes the car out of both. BundleTemplates stands apart from this and reads templates and
 * scene data straight from bundle files.
 */
#include "support/world_fixture.h"

#include <algorithm>
#include <cctype>

#include "framework/obj.h"
#include "platform/bundle/bundle.h"
#include "platform/engine/camera.h"
#include "platform/engine/files.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resources_manager.h"
#include "resources/scene_resources_manager.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/flow/game_components.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/vic_control.h"

namespace test {

namespace R = Tovu::Restaurant;

// Walks the folder through the error_code overloads, so a missing or unreadable folder ends the
// loop without an exception and leaves the bundles found so far, perhaps none. Files that
// Bundle::Open turns down are skipped as well.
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

// The first bundle that both contains the name and yields it as a template wins. A bundle that
// holds the name as another kind of asset does not end the search; the next one is tried.
R::TemplateRef BundleTemplates::Load(const std::string& name) const {
  for (const auto& b : bundles_)
    if (b->Contains(name))
      if (auto asset = b->LoadAsset<engine::bundle::TemplateAsset>(name))
        return std::make_shared<engine::Template>(asset->get());
  return nullptr;
}

// Unlike Load, this stops at the first bundle that has the scene and returns whatever that bundle
// gives.
std::optional<engine::Json> BundleTemplates::SceneData(const std::string& levelName) const {
  for (const auto& b : bundles_)
    if (b->HasScene(levelName)) return b->LoadSceneData(levelName);
  return std::nullopt;
}

// The ASSERT macros return from this function only, so after a failed one the later steps are not
// done and the calling test still goes on.
void WorldFixture::BuildRestaurant(const WorldOptions& o) {
  options = o;
  R::RegisterGameComponents();
  auto& chain = R::RestarantDataMGR::Instance();
  // The current restaurant has to be chosen first: GetCurrentData and GetSceneConf below answer
  // for curID.
  chain.curID = o.restaurant;
  const R::RestarantConf& restaurant = *chain.GetCurrentData().conf;

  auto* events = R::EventManager::Instance();
  events->Initialize();
  events->RegisterEvent(R::MESSAGE_ID::GUIDE_ACTION, owner_,
                        R::EventHandler([this](const std::vector<Tovu::Obj>* args) {
                          // Counts messages by their enum value, the same key GuideCount looks up.
                          // A message without arguments is ignored.
                          if (args && !args->empty()) ++guide_[static_cast<int>((*args)[0].As<R::GuideMessage>())];
                        }));

  // The packaged bundle set, installed as at first start, and bundle-only loading.
  Tovu::Bundle::ResourcesManager::LoadPattern = std::make_shared<Tovu::Bundle::AssetBundleLoadPattern>();
  Tovu::Bundle::SceneResourcesManager::LoadPattern = std::make_shared<Tovu::Bundle::AssetBundleLoadPattern>();
  auto* bundles = Tovu::Bundle::AssetBundleManager::Instance();
  // Installation advances only as frames run, so up to 600 are pumped; the assertion after the
  // loop tells a finished install from a timeout or a failure.
  for (int i = 0; i < 600 && !bundles->IsReady; ++i) Frame();
  ASSERT_TRUE(bundles->IsReady && !bundles->IsFailed()) << "the packaged bundle set did not install";

  if (o.loadScenes) {
    const R::SceneConf* scene = chain.GetSceneConf();
    ASSERT_NE(scene, nullptr);
    int loaded = 0;
    auto done = [&loaded](const std::string&) { ++loaded; };
    // The inner scene is loaded first and waited for, then the outer one is added to it. Both
    // share one counter, so loaded must be 1 before the second request and 2 at the end.
    ASSERT_TRUE(Tovu::Bundle::SceneResourcesManager::LoadSceneAsync(scene->inner_scene, done,
                                                                    engine::scenes::LoadMode::Single));
    for (int i = 0; i < 100 && loaded < 1; ++i) Frame();
    ASSERT_TRUE(Tovu::Bundle::SceneResourcesManager::LoadSceneAsync(restaurant.outer_scene, done,
                                                                    engine::scenes::LoadMode::Additive));
    for (int i = 0; i < 100 && loaded < 2; ++i) Frame();
    ASSERT_EQ(loaded, 2) << scene->inner_scene << " and " << restaurant.outer_scene;
  }

  // What the boot scene would have made: the main camera and the screen stack's UI set-up
  // (package, camera stack), without screens.
  engine::Entity* cam = engine::Entity::Create("MainCamera");
  cam->setTag("MainCamera");
  cam->transform().SetPositionAndRotation({0, 30, -30}, engine::Quaternion::Euler(45, 0, 0));
  cam->AddComponent<engine::Camera>()->orthographic = true;
  engine::scenes::KeepAcrossLoads(cam);
  R::UIMGR::Instance();

  // The economy at the chosen levels, then the scene flow's own world build.
  auto& depts = R::DeptDataMGR::Instance();
  for (auto [type, level] : {std::pair{R::DeptType::DT_STAFFS, o.staffLevel},
                             std::pair{R::DeptType::DT_PARKING, o.parkingLevel},
                             std::pair{R::DeptType::DT_DINING, o.diningLevel}})
    if (R::DeptData* d = depts.Find(type)) d->level = level;
  auto& machines = R::MachineDataMGR::Instance().datas;
  // With unlockedMachines = 2 and four machines, 0 and 1 are UNLOCKED, 2 is TO_UNLOCK and 3 is
  // LOCKED. With 0, the first machine is the one to unlock.
  for (size_t i = 0; i < machines.size(); ++i) {
    const int n = static_cast<int>(i);
    machines[i].lockMode = n < o.unlockedMachines ? R::LockMode::UNLOCKED
                           : n == o.unlockedMachines ? R::LockMode::TO_UNLOCK
                                                     : R::LockMode::LOCKED;
  }
  // Levels and lock modes are set above because the world is built from them.
  R::SceneMGR::Instance().BuildWorld();

  // Every sale counted; the drivers' returns looked at after every frame.
  auto price = R::AskEconomy().machinePrice;
  // The wrapper keeps the earlier price function by value and still returns its result, so
  // counting changes no price.
  R::AskEconomy().machinePrice = [this, price](bool withAdMulti) {
    ++sales;
    return price(withAdMulti);
  };
  engine::Engine::AddFrameHook(engine::FramePhase::AfterLateFrame, [this](float) { TrackCars(); });
}

bool WorldFixture::ParkCar() {
  auto* customers = R::CustomerDataMGR::Instance();
  auto* park = R::ParkVicDataMGR::Instance();
  if (!customers || !park) return false;
  const std::string id = "park_" + std::to_string(nextCar_);
  int stall = -1;
  // stall stays -1 unless a surface place is found, and TrackCars reads a negative stall as
  // underground. The underground park is asked only when the surface has no place.
  const bool surface = R::ParkMGR::Instance().TryGetValidData(stall);
  if (!surface && !R::UndergroundParkMGR::Instance().IsValid()) return false;
  // The number moves on only once a place is certain, so a refused call uses up no id.
  ++nextCar_;
  // The car stands in its place as one of the parked-car manager's own, so its driver's
  // return sends it off as any car.
  auto* car = engine::Entity::Create(id)->AddComponent<R::VicControl>();
  car->vicType = R::VicType::PARK;
  car->id = id;
  // TrackCars takes move == true as the sign that the car was sent off, so a parked car must start
  // with false.
  car->move = false;
  car->enableRaycast = false;
  car->parkState = R::OccupyState::OCCUPYIED;
  car->stallIndex = stall;
  park->controls.emplace_back(car);
  cars_.emplace_back(car);
  parkedStall[id] = stall;
  ++carsParked;
  if (surface) {
    R::ParkMGR::Instance().Occupy(stall, id);
    customers->GenMultiFromPark(stall);
  } else {
    R::UndergroundParkMGR::Instance().AddCar();
    ++carsUnderground;
    customers->GenMultiFromUGPark(id);
  }
  return true;
}

void WorldFixture::TrackCars() {
  for (auto it = cars_.begin(); it != cars_.end();) {
    // A car that still stands is kept. One that no longer exists is dropped from the list without
    // being counted as having left.
    R::VicControl* car = it->getLive();
    if (car && !car->move) {
      ++it;
      continue;
    }
    it = cars_.erase(it);
    if (!car) continue;
    // Its driver is back: the car was sent off from its place, and drives away.
    const int stall = parkedStall[car->id];
    if (stall >= 0) {
      const R::StallData* place = R::ParkMGR::Instance().Get(stall);
      // The stall may already be empty or hold another car by now; the test fails only if it is
      // still taken under this car's id.
      if (place && !place->empty && place->vicID == car->id) ADD_FAILURE() << "a car left without its stall: " << car->id;
    } else {
      ++leftUnderground;
    }
    ++carsLeft;
    parkedStall.erase(car->id);
    // The car's id is needed up to here, so its entity is destroyed last.
    if (auto* park = R::ParkVicDataMGR::Instance()) park->RemoveControl(car->id);
    engine::Destroy(&car->entity());
  }
}

void WorldFixture::SendBus(int guests) {
  // Replaces the economy's passenger number with a fixed one, which stays in place after this bus.
  R::WorldAsksEconomy().extraNum = [guests] { return guests; };
  if (auto* customers = R::CustomerDataMGR::Instance()) customers->GenFromBus();
}

// Returns raw pointers to the customers alive now; ask again after running frames.
std::vector<R::CustomerControl*> WorldFixture::Customers() const {
  std::vector<R::CustomerControl*> out;
  if (auto* m = R::CustomerDataMGR::Instance())
    for (const auto& c : m->controls)
      if (auto* live = c.getLive()) out.push_back(live);
  return out;
}

// Looks up without inserting, so a message that never came counts as 0.
int WorldFixture::GuideCount(R::GuideMessage m) const {
  const auto it = guide_.find(static_cast<int>(m));
  return it == guide_.end() ? 0 : it->second;
}

}  // namespace test
