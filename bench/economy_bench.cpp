// The economy's hot paths on a large restaurant: 50 unlocked machines at mixed levels
// and 20 improvements. A sale (DataMGR::BuyFood: the amount, then the wallet adds it and
// announces the new money text on the event bus) and the profit per minute
// (MachineDataMGR::GetProfits) run per customer and per screen refresh; the offline
// earnings once per return. "allocs" counts heap allocations per call. They fail when
// the widened tables did not load (the test fixture's chain is missing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>
#include <string>

#include "bench_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/offline_data_mgr.h"
#include "restaurant/flow/layer_wiring.h"

namespace {
// Times four economy calls against one shared engine running on generated data. MakeData copies a
// small fixture to a temp folder and widens three of its tables. Economy starts the engine there
// and writes a save, and World builds that object on first use, then checks it before each
// benchmark's loop. The replaced operator new feeds this counter, which a benchmark reads just
// before its loop and ReportAllocs reads just after. The order matters: World must come before the
// first reading, or the set-up's allocations would be counted.
std::atomic<uint64_t> g_allocs{0};
}  // namespace

// Counts every allocation of the program; GCC cannot see that these two pair up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  // Relaxed order is enough because only the total matters; no other data is published through the
  // counter.
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, while operator new must return a real pointer, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
namespace R = Tovu::Restaurant;

constexpr int kMachines = 50;
// 16 machine price rows plus the four single rows at the end of MakeData; World compares the
// loaded count with this.
constexpr int kImprovements = 20;

// The temporary stream closes at the end of the statement, so the text is on disk before anything
// reads the file. An existing file is replaced.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

const fs::path kChain = fs::path(HM_SOURCE_DIR) / "tests/fixtures/minimal_chain";

