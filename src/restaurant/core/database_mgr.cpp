#include "restaurant/core/database_mgr.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/loom.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/timer.h"
#include "platform/engine/worker_pool.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/str_tool.h"

namespace Tovu::Restaurant {

namespace {

constexpr const char* kTag = "DatabaseMGR";
constexpr int32_t kMaxAwardSeconds = 21600;
constexpr int32_t kMaxWatchTimes = 3;
constexpr int32_t kMaxOfflineSeconds = 600 * 60;
constexpr int kKeptBrokenSaves = 5;

void Warn(const std::string& text) { engine::log::Warning("save: " + text, kTag); }

// Text read from the save, fit for a log line.
std::string Shown(std::string_view text) { return engine::log::Shorten(text); }

// What lies at a save's place when it is no file.
std::string FileKind(std::filesystem::file_type kind) {
  switch (kind) {
    case std::filesystem::file_type::directory: return "a directory";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "a device";
    default: return "something unreadable";
  }
}

void ClampInt(int32_t& v, int32_t lo, int32_t hi, const std::string& what) {
  const int32_t c = std::clamp(v, lo, hi);
  if (c == v) return;
  Warn(what + " " + std::to_string(v) + " is out of range, restored as " + std::to_string(c));
  v = c;
}

bool OnlySpace(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A restaurant none of whose machines is unlocked sells for nothing and can never unlock
// one: its first machine is unlocked, and the next one offered when none is. A machine
// without a record has its table default, as the machines restore it.
void UnlockAMachine(MachineInfos& machines, const RestarantConf& restaurant) {
  const auto& ids = restaurant.machineIDs;
  auto record = [&](const std::string& id) -> MachineInfo* {
    for (auto& m : machines.infos)
      if (m.id == id) return &m;
    return nullptr;
  };
  auto lock = [&](const std::string& id) {
    if (const MachineInfo* m = record(id)) return m->lockMode;
    const auto& rows = MachineConfs::Instance().configs;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].ID == id) return DefaultLockMode(i);
    return LockMode::LOCKED;
  };
  auto set = [&](const std::string& id, LockMode to) {
    if (MachineInfo* m = record(id)) m->lockMode = to;
    else machines.infos.push_back({id, 1, 1, to});
  };
  auto any = [&](LockMode mode) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return lock(id) == mode; });
  };
  if (ids.empty() || any(LockMode::UNLOCKED)) return;
  const bool offered = any(LockMode::TO_UNLOCK);
  std::string what = ids[0] + " restored as UNLOCKED";
  set(ids[0], LockMode::UNLOCKED);
  if (!offered && ids.size() > 1) {
    set(ids[1], LockMode::TO_UNLOCK);
    what += ", " + ids[1] + " as TO_UNLOCK";
  }
  Warn("no machine of " + restaurant.ID + " is unlocked; " + what);
}

}  // namespace

// What the worker shares with the main thread. The worker writes; its log lines wait
// here for the main thread.
struct DatabaseMGR::Writer {
  engine::LatestJob jobs{[](engine::LatestJob::Job job) { Loom::RunAsync(std::move(job)); }};
  std::atomic<size_t> failed{0};
  // The save file holds a usable record we may back up. The write running touches it,
  // the main thread only while no write runs.
  bool fileIsGood = false;
  engine::TimerHandle poll;  // main thread: logs finished writes while some are due

  void Write(const SceneSaveInfo& info, const std::string& file);
  void Note(engine::log::Level level, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(level, std::move(text));
  }
  // Main thread.
  void Report() {
    std::vector<std::pair<engine::log::Level, std::string>> lines;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lines.swap(lines_);
    }
    for (auto& [level, text] : lines) {
      if (level == engine::log::Level::Error) engine::log::Error(text, kTag);
      else if (level == engine::log::Level::Warning) engine::log::Warning(text, kTag);
      else engine::log::Info(text, kTag);
    }
  }
  void Finish() {
    jobs.Wait();
    Report();
    poll.Dispose();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<engine::log::Level, std::string>> lines_;
};

