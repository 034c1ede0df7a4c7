// The customers' per-frame and per-physics-step work on a real restaurant layout: N bus
// passengers walk the first restaurant's network (its tables and Path_Min) with the
// allocations running, so most of them queue at the counters, the pick-up and the seats
// with their look-aheads on. One benchmark iteration is one frame of 1/60 s (0 or 1
// physics steps of 0.02 s). Staff are fast (level 20) and the car park is left out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "restaurant/core/core_links.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/economy_links.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"

namespace {

namespace R = Tovu::Restaurant;

std::filesystem::path TempFolder() {
  char pattern[] = "/tmp/hm-bench-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "hm-bench";
}

void BM_CustomersFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto folder = TempFolder();
  engine::log::SetStderrEnabled(false);
  engine::EngineOptions o;
  o.dataPath = HM_PACKAGED_DATA;
  o.persistentPath = folder;
  engine::Engine::Start(o);

  auto& e = R::Economy();
  e.deptNum = [](R::DeptType t) { return t == R::DeptType::DT_DINING ? 11 : 0; };
  e.deptTime = [](R::DeptType) { return 60.0f / 23.0f; };
  e.dinningUnitTime = [] { return 20.0f; };
  e.extraNum = [n] { return n; };
  R::Links().machinePrice = [](bool) { return 1.0; };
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

  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  state.counters["customers"] = static_cast<double>(customers->controls.size());
  engine::Engine::Shutdown();
  std::filesystem::remove_all(folder);
}
// A fixed number of frames (20 game seconds), so every run measures the same crowd.
BENCHMARK(BM_CustomersFrame)->Arg(50)->Arg(150)->Arg(400)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
