// What saving and installing cost, on the packaged game's own tables and bundle set:
// - a save as the frame pays for it (SaveSceneInfo returning: the snapshot handed to the
//   worker) and as the worker does (the JSON, the synced temporary file, the backup
//   link, the rename and the folder sync), with the snapshot alone as the floor;
// - the bundle manager's start-up on an empty persistent folder (the first install)
//   beside the same start-up on an installed one.
// Times are wall-clock: the disk's waits are what is measured. Every benchmark fails
// when the packaged data folder is missing or its work did not happen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "resources/asset_bundle_manager.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/offline_data_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"

namespace {

namespace fs = std::filesystem;
namespace R = Tovu::Restaurant;
using ABM = Tovu::Bundle::AssetBundleManager;

const fs::path kData = HM_PACKAGED_DATA;

// An engine on the packaged data and a fresh persistent folder, for one benchmark run.
class Run {
 public:
  explicit Run(const std::string& name) : persistent_(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
    fs::remove_all(persistent_);
    engine::log::SetStderrLevel(engine::log::Level::Error);
    Start();
  }
  ~Run() {
    engine::Engine::Shutdown();
    std::error_code ec;
    fs::remove_all(persistent_, ec);
  }
  void Start() {
    engine::EngineOptions o;
    o.dataPath = kData;
    o.persistentPath = persistent_;
    engine::Engine::Start(o);
  }
  void Restart() {
    engine::Engine::Shutdown();
    Start();
  }
  const fs::path& persistent() const { return persistent_; }

 private:
  fs::path persistent_;
};

// The game's managers as the world build leaves them, the first guide finished.
bool BuildGame(benchmark::State& state) {
  if (!bench::RequireFolder(state, kData, "GameData")) return false;
  R::EventManager::Instance()->Initialize();
  R::DataMGR::Instance();
  R::DeptDataMGR::Instance();
  R::MachineDataMGR::Instance();
  R::ImproveDataMGR::Instance().Init();
  R::AdDataMGR::Instance();
  R::OfflineDataMGR::Instance();
  R::TaskDataMGR::Instance().Init();
  R::GuideDataMGR::Instance().Init();
  R::GuideDataMGR::Instance().firstData->finished = true;
  R::SceneSaveInfo probe;
  probe.UpdateData();
  return bench::Require(state,
                        probe.firstGuideFinished && !probe.machineInfos.infos.empty() &&
                            !probe.deptInfos.infos.empty() && !probe.taskInfos.infos.empty(),
                        "the game's tables did not load into the snapshot");
}

bool Saved(benchmark::State& state, const Run& run, size_t failedBefore) {
  auto& db = R::DatabaseMGR::Instance();
  const fs::path file = run.persistent() / ("brackenfold" + engine::app::Version() + ".json");
  state.counters["bytes"] = static_cast<double>(engine::files::Size(file));
  return bench::Require(state, db.FailedSaveCount() == failedBefore && engine::files::IsFile(file) &&
                                   engine::files::IsFile(file.string() + ".bak"),
                        "the saves were not written");
}

// The frame's share of a save: SaveSceneInfo returning. The write it hands on is waited
// for outside the timing, so each save finds the worker idle, as a frame mostly does.
void BM_SaveFrameShare(benchmark::State& state) {
  Run run("hm-storage-frame-");
  if (!BuildGame(state)) return;
  auto& db = R::DatabaseMGR::Instance();
  db.SaveSceneInfo();  // a file to keep as the backup, as every save after the first has
  db.WaitForSave();
  const size_t failed = db.FailedSaveCount();
  for (auto _ : state) {
    db.SaveSceneInfo();
    state.PauseTiming();
    db.WaitForSave();
    state.ResumeTiming();
  }
  Saved(state, run, failed);
}
BENCHMARK(BM_SaveFrameShare)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The worker's share, on this thread: the record as JSON, then the durable replace with
// its backup, as the save's worker runs them.
void BM_SaveWorkerShare(benchmark::State& state) {
  Run run("hm-storage-worker-");
  if (!BuildGame(state)) return;
  auto& db = R::DatabaseMGR::Instance();
  db.SaveSceneInfo();
  db.WaitForSave();
  const std::string file = db.GetPath(false);
  bool ok = true;
  for (auto _ : state) {
    const std::string text = db.sceneInfo.ToJson();
    ok = engine::files::WriteReplacing(file, text, file + ".bak").ok() && ok;
  }
  bench::Require(state, ok, "a write failed");
  Saved(state, run, 0);
}
BENCHMARK(BM_SaveWorkerShare)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor of the frame's share: the snapshot of the live managers alone.
void BM_SaveSnapshot(benchmark::State& state) {
  Run run("hm-storage-snapshot-");
  if (!BuildGame(state)) return;
  for (auto _ : state) {
    R::SceneSaveInfo info;
    info.UpdateData();
    benchmark::DoNotOptimize(info);
  }
}
BENCHMARK(BM_SaveSnapshot)->Unit(benchmark::kMicrosecond);

// The bundle manager's start-up, from its creation to ready, on an empty persistent
// folder (arg 1: the first install) or on an installed one (arg 0).
void BM_BundleStartUp(benchmark::State& state) {
  const bool first = state.range(0) == 1;
  Run run("hm-storage-startup-");
  if (!bench::RequireFolder(state, kData, "AssetBundle")) return;
  const fs::path installed = run.persistent() / "AssetBundle";
  auto startUp = [] {
    ABM* m = ABM::Instance();
    for (int i = 0; i < 600 && !m->IsReady; ++i) engine::Engine::Step(1.0f / 60.0f);
    return m->IsReady && !m->IsFailed();
  };
  bool ok = first || startUp();  // an installed folder to start on
  for (auto _ : state) {
    state.PauseTiming();
    if (first) engine::files::RemoveAll(installed);
    run.Restart();
    state.ResumeTiming();
    ok = startUp() && ok;
  }
  bench::Require(state,
                 ok && engine::files::IsFile(installed / "ResourcesManifest.cfg") &&
                     engine::files::IsFile(installed / "AssetBundle"),
                 "the start-up did not install the packaged set");
}
BENCHMARK(BM_BundleStartUp)->ArgName("first")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

HM_BENCHMARK_MAIN();