// Notes a snapshot that a newer one replaced before any worker took it.
struct DatabaseMGR::Handed {
  explicit Handed(std::shared_ptr<Writer> w) : writer(std::move(w)) {}
  ~Handed() {
    if (!written) writer->Note(engine::log::Level::Info, "SaveSceneInfo: replaced unwritten by a newer snapshot");
  }
  Handed(const Handed&) = delete;
  Handed& operator=(const Handed&) = delete;
  std::shared_ptr<Writer> writer;
  std::atomic<bool> written{false};
};

void DatabaseMGR::Writer::Write(const SceneSaveInfo& info, const std::string& file) {
  std::string text;
  try {
    text = info.ToJson();
  } catch (const std::exception& e) {
    // Text that is not UTF-8 (an ID from a broken table) cannot be written; the last good
    // file stays, and the next save tries again.
    Note(engine::log::Level::Error, std::string("SaveSceneInfo failed: ") + e.what());
    ++failed;
    return;
  }
  const bool backup = fileIsGood && engine::files::IsFile(file);
  const auto r = engine::files::WriteReplacing(file, text, backup ? file + ".bak" : std::string());
  if (!r.backupError.empty())
    Note(engine::log::Level::Warning, "SaveSceneInfo: could not keep the backup (" + r.backupError + ")");
  if (!r.ok()) {
    Note(engine::log::Level::Error, "SaveSceneInfo failed: " + r.error);
    ++failed;
    return;
  }
  fileIsGood = true;
  Note(engine::log::Level::Info, "SaveSceneInfo....");
}

DatabaseMGR::DatabaseMGR() : writer_(std::make_shared<Writer>()) {
  LoadSceneInfo();
  engine::app::AddQuitWait([w = std::weak_ptr<Writer>(writer_)] {
    if (auto writer = w.lock()) writer->Finish();
  });
}

DatabaseMGR::~DatabaseMGR() { WaitForSave(); }

void DatabaseMGR::WaitForSave() { writer_->Finish(); }

size_t DatabaseMGR::FailedSaveCount() const { return writer_->failed.load(); }

std::string DatabaseMGR::GetPath(bool fix) const {
  const std::string folder = fix ? StrTool::GetFixedPersistentDataPath() : engine::app::PersistentDataPath().string();
  return folder + "/brackenfold" + engine::app::Version() + ".json";
}

void DatabaseMGR::LoadSceneInfo() {
  WaitForSave();  // the file is read as the last write left it
  sceneInfo = SceneSaveInfo();
  hasDB = false;
  writer_->fileIsGood = false;
  const std::string readPath = GetPath(true);
  engine::log::Info("-------------- " + readPath, kTag);
  const std::string file = StrTool::ToPlainPath(readPath);
  if (TryLoad(file)) {
    writer_->fileIsGood = true;
    return;
  }
  const std::string backup = file + ".bak";
  if (engine::files::IsFile(backup)) {
    engine::log::Warning("save: reading the backup " + backup, kTag);
    if (TryLoad(backup)) return;
  }
}

bool DatabaseMGR::TryLoad(const std::string& file) {
  std::error_code ec;
  const std::filesystem::file_type kind = std::filesystem::status(file, ec).type();
  if (kind == std::filesystem::file_type::not_found) return false;
  if (kind != std::filesystem::file_type::regular) {
    MoveAside(file, FileKind(kind) + ", not a file");
    return false;
  }
  const int64_t size = engine::files::Size(file);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxSaveBytes) {
    MoveAside(file, size < 0 ? "its size cannot be read"
                             : "a file of " + std::to_string(size) + " bytes, larger than " +
                                   std::to_string(kMaxSaveBytes));
    return false;
  }
  const std::string text = StrTool::LoadText(file, kMaxSaveBytes);
  if (OnlySpace(engine::json::StripBom(text))) {
    MoveAside(file, "empty");
    return false;
  }
  SceneSaveInfo info;
  std::string error;
  if (!SceneSaveInfo::FromJson(text, info, error)) {
    MoveAside(file, error);
    return false;
  }
  Restore(info);
  sceneInfo = std::move(info);
  hasDB = true;
  return true;
}

