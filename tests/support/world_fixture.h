#pragma once
// One restaurant built headless from the packaged content: the design tables, the path
// networks, and the bundle set installed as at first start, whose templates and scenes
// come through the loading facades; no screens. The world is built by the scene flow's
// own world build (SceneMGR::BuildWorld: models, the logic object, indicators, the
// department, staff and machine models, products, allocations, packing), with the
// departments and machines at the levels the test chooses. The car spawners stay off:
// the test parks cars (stall or underground) and sends buses; a parked car stands in its
// place as one of the parked-car manager's cars, and its driver's return frees the place
// again and sends it away.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "restaurant/core/event_manager.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/world/dy_model_mgr.h"
#include "support/wired_test.h"

namespace engine::bundle {
class Bundle;
}

namespace Tovu::Restaurant {
class CustomerControl;
class VicControl;
}

namespace test {

// Templates by asset name straight from the bundle files of a packaged set (the name's
// case is ignored), for tests that place models without installing the set.
class BundleTemplates {
 public:
  explicit BundleTemplates(const std::filesystem::path& assetBundleFolder);
  Tovu::Restaurant::TemplateRef Load(const std::string& name) const;
  // The data of a scene of the set ({"objects": [...]}), or none.
  std::optional<engine::Json> SceneData(const std::string& levelName) const;

 private:
  std::vector<std::shared_ptr<engine::bundle::Bundle>> bundles_;
};

struct WorldOptions {
  std::string restaurant = "R1";
  int staffLevel = 1;
  int parkingLevel = 1;
  int diningLevel = 1;
  int unlockedMachines = 1;
  bool loadScenes = true;
};

class WorldFixture : public WiredTest {
 protected:
  // Builds the restaurant; call once per test.
  void BuildRestaurant(const WorldOptions& options = {});

  // A car parks and lets its customers out: a random free stall in use, else a place
  // underground. False (nothing spawned) when the car park is full.
  bool ParkCar();
  // A bus stops with `guests` passengers.
  void SendBus(int guests);

  std::vector<Tovu::Restaurant::CustomerControl*> Customers() const;
  int GuideCount(Tovu::Restaurant::GuideMessage m) const;

  WorldOptions options;
  int sales = 0;                           // sales (cashier and drive-through payments)
  int carsParked = 0;                      // surface and underground
  int carsLeft = 0;                        // drivers back at their cars
  int carsUnderground = 0;                 // of carsParked
  int leftUnderground = 0;                 // of carsLeft
  std::map<std::string, int> parkedStall;  // car id -> stall, -1 underground

 private:
  // Counts the cars whose drivers came back this frame and sends them away.
  void TrackCars();
  std::vector<engine::Ref<Tovu::Restaurant::VicControl>> cars_;
  Tovu::Restaurant::EventOwner owner_;
  std::map<int, int> guide_;
  int nextCar_ = 0;
};

}  // namespace test
