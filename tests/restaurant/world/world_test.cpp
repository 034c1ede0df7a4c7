#include "world_test.h"

#include <algorithm>
#include <filesystem>

#include "framework/obj.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "platform/ui/toolkit.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/world_components.h"

namespace worldtest {

R::PathsConf SmallNetwork(int stalls, int seats, int counters) {
  using T = NodeType;
  R::PathsConf c;
  c.drivePath = P(
      {N(-20, -20), N(-20, -10), N(-20, -5, T::ORDER), N(-20, 5, T::PAY), N(-20, 15, T::SORTING), N(-20, 30, T::END)});
  c.parkEnterPath = P({N(30, -20), N(20, -20), N(10, -20, T::WAIT_PARK)});
  c.parkExitPath = P({N(10, -30), N(30, -30, T::END)});
  for (int i = 0; i < stalls; ++i) {
    const float x = 8.0f - 3.0f * static_cast<float>(i);
    R::StallConf s;
    s.stallPath = {N(x, -20), N(x, -25, T::PARKED), N(x, -30), N(10, -30)};
    s.customerLeavePath = {N(x + 1, -25), N(x + 1, -15), N(0, -10)};
    s.customerBackPath = {N(-2, -10), N(x + 1, -15), N(x + 1, -25, T::BACK_PACK)};
    c.parkStalls.push_back(s);
  }
  c.underGroundParking = P({N(12, -24), N(14, -30, T::UNDERGROUND_PARK), N(30, -34, T::END)});
  c.customerLeaveUGPark = P({N(14, -14), N(14, -12), N(0, -10)});
  c.customerBackUGPark = P({N(-2, -10), N(14, -12), N(14, -14, T::BACK_UG_PARK)});
  c.beforeCashier = P({N(0, -8), N(0, -2), N(0, 0, T::WAIT_CASHIER)});
  for (int k = 0; k < counters; ++k) {
    const float x = 2.0f * static_cast<float>(k);
    c.cashiers.push_back(P({N(x, 1), N(x, 4, T::CASHIERED), N(x + 1, 4)}));
  }
  c.beforeSorting = P({N(6, 4), N(6, 8), N(5, 9, T::WAIT_SORTING)});
  c.Sorting = P({N(4, 9), N(0, 9, T::SORTING), N(-1, 9), N(-2, 8, T::SEAT_QUEUE)});
  c.beforeDinning = P({N(-2, 7), N(-2, 3, T::WAIT_SEAT)});
  c.afterDinning = P({N(-2, -1), N(-2, -10)});
  c.customerExit = P({N(-2, -12), N(-30, -12, T::END)});
  for (int s = 0; s < seats; ++s) {
    const float z = 1.0f + 1.5f * static_cast<float>(s);
    c.seats.push_back(P({N(-5, z), N(-6, z, T::SEATED), N(-5, z - 0.7f)}));
  }
  c.BusCustomerPaths = {P({N(0, -40), N(0, -36), N(0, -10)}), P({N(2, -40), N(2, -36), N(0, -10)})};
  c.busPath = P({N(-60, -42), N(-50, -42), N(0, -42, T::BUS_STAND), N(60, -42, T::END)});
  return c;
}

void WorldTest::SetUp() {
  TableTest::SetUp();
  CopyMinimalChain();
  auto& e = R::WorldAsksEconomy();
  e.deptNum = [this](R::DeptType t) {
    return t == R::DeptType::DT_PARKING ? lots : t == R::DeptType::DT_DINING ? seats : 0;
  };
  e.deptTime = [this](R::DeptType) { return serviceTime; };
  e.dinningUnitTime = [this] { return diningTime; };
  e.extraNum = [this] { return extraGuests; };
  e.addFastCustomerOrder = [this] { ++fastOrders; };
  e.addDiningCustomerOrder = [this] { ++diningOrders; };
  for (const char* name : {"Path_Min", "Path_Mid", "Path_Max"}) WriteNetwork(SmallNetwork(), name);
}

void WorldTest::RemoveNetwork(const std::string& name) {
  std::filesystem::remove(dataPath() / "GameData" / (name + ".json"));
  ExpectError("loadText: no such file");
  ExpectError("sceninfo file not exit: ");
}

void WorldTest::WriteNetwork(const R::PathsConf& conf, const std::string& name) {
  WriteNetworkText(conf.ToJson().dump(), name);
}

void WorldTest::WriteNetworkText(const std::string& text, const std::string& name) {
  hmtest::WriteFile(dataPath() / "GameData" / (name + ".json"), text);
}

void AgentTest::SetUp() {
  WorldTest::SetUp();
  // One stand-in template for every asset name: customers' walking flags (they are
  // spawned walking), a first child with a particle system (staff, machines) and a second
  // one, and the route clips of the minimal chain (products).
  R::DyModelMGR::Source() = [](const std::string& name) {
    auto ps = engine::Json{{{"type", "ParticleSystem"}}};
    return engine::Template::FromJson(
        name,
        engine::Json{{"name", name},
                     {"components",
                      {{{"type", "Animator"}, {"bools", {{"walking", true}, {"idling", false}}}},
                       {{"type", "AnimationPlayer"},
                        {"clips", {{{"name", "Route_M1"}, {"length", 2}}, {{"name", "Route_M2"}, {"length", 3}}}}}}},
                     {"children",
                      {{{"name", "Body"}, {"children", {{{"name", "Spark"}, {"components", ps}}}}},
                       {{"name", "Hat"}, {"components", ps}}}}});
  };
  R::DyModelMGR::Instance().Init();
  logic_ = engine::Entity::Create("LogicNew");
  customers = logic_->AddComponent<R::CustomerDataMGR>();
  R::AskEconomy().machinePrice = [this](bool) {
    ++sales;
    return 5.0;
  };
  auto* events = R::EventManager::Instance();
  events->Initialize();
  events->RegisterEvent("GUIDE_ACTION", owner_, R::EventHandler([this](const std::vector<Tovu::Obj>* args) {
                          guide.push_back((*args)[0].As<R::GuideMessage>());
                        }));
}

int AgentTest::Guided(R::GuideMessage m) const { return static_cast<int>(std::count(guide.begin(), guide.end(), m)); }

const R::PathConf& AgentTest::Keep(R::PathConf path) {
  kept_.push_back(std::move(path));
  return kept_.back();
}

R::CustomerControl* AgentTest::Walker(const R::PathConf& path, bool lookAhead) {
  const R::PathConf& p = Keep(path);
  engine::Vector3 pos;
  engine::Quaternion rot;
  EXPECT_TRUE(R::VicUtils::GetDirFromPath(p, pos, rot));
  R::CustomerControl* c = R::DyModelMGR::Instance().CreateCustomer(pos, rot);
  c->id = "walker_" + std::to_string(kept_.size());
  c->AddPath(p);
  c->enableRaycast = lookAhead;
  return c;
}

R::DyUIMGR* AgentTest::ShowIndicators() {
  std::filesystem::copy(test::SourcePath() / "data" / "Resources", dataPath() / "Resources",
                        std::filesystem::copy_options::recursive);
  ui::Package::AddPackage("FGUI/Hollowmere");
  R::RegisterWorldComponents();  // the tips panel's behaviour
  auto* indicators = logic_->AddComponent<R::DyUIMGR>();
  indicators->Init();
  return indicators;
}

engine::Vector3 AgentTest::Pos(const R::CustomerControl* c) const { return c->transform().position(); }

}  // namespace worldtest