void DatabaseMGR::MoveAside(const std::string& file, const std::string& reason) {
  // The older broken files move up a number first (the last one is dropped), and the
  // broken file itself is renamed last: a kill at any point leaves it in place or kept.
  auto kept = [&file](int n) { return file + ".corrupt." + std::to_string(n); };
  for (int n = kKeptBrokenSaves - 1; n >= 1; --n)
    if (engine::files::Exists(kept(n)) && !engine::files::Move(kept(n), kept(n + 1)))
      engine::log::Warning("save: could not move " + kept(n) + " to " + kept(n + 1), kTag);
  const std::string aside = kept(1);
  if (engine::files::Move(file, aside))
    engine::log::Error("save file " + file + " cannot be used (" + reason + "); moved to " + aside, kTag);
  else
    engine::log::Error("save file " + file + " cannot be used (" + reason + ") and could not be moved aside", kTag);
}

void DatabaseMGR::Restore(SceneSaveInfo& s) const {
  // Wallet: never negative.
  if (NumTool::TryToDouble(s.data.dollar).value < 0) {
    Warn("data.dollar " + Shown(s.data.dollar) + " is negative, restored as 0");
    s.data.dollar = "0";
  }
  ClampInt(s.data.diamond, 0, INT32_MAX, "data.diamond");
  ClampInt(s.data.prestige, 0, INT32_MAX, "data.prestige");

  // An impossible date counts as no time away.
  if (!s.offlineTimer.IsValid()) {
    Warn("offlineTimer is no valid date, restored as now");
    s.offlineTimer.Update();
  }

  // What a return screen still owes: at most twice its time away, within the 600 minutes.
  OwedOfflineTimer& owed = s.owedOfflineTimer;
  ClampInt(owed.awayTimer, 0, INT32_MAX, "owedOfflineTimer.awayTimer");
  ClampInt(owed.profitTimer, 0, 2 * std::min(owed.awayTimer, kMaxOfflineSeconds), "owedOfflineTimer.profitTimer");

  const int32_t cd = std::max(0, GlobalDataConf::Instance().daily_task_cd);
  for (auto [timer, name] : {std::pair{&s.adProfitsTimer, "adProfitsTimer"}, std::pair{&s.adCarTimer, "adCarTimer"}}) {
    ClampInt(timer->awardTimer, 0, kMaxAwardSeconds, std::string(name) + ".awardTimer");
    ClampInt(timer->cdTimer, 0, cd, std::string(name) + ".cdTimer");
    ClampInt(timer->watchTimes, 0, kMaxWatchTimes, std::string(name) + ".watchTimes");
  }

  // Machines: level within the last segment's end, segment matching the level, a
  // known lock mode (else the table default of the row).
  const auto& machines = MachineConfs::Instance().configs;
  for (auto& m : s.machineInfos.infos) {
    const auto it = std::find_if(machines.begin(), machines.end(), [&](const MachineConf& c) { return c.ID == m.id; });
    if (it == machines.end()) continue;
    const MachineConf& c = *it;
    const size_t row = static_cast<size_t>(it - machines.begin());
    const int32_t cap = std::max(1, c.segList[static_cast<size_t>(c.segLevelMax)].seg_max);
    ClampInt(m.level, 1, cap, "machine " + Shown(m.id) + " level");
    int32_t seg = 1;
    while (seg < c.segLevelMax && m.level >= c.segList[static_cast<size_t>(seg)].seg_max) ++seg;
    if (m.segLevel != seg) {
      Warn("machine " + Shown(m.id) + " segLevel " + std::to_string(m.segLevel) + " does not match level " +
           std::to_string(m.level) + ", restored as " + std::to_string(seg));
      m.segLevel = seg;
    }
    if (!IsEnumValue<LockMode>(static_cast<int32_t>(m.lockMode))) {
      const LockMode def = DefaultLockMode(row);
      Warn("machine " + Shown(m.id) + " lockMode " + std::to_string(static_cast<int32_t>(m.lockMode)) +
           " is unknown, restored as " + EnumName(def));
      m.lockMode = def;
    }
  }

  const auto& chain = RestarantConfs::Instance().confs;
  const RestarantConf* rc = RestarantConfs::Instance().Find(s.restarantID);
  if (!rc && !chain.empty()) rc = &chain.front();
  if (rc) UnlockAMachine(s.machineInfos, *rc);

  // Departments: known kinds only, levels within the caps of the saved restaurant.
  auto& depts = s.deptInfos.infos;
  for (auto it = depts.begin(); it != depts.end();) {
    if (!IsEnumValue<DeptType>(static_cast<int32_t>(it->type))) {
      Warn("department type " + std::to_string(static_cast<int32_t>(it->type)) + " is unknown and dropped");
      it = depts.erase(it);
      continue;
    }
    it->employees = 1;
    if (const DeptConf* row = DeptsConfs::Instance().FindByType(it->type)) {
      int32_t cap = row->max_level;
      if (rc && it->type == DeptType::DT_DINING) cap = rc->seat_maxlv;
      if (rc && it->type == DeptType::DT_PARKING) cap = rc->parking_maxlv;
      ClampInt(it->level, 1, std::max(1, cap), "department " + EnumName(it->type) + " level");
    }
    ++it;
  }

  for (auto& t : s.taskInfos.infos) {
    if (!IsEnumValue<TaskMode>(static_cast<int32_t>(t.mode))) {
      Warn("task " + Shown(t.ID) + " mode " + std::to_string(static_cast<int32_t>(t.mode)) + " is unknown, restored as DISABLE");
      t.mode = TaskMode::DISABLE;
    }
    ClampInt(t.taskNum, 0, INT32_MAX, "task " + Shown(t.ID) + " taskNum");
  }

  auto& guides = s.multiGuideInfos.infos;
  guides.erase(std::remove_if(guides.begin(), guides.end(),
                              [](const GuideInfo& g) {
                                if (IsEnumValue<GuideType>(static_cast<int32_t>(g.type))) return false;
                                Warn("guide type " + std::to_string(static_cast<int32_t>(g.type)) +
                                     " is unknown and dropped");
                                return true;
                              }),
               guides.end());

  // Improvements are matched by position.
  const auto& improves = ImproveConfs::Instance().confs;
  for (size_t i = 0; i < s.improveInfos.infos.size() && i < improves.size(); ++i)
    ClampInt(s.improveInfos.infos[i].level, 0, std::max(0, improves[i].max_level),
             "improvement " + improves[i].ID + " level");
}

