// World benchmarks.
//
// BM_CustomersFrame: the customers' per-frame and per-physics-step work on a real
// restaurant layout: N bus passengers walk the first restaurant's network (its tables
// and Path_Min) with the allocations running, so most of them queue at the counters,
// the pick-up and the seats with their look-aheads on. One benchmark iteration is one
// frame of 1/60 s (0 or 1 physics steps of 0.02 s). Staff are fast (level 20) and the
// car park is left out.
//
// BM_WorldFrame: one frame of a busy restaurant: every stall, seat, counter and lane
// taken, about 150 agents (parked and queued cars, the drive-through lane, seated,
// queued and walking customers), with the car spawners' and the customer allocator's
// routines scanning their lists. "restaurants" lays that many such floors side by side
// (a stretched fixture), so 10 and 50 show how the frame grows with the load. Its
// frames are stepped at the fixed step: every frame holds exactly one physics step.
// Both need the packaged data folder (its tables and paths); without it they fail.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "bench_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics_internal.h"
#include "platform/engine/registry.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/flow/layer_wiring.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"
#include "restaurant/world/vic_control.h"

namespace {

namespace R = Tovu::Restaurant;

std::filesystem::path TempFolder() {
  char pattern[] = "/tmp/hm-bench-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "hm-bench";
}

void BM_CustomersFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!bench::RequireFolder(state, HM_PACKAGED_DATA, "GameData")) return;
  const auto folder = TempFolder();
  engine::log::SetStderrEnabled(false);
  engine::EngineOptions o;
  o.dataPath = HM_PACKAGED_DATA;
  o.persistentPath = folder;
  engine::Engine::Start(o);
  R::WireLayers();  // as the launcher does at start-up

  auto& e = R::WorldAsksEconomy();
  e.deptNum = [](R::DeptType t) { return t == R::DeptType::DT_DINING ? 11 : 0; };
  e.deptTime = [](R::DeptType) { return 60.0f / 23.0f; };
  e.dinningUnitTime = [] { return 20.0f; };
  e.extraNum = [n] { return n; };
  R::AskEconomy().machinePrice = [](bool) { return 1.0; };
  R::DyModelMGR::Source() = [](const std::string& name) {
    return engine::Template::FromJson(
        name,
        engine::Json{{"name", name},
                     {"components", {{{"type", "Animator"}, {"bools", {{"walking", true}, {"idling", false}}}}}}});
  };
  R::DyModelMGR::Instance().Init();
  auto* customers = engine::Entity::Create("LogicNew")->AddComponent<R::CustomerDataMGR>();
  R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_SORTING, 0);
  R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_CASHIER, 0);
  customers->Init();
  R::SortingDataMGR::Instance().Start();
  customers->GenFromBus();
  // Everyone out of the bus (one every 0.2 s) and into the queues.
  engine::Engine::Run(60 * (20 + n / 5), 1.0f / 60.0f);
  bench::Require(state, !customers->controls.empty(),
                 "nobody came out of the bus: the restaurant's paths are missing");

  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  state.counters["customers"] = static_cast<double>(customers->controls.size());
  engine::Engine::Shutdown();
  std::filesystem::remove_all(folder);
}
// A fixed number of frames (20 game seconds), so every run measures the same crowd.
BENCHMARK(BM_CustomersFrame)->Arg(50)->Arg(150)->Arg(400)->Iterations(1200)->Unit(benchmark::kMicrosecond);


// Builds the agents of `restaurants` floors and keeps their node lists.
using engine::Entity;
using engine::Quaternion;

class Floor {
 public:
  Floor(Entity& logic, int restaurants) {
    customers_ = logic.AddComponent<R::CustomerDataMGR>();
    drive_ = logic.AddComponent<R::DriveVicDataMGR>();
    park_ = logic.AddComponent<R::ParkVicDataMGR>();
    customers_->Init();
    park_->StartChiosePark();
    for (int r = 0; r < restaurants; ++r) Restaurant(200.0f * static_cast<float>(r));
  }
  int agents() const { return agents_; }

 private:
  // One floor at x offset `x0`: 150 agents.
  void Restaurant(float x0) {
    // 30 parked cars, 3 units apart.
    for (int i = 0; i < 30; ++i) Car(x0 + 3.0f * i, -40, Kind::Standing, park_, R::VicType::PARK);
    // The parking entrance: a car waiting for a stall and 9 queued behind it.
    CarQueue(x0, -60, 10, park_, R::VicType::PARK);
    park_->controls[park_->controls.size() - 10]->parkState = R::OccupyState::TO_SELECT;
    // The drive-through: 8 cars queued at the pick-up window, 4 driving up the lane.
    CarQueue(x0 + 20, -60, 8, drive_, R::VicType::DRIVE);
    for (int i = 0; i < 4; ++i) Car(x0 + 30, -100.0f - 12.0f * i, Kind::Sweeping, drive_, R::VicType::DRIVE);
    // 40 seated customers, 20 at the cashiers, 10 at the pick-up, 28 walking (half looking ahead).
    for (int i = 0; i < 40; ++i) Customer(x0 + 1.5f * (i % 10), 10.0f + 2.0f * (i / 10), Kind::Standing);
    CustomerQueue(x0 + 50, 0, 20);
    CustomerQueue(x0 + 55, 0, 10);
    for (int i = 0; i < 28; ++i) Customer(x0 + 60 + 2.0f * (i % 14), -20.0f - 3.0f * (i / 14), i % 2 ? Kind::Sweeping : Kind::Walking);
  }

