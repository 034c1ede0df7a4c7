/*
 * Checks how the game state is saved and loaded: the JSON form, the worker thread that writes it,
 * the backup, and the repair of damaged records. SaveSceneInfo takes a snapshot into sceneInfo on
 * the calling thread and leaves the writing to the worker, so tests call WaitForSave before they
 * look at the files. Loading happens at the first Instance call of a run, so a test puts its files
 * in place first or calls Restart after changing them. Write hooks stop or kill the process at a
 * chosen file operation, to show what is on disk at that moment. BuildFirstGuide(true) comes
 * before most saves, since no file is written until the tutorial is finished.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/files.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "save_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
namespace fs = std::filesystem;
using R::LockMode;
using D = R::DeptType;
using Step = engine::files::WriteStep;
// Upper limit for waiting on the other thread, so a lost signal fails the test instead of hanging
// it.
constexpr auto kDeadline = std::chrono::seconds(30);

// Holds the worker at one step of its first write into `folder` until released.
class HeldWrite {
 public:
  // The hook runs on the worker thread and uses the members through this, so they must be
  // constructed before it is installed. It holds its own copy of the shared future, so the wait
  // does not touch go_.
  HeldWrite(const fs::path& folder, Step at)
      : go_(release_.get_future().share()),
        hook_([this, folder = folder.string(), at, go = go_](Step step, const fs::path& path) {
          // The order of the conditions matters: held_ is set only when the step and the folder
          // match. The first match then holds, and later writes pass through. rfind with position
          // 0 tests whether the path starts with the folder.
          if (step != at || path.string().rfind(folder, 0) != 0 || held_.exchange(true)) return 0;
          // Signals before it waits, otherwise the test would wait for Reached while the worker
          // waits for Release.
          reached_.set_value();
          go.wait_for(kDeadline);  // a test that never releases still ends
          return 0;
        }) {}
  // Lets a waiting worker go before the members are destroyed, also when an assertion leaves the
  // test early.
  ~HeldWrite() { Release(); }
  // False means that the worker did not arrive within the deadline. Waiting does not use up the
  // future, so this can be asked again.
  bool Reached() { return reachedFuture_.wait_for(kDeadline) == std::future_status::ready; }
  // A test may release and the destructor does so again. The exchange lets just the first call
  // through, because setting a promise twice throws.
  void Release() {
    if (!released_.exchange(true)) release_.set_value();
  }

 private:
  std::promise<void> reached_;
  std::future<void> reachedFuture_ = reached_.get_future();
  std::promise<void> release_;
  std::shared_future<void> go_;
  std::atomic<bool> held_{false}, released_{false};
  // Declared last, so that it is installed after the other members exist and removed before they
  // are destroyed.
  engine::files::ScopedWriteHook hook_;
};

// The game manager's part of a quit: the last snapshot.
class QuitSaver : public engine::Component {
  ENGINE_COMPONENT(QuitSaver)

 public:
  // Runs while the application quits, so this snapshot is requested after whatever the worker is
  // still writing.
  void OnQuit() override { R::DatabaseMGR::Instance().SaveSceneInfo(); }
};

class DatabaseMGR : public hmtest::MinimalChainTest {
 protected:
  fs::path Save() const { return hmtest::SaveFile(persistentPath()); }
  // The name is the save's name with ".bak" added, so it changes with the save path.
  fs::path Backup() const { return fs::path(Save().string() + ".bak"); }
  // Where the n-th newest broken save is kept.
  fs::path Kept(int n) const { return fs::path(Save().string() + ".corrupt." + std::to_string(n)); }
  fs::path Aside() const { return Kept(1); }
  void WriteSave(const std::string& text) { hmtest::WriteFile(Save(), text); }
  void WriteBackup(const std::string& text) { hmtest::WriteFile(Backup(), text); }
  // Parses the file directly instead of loading it through DatabaseMGR, so nothing is repaired,
  // moved aside or replaced by the backup. If parsing fails, the test records the error and
  // continues with whatever the record holds.
  R::SceneSaveInfo Read(const fs::path& p) {
    R::SceneSaveInfo s;
    std::string error;
    EXPECT_TRUE(R::SceneSaveInfo::FromJson(hmtest::ReadAll(p), s, error)) << error;
    return s;
  }
};

// Every member set, every list with entries, so the golden file pins every name and
// the order of every member.
R::SceneSaveInfo GoldenRecord() {
  R::SceneSaveInfo s = hmtest::ValidRecord();
  s.version = "1.0.0";
  s.multiGuideInfos.infos = {{R::GuideType::TIPS, false}, {R::GuideType::UNLOCK_MACHINE, true}};
  s.data = {"1234567.5", 15, 30};
  s.adCarTimer = {0, 1200, 2};
  s.taskInfos.infos = {{"T1", R::TaskMode::CLAIM, 5}, {"T2", R::TaskMode::ENABLE, 2}};
  s.owedOfflineTimer = {7200, 10800};
  return s;
}

TEST_F(DatabaseMGR, TheSaveFileMatchesTheGoldenFileByteForByte) {
  const std::string golden = hmtest::ReadAll(test::FixturesPath() / "save" / "golden_save.json");
  // Stops here if the golden text is empty, as the comparisons below would then say nothing
  // useful.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(GoldenRecord().ToJson(), golden);
  R::SceneSaveInfo back;
  std::string error;
  ASSERT_TRUE(R::SceneSaveInfo::FromJson(golden, back, error)) << error;
  // Writing the parsed record again must give the same bytes, which shows that reading loses no
  // member and changes no value.
  EXPECT_EQ(back.ToJson(), golden);
}

TEST_F(DatabaseMGR, ASnapshotIsWrittenAsItsJson) {
  hmtest::FixClock(hmtest::Date(2024, 5, 1, 13, 4, 59));
  // The tutorial has to count as finished, or the snapshot would be taken but no file written.
  hmtest::BuildFirstGuide(true);
  R::AskEconomy().machineInfos = [](R::MachineInfos& m) { m.infos = {{"M1", 12, 2, LockMode::UNLOCKED}}; };
  R::AskEconomy().deptInfos = [](R::DeptInfos& d) { d.infos = {{D::DT_STAFFS, 3, 1}}; };
  R::AskEconomy().improveInfos = [](R::ImproveInfos& i) { i.infos = {{"I_M1", 4}}; };
  R::AskEconomy().adTimers = [](R::ADTimer& p, R::ADTimer& c) {
    p = {100, 200, 3};
    c = {5, 6, 1};
  };
  // This amount needs 17 significant digits; a shorter text would read back as a different double.
  R::DataMGR::Instance().dollar = 216.00000381469727;
  auto& db = R::DatabaseMGR::Instance();
  db.SaveSceneInfo();
  // The worker writes the file, so reading it before this returns could find nothing or an older
  // save.
  db.WaitForSave();
  EXPECT_TRUE(Logged(engine::log::Level::Info, "SaveSceneInfo...."));
  const std::string text = hmtest::ReadAll(Save());
  // The record stays readable in sceneInfo after the save, and the file is exactly its JSON.
  EXPECT_EQ(text, db.sceneInfo.ToJson());
  const auto& s = db.sceneInfo;
  EXPECT_EQ(s.version, engine::app::Version());
  EXPECT_EQ(s.restarantID, "R1");
  EXPECT_EQ(s.data.dollar, "216.00000381469727");
  EXPECT_EQ(s.offlineTimer.year, 2024);
  EXPECT_EQ(s.offlineTimer.second, 59);
  EXPECT_EQ(s.adProfitsTimer.cdTimer, 200);
  EXPECT_EQ(s.adCarTimer.watchTimes, 1);
  EXPECT_EQ(s.machineInfos.infos[0].level, 12);
  EXPECT_EQ(s.deptInfos.infos[0].level, 3);
  EXPECT_EQ(s.improveInfos.infos[0].level, 4);
  // Nothing supplied tasks or guides in this run and no save was loaded, so both lists stay empty.
  EXPECT_TRUE(s.taskInfos.infos.empty());
  EXPECT_TRUE(s.multiGuideInfos.infos.empty());
}

TEST_F(DatabaseMGR, WithoutTheEconomyTheSnapshotKeepsTheLoadedRecords) {
  WriteSave(hmtest::ValidRecord().ToJson());
  hmtest::BuildFirstGuide(true);
  auto& db = R::DatabaseMGR::Instance();
  ASSERT_TRUE(db.hasDB);
  db.SaveSceneInfo();
  // None of the economy's functions is set here, so the snapshot has no new values for these
  // members. They must keep what was loaded; emptying them would wipe the player's progress at the
  // next write.
  EXPECT_EQ(db.sceneInfo.machineInfos.infos[0].level, 5);
  EXPECT_EQ(db.sceneInfo.deptInfos.infos.size(), 7u);
  EXPECT_EQ(db.sceneInfo.improveInfos.infos[0].level, 2);
  EXPECT_EQ(db.sceneInfo.adProfitsTimer.awardTimer, 3600);
}

TEST_F(DatabaseMGR, MoneyKeepsEveryDigitAcrossSaveAndRestore) {
  hmtest::BuildFirstGuide(true);
  // Seven digits are one more than the usual default of six: printed that way the amount would
  // come back as 1234570.
  R::DataMGR::Instance().dollar = 1234567.0;
  R::DatabaseMGR::Instance().SaveSceneInfo();
  // There is no WaitForSave before this, so the amount returns only if the pending write is
  // completed when the run ends.
  Restart();
  EXPECT_TRUE(R::DatabaseMGR::Instance().hasDB);
  EXPECT_EQ(R::DataMGR::Instance().dollar, 1234567.0);
  hmtest::BuildFirstGuide(true);
  R::DataMGR::Instance().dollar = 114.99999761581421;
  R::DatabaseMGR::Instance().SaveSceneInfo();
  Restart();
  EXPECT_EQ(R::DataMGR::Instance().dollar, 114.99999761581421);
}

TEST_F(DatabaseMGR, NothingIsWrittenDuringTheTutorialOrBeforeTheWorldIsBuilt) {
  auto& db = R::DatabaseMGR::Instance();
  EXPECT_FALSE(db.hasDB);
  db.SaveSceneInfo();  // no first guide yet: nothing at all
  EXPECT_TRUE(db.sceneInfo.restarantID.empty());
  EXPECT_TRUE(Logged(engine::log::Level::Info, "SaveSceneInfo: the restaurant is not built yet"));
  hmtest::BuildFirstGuide(false);
  db.SaveSceneInfo();  // the record is taken, the file is not written
  // A snapshot during the tutorial does fill sceneInfo; only the write is held back.
  EXPECT_EQ(db.sceneInfo.restarantID, "R1");
  EXPECT_FALSE(db.sceneInfo.firstGuideFinished);
  EXPECT_FALSE(fs::exists(Save()));
  Restart();
  // hasDB tells whether a save was loaded, and the new run finds none.
  EXPECT_FALSE(R::DatabaseMGR::Instance().hasDB);
}

TEST_F(DatabaseMGR, AnEarlyPauseKeepsTheLoadedRecord) {
  WriteSave(hmtest::ValidRecord().ToJson());
  auto& db = R::DatabaseMGR::Instance();
  // The world is not built yet, so the current state is just a start state. Taking it would
  // replace the loaded amount of 1234.5 and then the file.
  db.SaveSceneInfo();
  EXPECT_EQ(db.sceneInfo.data.dollar, "1234.5");
  EXPECT_EQ(hmtest::ReadAll(Save()), hmtest::ValidRecord().ToJson());
}

TEST_F(DatabaseMGR, EachWriteKeepsThePreviousFileAsTheBackup) {
  hmtest::BuildFirstGuide(true);
  auto& w = R::DataMGR::Instance();
  auto& db = R::DatabaseMGR::Instance();
  w.dollar = 1;
  db.SaveSceneInfo();
  db.WaitForSave();
  // The first write has no previous file to keep.
  EXPECT_FALSE(fs::exists(Backup()));
  struct stat was {};
  // The inode number is remembered to identify the file itself, whatever name it has later.
  ASSERT_EQ(::stat(Save().c_str(), &was), 0);
  w.dollar = 2;
  db.SaveSceneInfo();
  db.WaitForSave();
  EXPECT_EQ(Read(Backup()).data.dollar, "1");
  EXPECT_EQ(Read(Save()).data.dollar, "2");
  struct stat kept {};
  ASSERT_EQ(::stat(Backup().c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, was.st_ino) << "the backup is the previous file itself, not a copy of it";
  // Both temporary names must be gone after a completed write, the one for the save and the one
  // for the backup.
  EXPECT_FALSE(fs::exists(Save().string() + ".tmp"));
  EXPECT_FALSE(fs::exists(Backup().string() + ".tmp"));
}

TEST_F(DatabaseMGR, AFailedWriteKeepsTheOldFile) {
  hmtest::BuildFirstGuide(true);
  auto& db = R::DatabaseMGR::Instance();
  R::DataMGR::Instance().dollar = 1;
  db.SaveSceneInfo();
  db.WaitForSave();
  // A directory under the temporary name cannot be opened for writing, even by a user whom file
  // permissions would not stop.
  fs::create_directories(Save().string() + ".tmp");  // the temporary file cannot be made
  R::DataMGR::Instance().dollar = 2;
  EXPECT_EQ(db.FailedSaveCount(), 0u);
  db.SaveSceneInfo();
  // Polls the counter, which the worker raises, instead of passing a frame. The next check needs
  // the moment at which the failure is counted but not yet logged.
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (db.FailedSaveCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_EQ(db.FailedSaveCount(), 1u) << "the failed write is counted";
  EXPECT_FALSE(Logged(engine::log::Level::Error, "SaveSceneInfo failed")) << "the worker leaves the log to the frame";
  ExpectError("SaveSceneInfo failed: cannot write");
  // The frame passes the worker's error to the log, on the main thread.
  Frame();
  EXPECT_TRUE(Logged(engine::log::Level::Error, "SaveSceneInfo failed: cannot write"));
  // The write failed before anything was renamed, so the save is still the one with 1 dollar.
  EXPECT_EQ(Read(Save()).data.dollar, "1");
  EXPECT_EQ(db.FailedSaveCount(), 1u);
}

// The frame takes the snapshot and the game reads it at once; a worker writes it. A
// snapshot taken while a write runs waits, and a newer one replaces it.
TEST_F(DatabaseMGR, TheWorkerWritesOneSnapshotAtATimeTheNewestWaiting) {
  hmtest::BuildFirstGuide(true);
  auto& db = R::DatabaseMGR::Instance();
  auto& w = R::DataMGR::Instance();
  w.dollar = 1;
  db.SaveSceneInfo();
  db.WaitForSave();
  // At this step the new content is in the temporary file and nothing has been renamed, so the
  // save still shows 1.
  HeldWrite held(persistentPath(), Step::SyncTemp);
  w.dollar = 2;
  db.SaveSceneInfo();
  ASSERT_TRUE(held.Reached());
  // sceneInfo already holds the new snapshot although its write is stopped halfway.
  EXPECT_EQ(db.sceneInfo.data.dollar, "2");
  EXPECT_EQ(Read(Save()).data.dollar, "1") << "the file changes only once the write is done";
  // The write of 2 is still held, so 3 waits, 4 replaces 3 and 5 replaces 4. Just one snapshot
  // waits at a time.
  for (double v : {3, 4, 5}) {
    w.dollar = v;
    db.SaveSceneInfo();
    EXPECT_EQ(db.sceneInfo.data.dollar, std::to_string(static_cast<int>(v)));
  }
  held.Release();
  db.WaitForSave();
  EXPECT_EQ(Read(Save()).data.dollar, "5");
  // The files written are 1, 2 and 5, so the one before the last is 2. That also gives the three
  // log lines below.
  EXPECT_EQ(Read(Backup()).data.dollar, "2");
  EXPECT_EQ(CountLogged(engine::log::Level::Info, "SaveSceneInfo...."), 3u) << "3 and 4 were replaced unwritten";
  EXPECT_EQ(CountLogged(engine::log::Level::Info, "SaveSceneInfo: replaced unwritten"), 2u)
      << "each snapshot has its line, however fast the worker was";
  EXPECT_EQ(db.FailedSaveCount(), 0u);
}

// A quit while the worker is in the middle of a write ends only once that write and the
// quit's own snapshot are on disk.
TEST_F(DatabaseMGR, AQuitDuringAWriteWaitsForItAndForTheQuitsSave) {
  HeldWrite held(persistentPath(), Step::SyncTemp);
  // Added before the save's own wait, so the write is still held when the quit begins.
  engine::app::AddQuitWait([&held] { held.Release(); });
  hmtest::BuildFirstGuide(true);
  auto& db = R::DatabaseMGR::Instance();
  // Supplies the snapshot taken during the quit, which holds 2 dollars because the amount changes
  // after the save below.
  engine::Entity::Create("game")->AddComponent<QuitSaver>();
  R::DataMGR::Instance().dollar = 1;
  db.SaveSceneInfo();
  ASSERT_TRUE(held.Reached());
  R::DataMGR::Instance().dollar = 2;
  // Quit first lets QuitSaver request the second snapshot. The added wait then releases the held
  // write, so 1 is finished and 2 follows it, which makes 1 the backup.
  engine::app::Quit();
  EXPECT_EQ(Read(Save()).data.dollar, "2");
  EXPECT_EQ(Read(Backup()).data.dollar, "1");
  EXPECT_EQ(CountLogged(engine::log::Level::Info, "SaveSceneInfo...."), 2u) << "both logged before the quit ends";
}

// The game is killed at each file operation of a save its worker makes; the next start
// loads a whole save: the last complete one until the new one is renamed into place.
TEST_F(DatabaseMGR, AKillAtAnyStepOfAWriteLeavesTheLastCompleteSave) {
  // The hook runs before its operation. A kill at RenameTemp finds the backup already replaced by
  // the old save, so both hold 1, while at SyncFolder the new save is in place: 2 is loaded and 1
  // is the backup. At the earlier steps both files are as they were, 1 and 0.
  struct Case {
    Step step;
    const char* loaded;
    const char* backup;
  } cases[] = {
      {Step::WriteTemp, "1", "0"},  {Step::SyncTemp, "1", "0"},   {Step::LinkBackup, "1", "0"},
      {Step::RenameBackup, "1", "0"}, {Step::RenameTemp, "1", "1"}, {Step::SyncFolder, "2", "1"},
  };
  const std::string folder = persistentPath().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::files::WriteStepName(c.step));
    auto record = hmtest::ValidRecord();
    record.data.dollar = "0";
    // The backup and the save start with different amounts, so the result shows which file was
    // loaded and which was kept.
    WriteBackup(record.ToJson());
    record.data.dollar = "1";
    WriteSave(record.ToJson());
    Restart();  // no worker runs now: the child starts its own
    hmtest::BuildFirstGuide(true);
    ASSERT_TRUE(R::DatabaseMGR::Instance().hasDB);
    R::DataMGR::Instance().dollar = 2;
    // A forked child has just the thread that called fork. A worker already running in the parent
    // would be missing in the child, and its save would never be written.
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(30);  // a child that never reaches the step ends all the same
      // Installed in the child alone, so the parent's later saves are not affected.
      engine::files::ScopedWriteHook kill([&](Step step, const fs::path& path) {
        // SIGKILL cannot be caught: no destructor runs and no stream is flushed, as with a real
        // kill. The folder test ignores writes made elsewhere.
        if (step == c.step && path.string().rfind(folder, 0) == 0) ::kill(::getpid(), SIGKILL);
        return 0;
      });
      R::DatabaseMGR::Instance().SaveSceneInfo();
      R::DatabaseMGR::Instance().WaitForSave();
      ::_exit(3);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit status of 3 would mean that the save finished without reaching the step, and SIGALRM
    // that it got stuck. Either one fails here instead of passing as a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The parent still holds the record it loaded before the fork, so a new run is needed to read
    // what the child left.
    Restart();
    auto& db = R::DatabaseMGR::Instance();
    EXPECT_TRUE(db.hasDB);
    EXPECT_EQ(db.sceneInfo.data.dollar, c.loaded);
    EXPECT_EQ(Read(Backup()).data.dollar, c.backup);
    // The save itself must be whole after each kill; falling back on the backup would hide a torn
    // file.
    EXPECT_FALSE(Logged(engine::log::Level::Warning, "reading the backup"));
    // The next save goes through whatever the kill left behind.
    hmtest::BuildFirstGuide(true);
    R::DataMGR::Instance().dollar = 3;
    db.SaveSceneInfo();
    db.WaitForSave();
    EXPECT_EQ(Read(Save()).data.dollar, "3");
    // The save that was loaded after the kill becomes the backup, so the write after a kill also
    // replaces files in the normal order.
    EXPECT_EQ(Read(Backup()).data.dollar, c.loaded);
    EXPECT_EQ(db.FailedSaveCount(), 0u);
    // Otherwise the check for the backup warning would also see the lines of earlier cases.
    ClearLog();
  }
}

// An ID that is not UTF-8 (from a broken table) cannot be written as JSON: the save says
// so and keeps the last good file, and the next good snapshot is written again.
TEST_F(DatabaseMGR, ARecordThatIsNoValidJsonKeepsTheLastGoodFile) {
  hmtest::BuildFirstGuide(true);
  auto& db = R::DatabaseMGR::Instance();
  R::DataMGR::Instance().dollar = 1;
  db.SaveSceneInfo();
  db.WaitForSave();
  // The byte E9 announces a longer UTF-8 sequence, but the text ends right after it, so the JSON
  // library refuses the string.
  R::AskEconomy().improveInfos = [](R::ImproveInfos& out) { out.infos = {{"I_\xE9", 1}}; };
  R::DataMGR::Instance().dollar = 2;
  ExpectError("SaveSceneInfo failed: [json.exception.type_error.316]");
  // The library reports the bad text by throwing. The save has to turn that into a log line and a
  // counted failure, since the caller is the game's frame.
  EXPECT_NO_THROW(db.SaveSceneInfo());
  db.WaitForSave();
  EXPECT_EQ(Read(Save()).data.dollar, "1");
  EXPECT_EQ(db.FailedSaveCount(), 1u);
  R::AskEconomy().improveInfos = [](R::ImproveInfos& out) { out.infos = {{"I_M1", 1}}; };
  db.SaveSceneInfo();
  db.WaitForSave();
  // The 2 dollars reach the file with the first snapshot that can be written. The failed one did
  // not block later saves.
  EXPECT_EQ(Read(Save()).data.dollar, "2");
  // The count stays at 1: a later success neither adds to it nor resets it.
  EXPECT_EQ(db.FailedSaveCount(), 1u);
}

// Broken saves: none crashes, none costs the backup. A file that cannot be a save is
// moved aside and the backup loaded; values the game does not allow are brought into
// range and the file is kept.
TEST_F(DatabaseMGR, BrokenSavesNeverCrashAndNeverLoseTheBackup) {
  // Serves as the backup in each case, so an unusable save must lead to exactly this content.
  const std::string valid = hmtest::ValidRecord().ToJson();
  auto negative = hmtest::ValidRecord();
  negative.machineInfos.infos[0].level = -5;
  negative.deptInfos.infos[6].level = -1;
  negative.improveInfos.infos[0].level = -2;
  // 900000 characters stay below the size limit of 1048576 bytes, so this text reaches the nesting
  // check. The ten-megabyte case is stopped by its size.
  const std::string deep(900000, '[');
  struct Case {
    const char* name;
    std::string text;
    // True for a save that parses but holds forbidden values: it is repaired and stays in place.
    // False for one that is moved aside.
    bool usable;
    const char* log;
  } cases[] = {
      {"empty", "", false, "(empty)"},
      {"blank", " \n\t ", false, "(empty)"},
      {"bom only", "\xEF\xBB\xBF", false, "(empty)"},
      {"truncated", valid.substr(0, valid.size() / 2), false, "(not valid JSON)"},
      {"not an object", "[1,2,3]", false, "(not a JSON object)"},
      {"text for a record", R"({"data":"rich"})", false, "data is not an object"},
      {"text for a number", R"({"data":{"diamond":"15"}})", false, "data.diamond is not an integer"},
      {"list for a flag", R"({"firstGuideFinished":[true]})", false, "firstGuideFinished is not true or false"},
      {"huge number", R"({"data":{"diamond":1e300}})", false, "data.diamond is not a 32-bit integer"},
      {"beyond 32 bits", R"({"machineInfos":{"infos":[{"id":"M1","level":4294967296}]}})", false,
       "machineInfos.infos.level is not a 32-bit integer"},
      {"fraction", R"({"deptInfos":{"infos":[{"type":6,"level":2.5}]}})", false, "is not a 32-bit integer"},
      {"infos not a list", R"({"taskInfos":{"infos":{"ID":"T1"}}})", false, "taskInfos.infos is not a list"},
      {"money not a number", R"({"data":{"dollar":"lots"}})", false, "data.dollar is not an amount"},
      {"deep nesting", deep, false, "(nested too deeply)"},
      {"ten megabytes", "{\"pad\":\"" + std::string(10 << 20, 'x') + "\"}", false, "larger than"},
      {"negative levels", negative.ToJson(), true, "machine M1 level -5 is out of range, restored as 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.usable) {
      ExpectError("cannot be used");
      ExpectWarning("save: reading the backup " + Backup().string());
    }
    // A file left by the case before would make the check for the moved save meaningless.
    fs::remove(Aside());
    WriteSave(c.text);
    WriteBackup(valid);
    Restart();
    auto& db = R::DatabaseMGR::Instance();
    EXPECT_TRUE(db.hasDB);
    // The repaired save and the backup both hold this amount, so it is expected in each case.
    EXPECT_EQ(db.sceneInfo.data.dollar, "1234.5");
    EXPECT_EQ(R::DataMGR::Instance().dollar, 1234.5);
    // Loading from the backup must leave it byte for byte as it was, because it may be the last
    // good copy.
    EXPECT_EQ(hmtest::ReadAll(Backup()), valid);
    if (c.usable) {
      for (const char* line : {"save: machine M1 level -5 is out of range, restored as 1",
                               "save: department DT_STAFFS level -1 is out of range, restored as 1",
                               "save: improvement I_M1 level -2 is out of range, restored as 0"})
        ExpectWarning(line);
      EXPECT_TRUE(Logged(engine::log::Level::Warning, c.log));
      EXPECT_TRUE(fs::exists(Save()));
      EXPECT_FALSE(fs::exists(Aside()));
      // The lowest level is 1 for machines and departments, but 0 for improvements.
      EXPECT_EQ(db.sceneInfo.machineInfos.infos[0].level, 1);
      EXPECT_EQ(db.sceneInfo.deptInfos.infos[6].level, 1);
      EXPECT_EQ(db.sceneInfo.improveInfos.infos[0].level, 0);
    } else {
      EXPECT_TRUE(Logged(engine::log::Level::Error, c.log));
      EXPECT_FALSE(fs::exists(Save()));
      EXPECT_TRUE(fs::exists(Aside()));
    }
    ClearLog();
  }
}

// What lies at the save's place and is no save is named in the log line: a directory, a
// FIFO (never opened, so the start does not hang), a file too large by its size. Text
// from the save is shortened there.
TEST_F(DatabaseMGR, TheLogSaysWhatLiesAtTheSavesPlace) {
  const std::string valid = hmtest::ValidRecord().ToJson();
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* log;
  } cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "(a directory, not a file)"},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "(a FIFO, not a file)"},
      {"two megabytes", [](const fs::path& p) { hmtest::WriteFile(p, std::string(2 << 20, ' ')); },
       "(a file of 2097152 bytes, larger than 1048576)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectError(c.log);
    ExpectWarning("save: reading the backup");
    // remove_all is needed because the directory case leaves a folder with content under this
    // name.
    fs::remove_all(Aside());
    // Clears the place for the next kind of file; mkfifo fails if the name is already taken.
    fs::remove_all(Save());
    c.make(Save());
    WriteBackup(valid);
    Restart();
    EXPECT_TRUE(R::DatabaseMGR::Instance().hasDB);
    // A directory or a FIFO is moved aside in the same way as a broken file, which frees the name
    // for the next save.
    EXPECT_TRUE(fs::exists(Aside()));
    ClearLog();
  }

  auto record = hmtest::ValidRecord();
  // The long ID keeps the file under the size limit, so the save is accepted and just the mode,
  // which is unknown, gets repaired.
  record.taskInfos.infos = {{"T" + std::string(900000, 'x'), static_cast<R::TaskMode>(9), 0}};
  // The ID is cut to 80 characters, the T and 79 times x, followed by three dots.
  ExpectWarning("save: task T" + std::string(79, 'x') + "... mode 9 is unknown, restored as DISABLE");
  fs::remove_all(Save());
  WriteSave(record.ToJson());
  Restart();
  EXPECT_TRUE(R::DatabaseMGR::Instance().hasDB);
  // Checks each line of the log, so no other message may carry the 900001 characters of the ID
  // either.
  for (const auto& line : LogLines()) EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 200);
}

TEST_F(DatabaseMGR, WithoutAUsableBackupTheGameStartsAfresh) {
  ExpectError("cannot be used");
  ExpectWarning("save: reading the backup " + Backup().string());
  // The save breaks off after a member name and the backup is empty, so neither can be loaded.
  WriteSave("{\"data\":");
  WriteBackup("");
  Restart();
  auto& db = R::DatabaseMGR::Instance();
  EXPECT_FALSE(db.hasDB);
  EXPECT_TRUE(fs::exists(Aside()));
  // The backup is kept under its own numbered name, apart from the broken save.
  EXPECT_TRUE(fs::exists(Backup().string() + ".corrupt.1"));
  EXPECT_EQ(R::DataMGR::Instance().dollar, 100);
  // The next save after the tutorial starts a new file and does not back up the bad one.
  hmtest::BuildFirstGuide(true);
  db.SaveSceneInfo();
  db.WaitForSave();
  EXPECT_TRUE(fs::exists(Save()));
  // The broken save was moved away earlier, so the new save found no previous file to turn into a
  // backup.
  EXPECT_FALSE(fs::exists(Backup()));
}

// Every broken save is kept, the newest as number 1, up to five; the oldest goes. The
// older files move up before the broken one moves aside, so a kill between two renames
// leaves a gap that the next one fills, and loses nothing but the oldest.
TEST_F(DatabaseMGR, TheNewestFiveBrokenSavesAreKeptUnderNumbers) {
  // This name has no number, so the renumbering must neither move it nor count it among the five.
  hmtest::WriteFile(Save().string() + ".corrupt", "from an earlier version");
  // The number in the text identifies each broken save after it has been moved. There is no backup
  // here, so each load ends without a save.
  auto breakAndLoad = [&](int i) {
    ExpectError("cannot be used");
    WriteSave("broken " + std::to_string(i));
    Restart();
    EXPECT_FALSE(R::DatabaseMGR::Instance().hasDB);
    EXPECT_TRUE(Logged(engine::log::Level::Error, "moved to " + Aside().string()));
    ClearLog();
  };
  for (int i = 1; i <= 7; ++i) breakAndLoad(i);
  // After seven rounds number 1 holds "broken 7" and number 5 holds "broken 3"; the first two have
  // been dropped.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(hmtest::ReadAll(Kept(n)), "broken " + std::to_string(8 - n)) << n;
  EXPECT_FALSE(fs::exists(Kept(6)));
  EXPECT_FALSE(fs::exists(Save()));

  // Killed right after number 4 had moved up to 5.
  fs::rename(Kept(4), Kept(5));
  // Before this, numbers 1, 2, 3 and 5 hold saves 7, 6, 5 and 4. Moving 3, 2 and 1 up by one fills
  // the gap at 4, so number 5 keeps save 4 and nothing is lost.
  breakAndLoad(8);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(hmtest::ReadAll(Kept(n)), "broken " + std::to_string(9 - n)) << n;
  EXPECT_EQ(hmtest::ReadAll(Save().string() + ".corrupt"), "from an earlier version") << "left alone";
}

// A save in which no machine of its restaurant is unlocked could never earn again: the
// restaurant's first machine is unlocked, and the next offered when none is, with a
// warning. A save with an unlocked machine keeps its lock modes.
TEST_F(DatabaseMGR, ASaveWithNoUnlockedMachineUnlocksTheRestaurantsFirst) {
  constexpr LockMode L = LockMode::LOCKED, T = LockMode::TO_UNLOCK, U = LockMode::UNLOCKED;
  struct Case {
    const char* name;
    const char* restaurant;
    // The saved and restored lists stand side by side for each case. With {L, T, L} the second
    // machine is already on offer, so only the first changes and the warning names no second. A
    // third machine unlocked in R1 does not count, as R1 does not use it, and it keeps its mode.
    std::vector<LockMode> saved, restored;  // M1, M2, M3
    const char* warning;                    // none: the save is kept as it is
  } cases[] = {
      {"every machine locked", "R1", {L, L, L}, {U, T, L},
       "save: no machine of R1 is unlocked; M1 restored as UNLOCKED, M2 as TO_UNLOCK"},
      {"the second to unlock", "R1", {L, T, L}, {U, T, L}, "save: no machine of R1 is unlocked; M1 restored as UNLOCKED"},
      {"every machine locked, second restaurant", "R2", {L, L, L}, {U, T, L},
       "save: no machine of R2 is unlocked; M1 restored as UNLOCKED, M2 as TO_UNLOCK"},
      {"the second unlocked", "R1", {L, U, T}, {L, U, T}, nullptr},
      {"the third unlocked, which R1 does not use", "R1", {L, L, U}, {U, T, U},
       "save: no machine of R1 is unlocked; M1 restored as UNLOCKED, M2 as TO_UNLOCK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = hmtest::ValidRecord();
    r.restarantID = c.restaurant;
    // The valid record holds M1, M2 and M3 in this order, so the index picks the machine.
    for (size_t i = 0; i < 3; ++i) r.machineInfos.infos[i].lockMode = c.saved[i];
    WriteSave(r.ToJson());
    Restart();
    const auto& m = R::DatabaseMGR::Instance().sceneInfo.machineInfos.infos;
    ASSERT_EQ(m.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m[i].lockMode, c.restored[i]) << m[i].id;
    // Checks both directions: the warning appears when the save was repaired and is absent when it
    // was left alone.
    EXPECT_EQ(Logged(engine::log::Level::Warning, "no machine of " + std::string(c.restaurant) + " is unlocked"),
              c.warning != nullptr);
    if (c.warning) ExpectWarning(c.warning);
    ClearLog();
  }
}

TEST_F(DatabaseMGR, RestoredValuesAreBroughtIntoRange) {
  // An invalid date is replaced by the current time, so the clock is fixed to make the result
  // known.
  hmtest::FixClock(hmtest::Date(2025, 1, 2, 3, 4, 5));
  auto r = hmtest::ValidRecord();
  r.data = {"-50", -3, -7};
  r.offlineTimer = {2024, 13, 40, 25, 61, 61};
  r.adProfitsTimer = {999999, -5, 9};
  r.adCarTimer = {-10, 999999, -1};
  // The level is corrected before the segment is compared with it: M1 goes from 999 to 50 first,
  // and its segment then becomes 3 because that is where level 50 lies. M9 is in no table, so
  // there is no limit to apply to it.
  r.machineInfos.infos = {{"M1", 999, 1, static_cast<LockMode>(7)},
                          {"M2", -4, 3, LockMode::UNLOCKED},
                          {"M3", 30, 1, static_cast<LockMode>(-1)},
                          {"M9", 77, 9, LockMode::LOCKED}};
  // The fourth entry has an unknown type and is removed, which moves DT_ORDER from the fifth place
  // to the fourth in the checks below.
  r.deptInfos.infos = {{D::DT_DINING, 99, 4}, {D::DT_PARKING, -2, 1}, {D::DT_STAFFS, 20, 1},
                       {static_cast<D>(42), 1, 1}, {D::DT_ORDER, 3, 1}};
  r.taskInfos.infos = {{"T1", static_cast<R::TaskMode>(9), -4}};
  // The unknown guide is dropped, not mapped to a default, so one entry of two remains.
  r.multiGuideInfos.infos = {{static_cast<R::GuideType>(17), true}, {R::GuideType::TIPS, true}};
  // The two entries go past opposite ends of the range: -3 becomes 0, and 9 becomes 5.
  r.improveInfos.infos = {{"I_M1", -3}, {"I_STAFF", 9}};
  // The time to be paid is limited to twice the time away: 999 becomes 2 * 100 = 200.
  r.owedOfflineTimer = {100, 999};
  WriteSave(r.ToJson());
  auto& db = R::DatabaseMGR::Instance();
  // Wrong values alone do not make a save unusable; it is loaded and corrected member by member.
  ASSERT_TRUE(db.hasDB);
  const auto& s = db.sceneInfo;
  EXPECT_EQ(s.data.dollar, "0");
  EXPECT_EQ(s.data.diamond, 0);
  EXPECT_EQ(s.data.prestige, 0);
  EXPECT_EQ(s.offlineTimer.year, 2025);  // an impossible date counts as no time away
  EXPECT_EQ(s.offlineTimer.second, 5);
  // Both timers are limited at both ends, and this pair covers them crosswise: too large here,
  // negative in the next check.
  EXPECT_EQ(s.adProfitsTimer.awardTimer, 21600);
  EXPECT_EQ(s.adProfitsTimer.cdTimer, 0);
  EXPECT_EQ(s.adProfitsTimer.watchTimes, 3);
  EXPECT_EQ(s.adCarTimer.awardTimer, 0);
  EXPECT_EQ(s.adCarTimer.cdTimer, 14400);
  EXPECT_EQ(s.adCarTimer.watchTimes, 0);
  const auto& m = s.machineInfos.infos;
  EXPECT_EQ(m[0].level, 50);  // the last segment's end
  EXPECT_EQ(m[0].segLevel, 3);
  EXPECT_EQ(m[0].lockMode, LockMode::UNLOCKED);  // first row's default
  EXPECT_EQ(m[1].level, 1);
  EXPECT_EQ(m[1].segLevel, 1);
  EXPECT_EQ(m[2].segLevel, 3);                   // level 30 lies in the third segment
  EXPECT_EQ(m[2].lockMode, LockMode::LOCKED);    // third row's default
  EXPECT_EQ(m[3].level, 77);                     // no such machine: left for nobody to read
  const auto& d = s.deptInfos.infos;
  ASSERT_EQ(d.size(), 4u);  // the unknown kind is dropped
  EXPECT_EQ(d[0].level, 5);  // R1's seat_maxlv
  // Saved as 4 and restored as 1, although the department's level was lowered to 5, not to 1.
  EXPECT_EQ(d[0].employees, 1);
  EXPECT_EQ(d[1].level, 1);
  EXPECT_EQ(d[2].level, 8);  // the staff row's max_level
  EXPECT_EQ(d[3].level, 1);  // order: max_level 1
  EXPECT_EQ(s.taskInfos.infos[0].mode, R::TaskMode::DISABLE);
  EXPECT_EQ(s.taskInfos.infos[0].taskNum, 0);
  ASSERT_EQ(s.multiGuideInfos.infos.size(), 1u);
  EXPECT_EQ(s.improveInfos.infos[0].level, 0);
  EXPECT_EQ(s.improveInfos.infos[1].level, 5);
  EXPECT_EQ(s.owedOfflineTimer.awayTimer, 100);
  EXPECT_EQ(s.owedOfflineTimer.profitTimer, 200) << "no more than twice the time away";
  // Each value brought into range says so.
  for (const char* line : {"data.dollar -50 is negative, restored as 0",
                           "data.diamond -3 is out of range, restored as 0",
                           "data.prestige -7 is out of range, restored as 0",
                           "offlineTimer is no valid date, restored as now",
                           "owedOfflineTimer.profitTimer 999 is out of range, restored as 200",
                           "adProfitsTimer.awardTimer 999999 is out of range, restored as 21600",
                           "adProfitsTimer.cdTimer -5 is out of range, restored as 0",
                           "adProfitsTimer.watchTimes 9 is out of range, restored as 3",
                           "adCarTimer.awardTimer -10 is out of range, restored as 0",
                           "adCarTimer.cdTimer 999999 is out of range, restored as 14400",
                           "adCarTimer.watchTimes -1 is out of range, restored as 0",
                           "machine M1 level 999 is out of range, restored as 50",
                           "machine M1 segLevel 1 does not match level 50, restored as 3",
                           "machine M1 lockMode 7 is unknown, restored as UNLOCKED",
                           "machine M2 level -4 is out of range, restored as 1",
                           "machine M2 segLevel 3 does not match level 1, restored as 1",
                           "machine M3 segLevel 1 does not match level 30, restored as 3",
                           "machine M3 lockMode -1 is unknown, restored as LOCKED",
                           "department DT_DINING level 99 is out of range, restored as 5",
                           "department DT_PARKING level -2 is out of range, restored as 1",
                           "department DT_STAFFS level 20 is out of range, restored as 8",
                           "department type 42 is unknown and dropped",
                           "department DT_ORDER level 3 is out of range, restored as 1",
                           "task T1 mode 9 is unknown, restored as DISABLE",
                           "task T1 taskNum -4 is out of range, restored as 0",
                           "guide type 17 is unknown and dropped",
                           "improvement I_M1 level -3 is out of range, restored as 0",
                           "improvement I_STAFF level 9 is out of range, restored as 5"})
    ExpectWarning(std::string("save: ") + line);
}

TEST_F(DatabaseMGR, UnknownMembersAreIgnoredAndMissingOnesKeepDefaults) {
  // Leaves out most members and adds one that the game does not know. The one machine has just an
  // ID, so its other values have to come from defaults.
  WriteSave(R"({"restarantID":"R2","extra":{"x":[1,2]},"data":{"diamond":4},"machineInfos":{"infos":[{"id":"M2"}]}})");
  auto& db = R::DatabaseMGR::Instance();
  // Missing members do not count as damage, unlike members of the wrong type, which make a save
  // unusable.
  ASSERT_TRUE(db.hasDB);
  EXPECT_EQ(db.sceneInfo.restarantID, "R2");
  EXPECT_EQ(db.sceneInfo.data.diamond, 4);
  EXPECT_FALSE(db.sceneInfo.firstGuideFinished);
  ASSERT_EQ(db.sceneInfo.machineInfos.infos.size(), 1u);
  EXPECT_EQ(db.sceneInfo.machineInfos.infos[0].level, 1);
  EXPECT_EQ(db.sceneInfo.machineInfos.infos[0].lockMode, LockMode::LOCKED);
  EXPECT_TRUE(db.sceneInfo.owedOfflineTimer.IsNone()) << "nothing owed";
  ExpectWarning("save: offlineTimer is no valid date, restored as now");  // none saved: counted as now
  // The restaurant manager takes its current restaurant from the loaded save, not from the first
  // row.
  EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R2");
}

TEST_F(DatabaseMGR, ALeadingByteOrderMarkIsTolerated) {
  // The mark is skipped when JSON follows it. A file with nothing but the mark counts as empty and
  // cannot be used.
  WriteSave("\xEF\xBB\xBF" + hmtest::ValidRecord().ToJson());
  EXPECT_TRUE(R::DatabaseMGR::Instance().hasDB);
}

TEST_F(DatabaseMGR, EachVersionHasItsOwnFile) {
  // A complete and valid save, so the only reason not to load it is the version in its name.
  hmtest::WriteFile(persistentPath() / "brackenfold0.0.9.json", hmtest::ValidRecord().ToJson());
  auto& db = R::DatabaseMGR::Instance();
  EXPECT_FALSE(db.hasDB);
  EXPECT_EQ(db.GetPath(false), (persistentPath() / ("brackenfold" + engine::app::Version() + ".json")).string());
  EXPECT_TRUE(Logged(engine::log::Level::Info, "-------------- " + db.GetPath(true)));
  engine::app::SetPlatform(engine::app::Platform::Android);
  EXPECT_EQ(db.GetPath(true), "file://" + db.GetPath(false));
  // The platform is set for the whole process, so it is put back before other tests run.
  engine::app::SetPlatform(engine::app::Platform::Linux);
}

}  // namespace