// The minimal chain with its machine, restaurant and improvement tables widened; empty
// when the chain is missing.
fs::path MakeData() {
  std::error_code ec;
  if (!fs::is_directory(kChain / "GameData", ec)) return {};
  // The process id keeps runs going on at the same time apart; a leftover folder with the same id
  // is cleared first.
  const fs::path root = fs::temp_directory_path() / ("hm-economy-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "GameData");
  // Copying comes before the writes below, which replace copies of the same name. The other way
  // round, copy_file would throw on a file that exists.
  for (const auto& e : fs::directory_iterator(kChain / "GameData"))
    fs::copy_file(e.path(), root / "GameData" / e.path().filename());

  std::string m = "machines\ntypes\nID,des,name,unlock_cost,cost_basic,price_basic,price_growth,unlock_rating,icon1,"
                  "icon2,seg_num,model,product_model,seg_des1,seg_name1,seg_ratio1,seg_max1,seg_des2,seg_name2,"
                  "seg_ratio2,seg_max2,seg_des3,seg_name3,seg_ratio3,seg_max3\nnotes\n";
  for (int i = 1; i <= kMachines; ++i) {
    const std::string id = std::string("M").append(std::to_string(i));
    // The number of commas must match the header. M7 gets unlock_cost 700, cost_basic 700,
    // price_basic 70, price_growth 14, unlock_rating 0 and seg_num 3, with the empty cells between
    // them left blank.
    m += id + ",,," + std::to_string(i * 100) + "," + std::to_string(i * 100) + "," + std::to_string(i * 10) + "," +
         std::to_string(i * 2) + ",0,,,3,,,s1,s1,2,10,s2,s2,3,25,s3,s3,5,50\n";
  }
  Write(root / "GameData/MachineData.csv", m);

  std::string keys = "ID,name,des,icon1,scene_type,outer_scene,cost,unlock_prestige,seat_maxlv,parking_maxlv,"
                     "machine_num,cash,ratio,cashier,sorter,car_rate,next";
  std::string row = "R1,,,,Min,Out,0,0,5,5," + std::to_string(kMachines) + ",100,1,1,1,6,";
  // Header and row grow together, so a value cannot slip under another column: ("machine", 7, "M",
  // 7) adds ",machine7" to one and ",M7" to the other.
  auto column = [&](const char* key, int i, const char* prefix, int value) {
    keys.append(",").append(key).append(std::to_string(i));
    row.append(",").append(prefix).append(std::to_string(value));
  };
  for (int i = 1; i <= kMachines; ++i) column("machine", i, "M", i);
  for (int i = 1; i <= kMachines; ++i) column("toggle", i, "T", i);
  // star1 to star10 hold 4 to 13.
  for (int i = 1; i <= 10; ++i) column("star", i, "", 3 + i);
  Write(root / "GameData/RestaurantData.csv", "restaurants\ntypes\n" + keys + "\nnotes\n" + row + "\n");

  std::string imp = "improvements\ntypes\nID,name,icon,max_level,growth,improve_type,des,relateID,up_cost1,up_cost2,"
                    "up_cost3\nnotes\n";
  // Every third machine gets a price improvement: i runs from 1 to 16, giving M3 to M48, all
  // within the 50 machines.
  for (int i = 1; i <= kImprovements - 4; ++i)
    imp += "I_M" + std::to_string(i * 3) + ",,,3,0.1,IMT_MACHINE_PRICE_RATIO,,M" + std::to_string(i * 3) + ",1,2,3\n";
  imp += "I_STAFF,,,3,0.1,IMT_DEPT_EFFICIENCY_RATIO,,D_STAFFS,1,2,3\n";
  imp += "I_MULTI,,,3,0.1,IMT_ONE_CAR_MUTI_PERSOPN_PR,,,1,2,3\n";
  imp += "I_TIPS,,,3,0.2,IMT_ONLINE_TIPS_PROFIT,,,1,2,3\n";
  imp += "I_VIP,,,3,0.2,IMT_VIP_AD_PROFIT,,,1,2,3\n";
  Write(root / "GameData/ImproveData.csv", imp);
  return root;
}

// One engine for the whole program, with the large restaurant built.
class Economy {
 public:
  Economy() {
    data_ = MakeData();
    // Without the fixture no engine is started; the destructor tests the same condition, and World
    // reports it through built().
    if (data_.empty()) return;
    persistent_ = data_ / "persistent";
    engine::log::SetStderrLevel(engine::log::Level::Error);
    engine::EngineOptions o;
    o.dataPath = data_;
    o.persistentPath = persistent_;
    engine::Engine::Start(o);
    R::WireLayers();  // as the launcher does at start-up
    R::EventManager::Instance()->Initialize();

    // A save taken 600 minutes before "now", with an hour of profits boost left.
    R::LocalDateTime then{2026, 3, 1, 8, 0, 0, 0};
    R::SceneSaveInfo s;
    s.version = engine::app::Version();
    s.restarantID = "R1";
    s.firstGuideFinished = true;
    s.offlineTimer = {then.year, then.month, then.day, then.hour, then.minute, then.second};
    s.adProfitsTimer.awardTimer = 3600;
    s.machineInfos = R::DefaultMachineInfos();
    for (size_t i = 0; i < s.machineInfos.infos.size(); ++i) {
      auto& info = s.machineInfos.infos[i];
      info.lockMode = R::LockMode::UNLOCKED;
      // Levels run 1, 2, ... 50 by index, so segLevel is 1 for levels 1 to 9, 2 for 10 to 24 and 3
      // from 25 up, in line with seg_max1 and seg_max2 in the machine table.
      info.level = 1 + static_cast<int>(i % 50);
      info.segLevel = info.level >= 25 ? 3 : (info.level >= 10 ? 2 : 1);
    }
    s.deptInfos = R::DefaultDeptInfos();
    Write(persistent_ / ("brackenfold" + engine::app::Version() + ".json"), s.ToJson());
    // The clock stands still at 18:00 of the same day, so the time away stays 600 minutes however
    // long the benchmarks run. The lambda holds its own copy of the start time because it outlives
    // this constructor.
    R::LocalClock::SetForTests([then] { return R::LocalClock::AddSeconds(then, 600 * 60); });

    auto& improvements = R::ImproveDataMGR::Instance();
    improvements.Init();
    // Levels cycle through 0, 1, 2, 3, from none to the table's max_level, five improvements at
    // each.
    for (size_t i = 0; i < improvements.datas.size(); ++i) improvements.datas[i].level = static_cast<int>(i % 4);
    // Asked for here so that any first-use work stays out of the timed loops.
    R::DeptDataMGR::Instance();
    R::MachineDataMGR::Instance();
  }
  // The engine stops before its folder goes; the persistent folder lies inside it and goes too.
  // The error code keeps a failed removal from throwing out of a destructor.
  ~Economy() {
    if (data_.empty()) return;
    engine::Engine::Shutdown();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  bool built() const { return !data_.empty(); }

 private:
  fs::path data_, persistent_;
};

// The large restaurant, checked: every machine and improvement loaded and selling.
bool World(benchmark::State& state) {
  // Built once and shared by all benchmarks and their repeated calls, then destroyed after main
  // returns.
  static Economy economy;
  if (!bench::Require(state, economy.built(), "the test fixture '" + kChain.string() + "' is missing")) return false;
  const auto& machines = R::MachineDataMGR::Instance();
  return bench::Require(state,
                        machines.datas.size() == static_cast<size_t>(kMachines) &&
                            R::ImproveDataMGR::Instance().datas.size() == static_cast<size_t>(kImprovements) &&
                            machines.GetPrice(true) > 0,
                        "the widened machine and improvement tables did not load");
}

void ReportAllocs(benchmark::State& state, uint64_t before) {
  // The right side is evaluated first, so the counter's own map entry is not counted. The average
  // divides by iterations: 3000 allocations over 1000 calls show as 3.
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_BuyFood(benchmark::State& state) {
  if (!World(state)) return;
  auto& wallet = R::DataMGR::Instance();
  const uint64_t before = g_allocs.load();
  for (auto _ : state) benchmark::DoNotOptimize(wallet.BuyFood());
  ReportAllocs(state, before);
  state.counters["machines"] = kMachines;
}
BENCHMARK(BM_BuyFood);

// The sale's amount alone, without the wallet's "REFRESH_DOLLAR" announcement.
void BM_SalePrice(benchmark::State& state) {
  if (!World(state)) return;
  const auto& machines = R::MachineDataMGR::Instance();
  const uint64_t before = g_allocs.load();
  for (auto _ : state) benchmark::DoNotOptimize(machines.GetPrice(true));
  ReportAllocs(state, before);
  // The inverted rate gives time per machine: a call of 5 us over 50 machines shows as 100 ns.
  state.counters["per_machine"] =
      benchmark::Counter(static_cast<double>(kMachines), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_SalePrice);

void BM_GetProfits(benchmark::State& state) {
  if (!World(state)) return;
  const auto& machines = R::MachineDataMGR::Instance();
  const uint64_t before = g_allocs.load();
  for (auto _ : state) benchmark::DoNotOptimize(machines.GetProfits(true));
  ReportAllocs(state, before);
  state.counters["per_machine"] =
      benchmark::Counter(static_cast<double>(kMachines), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetProfits);

void BM_OfflineEarnings600Minutes(benchmark::State& state) {
  if (!World(state)) return;
  auto& offline = R::OfflineDataMGR::Instance();
  const uint64_t before = g_allocs.load();
  for (auto _ : state) benchmark::DoNotOptimize(offline.GetMaxProfits());
  ReportAllocs(state, before);
  state.counters["minutes"] = offline.offlineTimeSpan.TotalMinutes();
  // World checks only the tables; this shows that the save and the fixed clock were used as well.
  // It runs after the loop, so the extra GetMaxProfits call is not timed.
  bench::Require(state, offline.offlineTimeSpan.TotalMinutes() == 600 && offline.GetMaxProfits() > 0,
                 "the save's 600 minutes away did not come through");
}
BENCHMARK(BM_OfflineEarnings600Minutes);

}  // namespace

HM_BENCHMARK_MAIN();