void DatabaseMGR::SaveSceneInfo() {
  writer_->Report();
  if (!AskProgress().guidesBuilt()) {
    engine::log::Info("SaveSceneInfo: the restaurant is not built yet, nothing to save", kTag);
    return;
  }
  SceneSaveInfo info;
  info.UpdateData();
  RestarantDataMGR& chain = RestarantDataMGR::Instance();
  if (chain.IsSwitching()) info.ApplyRestaurantStart(*chain.GetCurrentData().conf);
  sceneInfo = std::move(info);
  if (!sceneInfo.firstGuideFinished) return;

  // Every snapshot handed over gets its line, written or replaced unwritten by a newer
  // one, so the log doesn't depend on how fast the worker was.
  auto handed = std::make_shared<Handed>(writer_);
  try {
    writer_->jobs.Post([w = writer_, handed, snapshot = sceneInfo, file = GetPath(false)] {
      handed->written = true;
      w->Write(snapshot, file);
    });
  } catch (const std::exception& e) {
    handed->written = true;
    // No worker to take it (no thread could be started): nothing else writes now, so this
    // thread does, rather than lose the save.
    engine::log::Warning(std::string("SaveSceneInfo: written on the main thread (") + e.what() + ")", kTag);
    writer_->Write(sceneInfo, GetPath(false));
    writer_->Report();
    return;
  }
  if (!writer_->poll.IsActive())
    writer_->poll = engine::timers::Every(
        0,
        [w = std::weak_ptr<Writer>(writer_)] {
          auto writer = w.lock();
          if (!writer) return;
          const bool idle = writer->jobs.Idle();
          writer->Report();
          if (idle) writer->poll.Dispose();
        },
        0);
}

}  // namespace Tovu::Restaurant