  enum class Kind { Standing, Walking, Sweeping };

  // A long straight way along +z from (x, z).
  const R::NodeList& Way(float x, float z) {
    R::NodeConf a, b;
    a.pos = {x, 0, z};
    b.pos = {x, 0, z + 100000};
    return ways_.emplace_back(R::NodeList{a, b});
  }

  template <class Agent>
  void Setup(Agent* a, float x, float z, Kind kind) {
    a->AddPath(Way(x, z));
    a->move = kind != Kind::Standing;
    a->enableRaycast = kind == Kind::Sweeping;
    if (kind == Kind::Standing) a->bcollider->setEnabled(true);
    ++agents_;
  }

  template <class Mgr>
  void Car(float x, float z, Kind kind, Mgr* mgr, R::VicType type) {
    auto* car = R::DyModelMGR::Instance().CreateCar<R::VicControl>({x, 0, z}, Quaternion::Identity());
    car->vicType = type;
    car->id = std::string(type == R::VicType::PARK ? "park_" : "drive_") + std::to_string(agents_);
    car->parkState = kind == Kind::Standing && type == R::VicType::PARK ? R::OccupyState::OCCUPYIED : R::OccupyState::NONE;
    Setup(car, x, z, kind);
    mgr->controls.emplace_back(car);
  }

  void Customer(float x, float z, Kind kind) {
    auto* c = R::DyModelMGR::Instance().CreateCustomer({x, 0, z}, Quaternion::Identity());
    c->id = "cutomer_" + std::to_string(agents_);
    Setup(c, x, z, kind);
    customers_->controls.emplace_back(c);
  }

  // A standing leader at the front and `n - 1` followers `gap` apart, held back by their
  // look-ahead every physics step.
  template <class Mgr>
  void CarQueue(float x, float front, int n, Mgr* mgr, R::VicType type) {
    for (int i = 0; i < n; ++i) Car(x, front - 6.0f * static_cast<float>(i), i == 0 ? Kind::Standing : Kind::Sweeping, mgr, type);
  }
  void CustomerQueue(float x, float front, int n) {
    for (int i = 0; i < n; ++i) Customer(x, front - 0.6f * static_cast<float>(i), i == 0 ? Kind::Standing : Kind::Sweeping);
  }

  R::CustomerDataMGR* customers_;
  R::DriveVicDataMGR* drive_;
  R::ParkVicDataMGR* park_;
  std::deque<R::NodeList> ways_;
  int agents_ = 0;
};

void BM_WorldFrame(benchmark::State& state) {
  using namespace engine;
  const int restaurants = static_cast<int>(state.range(0));
  if (!bench::RequireFolder(state, HM_PACKAGED_DATA, "GameData")) return;
  const auto folder = TempFolder();
  log::SetStderrLevel(log::Level::Error);
  EngineOptions o;
  o.dataPath = HM_PACKAGED_DATA;
  o.persistentPath = folder;
  Engine::Start(o);
  R::WireLayers();
  auto& models = R::DyModelMGR::Instance();
  const Json model = Json::parse(R"({"name": "model", "components": [{"type": "MeshRenderer"}]})");
  models.cars.push_back(Template::FromJson("car", model));
  models.customers.push_back(Template::FromJson("customer", model));
  {
    Entity* logic = Entity::Create("LogicNew");
    Floor floor(*logic, restaurants);
    state.counters["agents"] = floor.agents();
    Engine::Run(30, kFixedStep);  // first frames; the queues settle
    for (auto _ : state) Engine::Step(kFixedStep);
    int held = 0;
    for (auto* c : find::AllOfType<R::CustomerControl>()) held += c->block;
    for (auto* c : find::AllOfType<R::VicControl>()) held += c->block;
    state.counters["queued"] = held;  // held back by the one ahead at the end
    const physics::detail::MemoCounts memos = physics::detail::Memos();
    state.counters["kept"] = static_cast<double>(memos.kept) / static_cast<double>(memos.kept + memos.asked);
    bench::Require(state, held > 0, "nobody is held back in a queue: the global table (queue distances) is missing");
  }
  Engine::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_WorldFrame)->ArgName("restaurants")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

HM_BENCHMARK_MAIN();
