#pragma once
// Cars, the bus and their spawners on the walking world's test network (SmallNetwork):
// the drive-through lane runs from (-20, -20) along +z (order at z -5, pay at 5, pick-up
// at 15, end at 30); parking cars enter at (30, -20) heading -x and wait at (10, -20).
// The flows, prices and the economy's answers are the test's.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/world/bus_control.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/vic_check.h"
#include "restaurant/world/vic_control.h"
#include "support/engine_fixture.h"
#include "world_test.h"

namespace cartest {

namespace R = Tovu::Restaurant;
using worldtest::N;
using worldtest::P;
using R::NodeType;

// Physics runs once per frame at this step.
constexpr float kStep = 0.02f;

class CarTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    std::filesystem::copy(test::SourcePath() / "data" / "Resources", dataPath() / "Resources",
                          std::filesystem::copy_options::recursive);
    R::WorldAsksEconomy().driveTrafficFlow = [this] { return driveFlow; };
    R::WorldAsksEconomy().diningTrafficFlow = [this] { return diningFlow; };
    R::AskEconomy().machinePrice = [this](bool) { return price; };
    R::AskEconomy().multiCustomerProb = [this] { return customersPerCar; };
    auto& models = R::DyModelMGR::Instance();
    models.cars.push_back(Model("Car01"));
    models.customers.push_back(Model("Customer01"));
    models.bus = Model("Bus01");
  }

  static R::TemplateRef Model(const std::string& name) {
    return engine::Template::FromJson(name, engine::Json{{"name", name}});
  }

  // The logic object with every spawner (and the indicators when `panels`); one frame
  // gives them their first frame.
  void StartLogic(bool panels = false) {
    engine::Entity* logic = engine::Entity::Create("LogicNew");
    engine::scenes::KeepAcrossLoads(logic);
    if (panels) {
      engine::Entity* cam = engine::Entity::Create("MainCamera");
      cam->setTag("MainCamera");
      cam->AddComponent<engine::Camera>();
      ui::Package::AddPackage("FGUI/Hollowmere");
      // No coin effect is loaded and no tips screen linked here; the panels say so.
      AllowWarning("DyUIMGR: no coin effect (FT_EARN_MONEY); pop-ups show without it");
      AllowWarning("DyUIMGR: no tips behaviour for UI_InScene_Tips");
      indicators = logic->AddComponent<R::DyUIMGR>();
      indicators->Init();
    }
    customers = logic->AddComponent<R::CustomerDataMGR>();
    drive = logic->AddComponent<R::DriveVicDataMGR>();
    park = logic->AddComponent<R::ParkVicDataMGR>();
    buses = logic->AddComponent<R::BusDataMGR>();
    Frame(kStep);
  }

  // Steps whole physics steps until `seconds` more have passed.
  void Run(float seconds) { RunFor(seconds, kStep); }
  // Steps until `done` holds, at most `seconds`; false when it never did.
  template <class F>
  bool RunUntil(F done, float seconds = 60) {
    for (float t = 0; t < seconds; t += kStep) {
      if (done()) return true;
      Frame(kStep);
    }
    return done();
  }

  // A standing car (collider on) at `pos`, facing `forward`, outside every spawner.
  R::VicControl* StandingCar(engine::Vector3 pos, engine::Vector3 forward = {0, 0, 1}) {
    auto* car = R::DyModelMGR::Instance().CreateCar<R::VicControl>(
        pos, engine::Quaternion::LookRotation(forward));
    car->move = false;
    car->bcollider->setEnabled(true);
    return car;
  }

  float driveFlow = 0;
  float diningFlow = 0;
  double price = 10;
  float customersPerCar = 1;  // no passengers
  R::DyUIMGR* indicators = nullptr;
  R::CustomerDataMGR* customers = nullptr;
  R::DriveVicDataMGR* drive = nullptr;
  R::ParkVicDataMGR* park = nullptr;
  R::BusDataMGR* buses = nullptr;
};

}  // namespace cartest
