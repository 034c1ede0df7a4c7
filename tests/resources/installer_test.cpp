/*
 * Tests how a packaged set of bundles is installed, updated and repaired in the persistent folder,
 * and the copy and comparison classes used for that work. The start-up tests write a set to the
 * packaged folder, launch the manager, and then change either folder before they relaunch it on
 * the same data. They judge a run by its sequence of states, its error code, the files left on
 * disk and the number of packaged reads. The later tests drive the batch copy, the single copy and
 * the set comparison directly, without a manager. Copies are routines, so their results count only
 * after enough frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bundle_test_fixture.h"
#include "platform/bundle/packaged_file.h"
#include "platform/engine/files.h"
#include "resources/asset_bundle_manager.h"
#include "resources/installer.h"

namespace {

using ABM = Tovu::Bundle::AssetBundleManager;
using State = ABM::emPreprocessState;
using Tovu::emIOOperateCode;
using Tovu::Bundle::emErrorCode;
namespace fs = std::filesystem;

// Gives the copy tests a component to start routines on, as the copy objects only supply the
// routine and do not run it themselves.
class RoutineHost : public engine::Component {
  ENGINE_COMPONENT(RoutineHost)
};

// Plays whole game starts. SetUp writes the sample set to the packaged folder only, so the first
// Launch finds nothing installed and each Relaunch meets what the run before it left.
class AssetBundleManagerPreprocess : public test::BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    set = SampleSet();
    set.Write(Packaged());
  }
  // Runs one start-up to its end and returns the states it passed through, with repeats in a row
  // folded into one. The limit of 600 frames turns a start-up that hangs into a failed check
  // instead of an endless loop.
  std::vector<State> Launch() {
    ABM* m = ABM::Instance();
    std::vector<State> states;
    // Looks once per frame and skips the time when preprocessInformation is null, so the list
    // holds only states that were still set at the end of a frame.
    auto note = [&] {
      if (m->preprocessInformation && (states.empty() || states.back() != m->preprocessInformation->State))
        states.push_back(m->preprocessInformation->State);
    };
    // Catches the state already set by Instance(), before the first frame can change it.
    note();
    for (int i = 0; i < 600 && !m->IsReady; ++i) {
      Frame();
      note();
    }
    EXPECT_TRUE(m->IsReady) << "the start-up did not end";
    // IsReady turns true before the routine has ended; these frames let it finish, and only then
    // is preprocessInformation dropped.
    Frames(2);
    EXPECT_FALSE(m->preprocessInformation) << "dropped once the routine ends";
    return states;
  }
  // A second run of the game on the same persistent folder.
  std::vector<State> Relaunch() {
    Restart();
    return Launch();
  }
  // The overload with an error code does not throw for an absent file but returns the smallest
  // time. Two absent files would therefore compare equal, so take the first stamp while the file
  // is known to exist.
  fs::file_time_type Stamp(const std::string& name) const {
    std::error_code ec;
    return fs::last_write_time(Installed() / name, ec);
  }
  test::BundleSet set;
};

TEST_F(AssetBundleManagerPreprocess, FirstRunInstallsTheNativeBundlesAndTheConfiguration) {
  // A file next to the install folder, put there before the first run to show that installing
  // leaves its neighbours alone.
  engine::files::WriteTextAtomic(persistentPath() / "brackenfold0.1.0.json", "save");
  const auto states = Launch();
  ABM* m = ABM::Instance();
  EXPECT_EQ(states, (std::vector<State>{State::Install, State::Load, State::Dispose, State::Completed}));
  EXPECT_FALSE(m->IsFailed());
  EXPECT_EQ(m->strVersion, "1.0.0");
  for (const char* f : {"shared/base", "models/cars", "scenes/lot", "AssetBundle", "ResourcesManifest.cfg",
                        "ResourcesPackage.cfg"})
    EXPECT_TRUE(engine::files::IsFile(Installed() / f)) << f;
  EXPECT_FALSE(engine::files::Exists(Installed() / "extra")) << "only native bundles are installed";
  EXPECT_FALSE(engine::files::Exists(Installed() / "Cache")) << "the scratch folder goes at the end";
  EXPECT_TRUE(m->PermanentPool().count("shared/base")) << "start-up bundles without dependencies are preloaded";
  EXPECT_TRUE(m->MainManifest);
  EXPECT_TRUE(m->ResManifest);
  EXPECT_TRUE(m->ResPackages);
  std::string save;
  engine::files::ReadText(persistentPath() / "brackenfold0.1.0.json", save);
  EXPECT_EQ(save, "save") << "the install touches nothing beside its own folder";
}

TEST_F(AssetBundleManagerPreprocess, ASecondRunCopiesNothingButRepairsMissingNatives) {
  Launch();
  const auto before = Stamp("models/cars");
  const auto config = Stamp("ResourcesManifest.cfg");
  const size_t copies = engine::packaged::RequestCount();
  // Three native bundles, the main manifest, the resources manifest and the package list make six
  // reads.
  EXPECT_GE(copies, 6u);

  EXPECT_EQ(Relaunch(), (std::vector<State>{State::Update, State::Load, State::Dispose, State::Completed}));
  // The count starts again with the relaunch: the first run made at least 6 reads, this one
  // exactly 1.
  EXPECT_EQ(engine::packaged::RequestCount(), 1u) << "only the packaged manifest is read, into the scratch folder";
  EXPECT_EQ(Stamp("models/cars"), before);
  EXPECT_EQ(Stamp("ResourcesManifest.cfg"), config) << "the configuration is not copied again";

  // The version has not changed, so only the check for absent native files can bring this bundle
  // back.
  engine::files::Remove(Installed() / "models/cars");
  Relaunch();
  EXPECT_TRUE(engine::files::IsFile(Installed() / "models/cars")) << "a missing native bundle is copied again";
  // One read for the packaged manifest and one for the bundle copied again.
  EXPECT_EQ(engine::packaged::RequestCount(), 2u);
}

// What a kill during a copy of the configuration leaves behind.
TEST_F(AssetBundleManagerPreprocess, TheNextStartRemovesAStrayTemporaryConfigurationFile) {
  Launch();
  for (const char* name : {"ResourcesPackage.cfg.tmp", "AssetBundle.tmp", "ResourcesManifest.cfg.tmp"})
    engine::files::WriteTextAtomic(Installed() / name, "half a file");
  // The finished configuration files are still in place, so the run begins with Update and the
  // stray files do not force a new install.
  EXPECT_EQ(Relaunch(), (std::vector<State>{State::Update, State::Load, State::Dispose, State::Completed}));
  for (const char* name : {"ResourcesPackage.cfg.tmp", "AssetBundle.tmp", "ResourcesManifest.cfg.tmp"})
    EXPECT_FALSE(engine::files::Exists(Installed() / name)) << name;
  EXPECT_FALSE(ABM::Instance()->IsFailed());
}

TEST_F(AssetBundleManagerPreprocess, ANewerPackageCopiesWhatChangedAndDeletesWhatLeft) {
  Launch();
  const auto base = Stamp("shared/base");
  set.version = "1.0.1";
  // One more asset changes the bundle's content and so its hash, which is what marks it for
  // copying.
  set.Find("models/cars")->assets.push_back(test::TextAsset("more", "changed"));
  set.bundles.erase(std::remove_if(set.bundles.begin(), set.bundles.end(),
                                   [](const test::SetBundle& b) { return b.name == "scenes/lot"; }),
                    set.bundles.end());
  set.scenes.clear();
  set.Add("models/bikes", {test::TemplateAsset("bike")});
  set.Write(Packaged());
  Relaunch();
  ABM* m = ABM::Instance();
  EXPECT_FALSE(m->IsFailed());
  EXPECT_EQ(m->strVersion, "1.0.1");
  EXPECT_TRUE(m->LoadAsset<engine::bundle::TextAsset>("more")) << "the changed bundle was copied";
  EXPECT_TRUE(engine::files::IsFile(Installed() / "models/bikes")) << "the new native bundle was copied";
  EXPECT_FALSE(engine::files::Exists(Installed() / "scenes/lot")) << "the bundle that left the set was deleted";
  EXPECT_EQ(Stamp("shared/base"), base) << "an unchanged bundle is not copied";

  // The package is now older than the installed 1.0.1. Its bundle differs as well, so a copy made
  // by mistake would show up as the loadable asset "older".
  set.version = "1.0.0";
  set.Find("models/cars")->assets.push_back(test::TextAsset("older", "x"));
  set.Write(Packaged());
  Relaunch();
  EXPECT_EQ(ABM::Instance()->strVersion, "1.0.1") << "an older package changes nothing";
  EXPECT_FALSE(ABM::Instance()->LoadAsset<engine::bundle::TextAsset>("older"));
  ExpectWarning("AssetBundle can't find. Asset name is (older)!");
}

TEST_F(AssetBundleManagerPreprocess, AnUnreadableInstalledMainManifestStillLetsTheUpgradeCopyEverything) {
  Launch();
  // This text is no bundle, so car_01 can load below only if the upgrade really replaced the file.
  test::BundleSet::Put(Installed() / "models/cars", "stale");
  // With the installed main manifest unreadable there are no old hashes to compare with, so the
  // upgrade can't work out which bundles are unchanged.
  test::BundleSet::Put(Installed() / "AssetBundle", "broken");
  set.version = "2.0";
  set.Write(Packaged());
  Relaunch();
  ABM* m = ABM::Instance();
  EXPECT_FALSE(m->IsFailed());
  EXPECT_TRUE(m->LoadAsset<engine::bundle::TemplateAsset>("car_01")) << "the stale bundle was replaced";
  ExpectError("is broken");
}

TEST_F(AssetBundleManagerPreprocess, ABrokenInstalledMainManifestFailsTheStartUpAndTheNextLaunchReinstalls) {
  Launch();
  // The package keeps its version here, so no upgrade replaces the broken manifest and loading it
  // has to fail.
  test::BundleSet::Put(Installed() / "AssetBundle", "broken");
  const auto states = Relaunch();
  EXPECT_EQ(states.front(), State::Update);
  EXPECT_EQ(states.back(), State::Failed);
  ABM* m = ABM::Instance();
  // A failed start-up is ready too: IsReady only says that it has ended, and IsFailed or ErrorCode
  // tells how.
  EXPECT_TRUE(m->IsReady);
  EXPECT_EQ(m->ErrorCode, emErrorCode::LoadMainManifestFailed);
  EXPECT_TRUE(Logged(engine::log::Level::Error,
                     "[AssetBundleManager] - LoadMainManifestFailed\nCan't load MainManifest file!"));
  // Nothing half loaded stays behind after the failure: version, manifests and pool are all empty,
  // and asset lookups find nothing.
  EXPECT_EQ(m->strVersion, "");
  EXPECT_FALSE(m->MainManifest);
  EXPECT_FALSE(m->ResManifest);
  EXPECT_TRUE(m->PermanentPool().empty());
  EXPECT_FALSE(m->LoadAsset<engine::bundle::TemplateAsset>("car_01"));
  EXPECT_FALSE(engine::files::Exists(Installed() / "ResourcesManifest.cfg")) << "left for a clean install";

  // The failed run removed ResourcesManifest.cfg, so this launch starts with Install and replaces
  // the broken main manifest as well.
  EXPECT_EQ(Relaunch().front(), State::Install);
  EXPECT_FALSE(ABM::Instance()->IsFailed());
  ExpectError("LoadMainManifestFailed");
  ExpectError("is broken");
}

TEST_F(AssetBundleManagerPreprocess, PackagedConfigurationFailures) {
  engine::files::Remove(Packaged() / "ResourcesPackage.cfg");
  Launch();
  EXPECT_FALSE(ABM::Instance()->IsFailed()) << "the package list is optional";
  EXPECT_FALSE(ABM::Instance()->ResPackages);

  // Clears the install so that the relaunch has to copy the configuration again; an update would
  // not need the file removed next.
  engine::files::RemoveAll(Installed());
  engine::files::Remove(Packaged() / "ResourcesManifest.cfg");
  Relaunch();
  ABM* m = ABM::Instance();
  EXPECT_EQ(m->ErrorCode, emErrorCode::WriteException);
  EXPECT_TRUE(Logged(engine::log::Level::Error,
                     "[AssetBundleManager] - WriteException\nWriteException, ResourcesManifest.cfg, file not found: "));
  ExpectError("WriteException");
}

TEST_F(AssetBundleManagerPreprocess, APackagedFileDeliveredEmptyEndsTheStartUpWithItsCode) {
  // The read itself reports no error, it just brings no bytes. The copy therefore passes, and the
  // fault shows only when the manifest is loaded, hence a load error and not WriteException.
  engine::packaged::SetFault("ResourcesManifest.cfg", {.error = {}, .noBytes = true, .delayFrames = 0});
  Launch();
  ABM* m = ABM::Instance();
  EXPECT_EQ(m->ErrorCode, emErrorCode::LoadResourcesManifestFailed);
  EXPECT_TRUE(Logged(engine::log::Level::Error, "Can't load ResourcesManifest file!"));
  EXPECT_FALSE(engine::files::Exists(Installed() / "AssetBundle")) << "the next launch installs again";
  ExpectError("LoadResourcesManifestFailed");
}

TEST_F(AssetBundleManagerPreprocess, WriteFailuresGiveDiskFullWithTheirDetail) {
  Launch();
  // 1.1 is newer than the installed 1.0.0, so the run takes the update path and tries to copy the
  // added bundle.
  set.version = "1.1";
  set.Add("models/bikes", {test::TemplateAsset("bike")});
  set.Write(Packaged());
  fs::create_directories(Installed() / "models/bikes");  // the copy can not replace a folder
  Relaunch();
  EXPECT_EQ(ABM::Instance()->ErrorCode, emErrorCode::DiskFull);
  EXPECT_TRUE(Logged(engine::log::Level::Error, "[AssetBundleManager] - DiskFull\nDisk Full!"));

  fs::remove_all(Installed() / "models/bikes");
  // A folder now blocks the scratch copy of the packaged manifest. That copy comes before any
  // bundle is compared, so this failure names the file in its message while the bundle failure
  // above does not.
  fs::create_directories(Installed() / "Cache/ResourcesManifest.cfg");
  Relaunch();
  EXPECT_EQ(ABM::Instance()->ErrorCode, emErrorCode::DiskFull);
  EXPECT_TRUE(Logged(engine::log::Level::Error, "[AssetBundleManager] - DiskFull\nDisk Full, ResourcesManifest.cfg"));
  EXPECT_FALSE(engine::files::Exists(Installed() / "Cache")) << "the scratch folder still goes";
  ExpectError("Disk Full");
  ExpectError("WriteBytesToFile() = FAILED!");
}

TEST_F(AssetBundleManagerPreprocess, UnsafeNamesInThePackagedManifestNeverReachTheDisk) {
  // The first name leads out of the install folder, the second into the scratch folder. Both are
  // refused by name, and the other bundles still install.
  set.Add("../escape", {test::TemplateAsset("evil")});
  set.Add("Cache/x", {test::TemplateAsset("evil2")});
  set.Write(Packaged());
  // Puts a real file where "../escape" leads from the packaged folder, so the check below can't
  // pass merely because there was nothing to copy.
  test::BundleSet::Put(Packaged().parent_path() / "escape", "outside");
  Launch();
  ABM* m = ABM::Instance();
  EXPECT_FALSE(m->IsFailed()) << "the rest of the set installs";
  EXPECT_TRUE(engine::files::IsFile(Installed() / "models/cars"));
  EXPECT_FALSE(engine::files::Exists(persistentPath() / "escape"));
  EXPECT_TRUE(Logged(engine::log::Level::Error, "unsafe bundle name '../escape'"));
  EXPECT_TRUE(Logged(engine::log::Level::Error, "unsafe bundle name 'Cache/x'"));
  ExpectError("unsafe bundle name");
}

TEST_F(AssetBundleManagerPreprocess, OddVersionTextsStillEndTheStartUp) {
  Launch();
  // Holds a part with a letter and an empty part, neither of which is a number. The comparison
  // warns, and the start-up goes on.
  set.version = "1.a..x";
  set.Write(Packaged());
  Relaunch();
  EXPECT_TRUE(ABM::Instance()->IsReady);
  EXPECT_FALSE(ABM::Instance()->IsFailed());
  ExpectWarning("CompareVersion: '1.0.0' or '1.a..x' is not dotted decimals");
}

TEST_F(AssetBundleManagerPreprocess, WithoutPlatformSupportTheManagerIsReadyAtOnce) {
  // The flag has to be off before Instance() creates the manager. It is switched back on straight
  // away so that later tests get a manager that does its start-up.
  ABM::IsPlatformSupport = false;
  ABM* m = ABM::Instance();
  ABM::IsPlatformSupport = true;
  // No frame has run yet: the manager is ready as soon as it is created and has no start-up state
  // to show.
  EXPECT_TRUE(m->IsReady);
  EXPECT_FALSE(m->preprocessInformation);
}

// ---------------------------------------------------------------- batch copies

class AssetBundleBatchCopy : public test::BundleTest {
 protected:
  // Makes 31 small files, b0 to b30, one more than the 30 copies allowed at once, so the last one
  // has to wait for a slot.
  void SetUp() override {
    BundleTest::SetUp();
    for (int i = 0; i < 31; ++i) {
      names.push_back(std::string("b").append(std::to_string(i)));
      test::BundleSet::Put(Packaged() / names.back(), "x");
    }
  }
  std::vector<std::string> names;
};

TEST_F(AssetBundleBatchCopy, StartsOneCopyPerFrameAndNeverMoreThanThirtyAtOnce) {
  // A delay of 40 frames outlasts the time needed to start 30 copies at one a frame, so they pile
  // up to the limit before the first one ends.
  engine::packaged::SetFault("", {.error = {}, .noBytes = false, .delayFrames = 40});
  auto* batch = Tovu::Bundle::AssetBundleBatchCopy::Create();
  auto* host = engine::Entity::Create("host")->AddComponent<RoutineHost>();
  int calls = 0;
  auto h = host->StartRoutine(batch->StartBatchCopy(names, [&](Tovu::Bundle::AssetBundleBatchCopy&) { ++calls; }));
  EXPECT_EQ(engine::packaged::InFlight(), 1u) << "the first copy starts inside the call";
  size_t most = 0;
  int frameOf31st = -1;
  for (int f = 0; f < 200 && h.IsRunning(); ++f) {
    const size_t before = engine::packaged::RequestCount();
    Frame();
    most = std::max(most, engine::packaged::InFlight());
    // Compares the count before and after a single frame, so two copies started in the same frame
    // would fail here.
    EXPECT_LE(engine::packaged::RequestCount() - before, 1u);
    // One copy starts inside the call and one more in each frame, so without a limit the 31st
    // request would come at f = 29. A value above 30 shows that it waited.
    if (frameOf31st < 0 && engine::packaged::RequestCount() == 31) frameOf31st = f;
  }
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(most, 30u);
  EXPECT_GT(frameOf31st, 30) << "the 31st waits for a free slot";
  EXPECT_TRUE(batch->isDone);
  EXPECT_EQ(batch->progress, 31);
  EXPECT_EQ(calls, 31);
  EXPECT_EQ(batch->resultCode, emIOOperateCode::Succeed);
  EXPECT_TRUE(engine::files::IsFile(Installed() / "b30"));
}

TEST_F(AssetBundleBatchCopy, AFileListedTwiceIsCopiedOnceAndTheFirstFailureStopsTheRest) {
  auto* batch = Tovu::Bundle::AssetBundleBatchCopy::Create();
  auto* host = engine::Entity::Create("host")->AddComponent<RoutineHost>();
  // The delay keeps the first "b0" in flight when the second one is reached, so the repeated name
  // meets a copy still running.
  engine::packaged::SetFault("b0", {.error = {}, .noBytes = false, .delayFrames = 5});
  host->StartRoutine(batch->StartBatchCopy({"b0", "b0", "b1"}, {}));
  Frames(20);
  EXPECT_TRUE(batch->isDone);
  // Progress counts copies, while total counts the names in the list: two copies for three names.
  EXPECT_EQ(batch->progress, 2) << "progress ends below the total";
  EXPECT_EQ(batch->total, 3);

  engine::packaged::ClearFaults();
  engine::packaged::SetFault("b3", {.error = "gone", .noBytes = false, .delayFrames = 0});
  engine::packaged::SetFault("b5", {.error = {}, .noBytes = false, .delayFrames = 50});
  // Uses the same batch object for a second run. The delay of 50 frames on b5 is far longer than
  // the 10 frames below, so b5 can't finish before the failure of b3 ends the batch.
  auto h = host->StartRoutine(batch->StartBatchCopy({"b3", "b4", "b5", "b6"}, {}));
  Frames(10);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(batch->resultCode, emIOOperateCode::Fail);
  EXPECT_TRUE(batch->copy_list_.empty()) << "the copies in flight were stopped";
  EXPECT_FALSE(engine::files::Exists(Installed() / "b5"));
  // Waits longer than the 50-frame delay, so a copy that was still alive would have written its
  // file by now.
  Frames(60);
  EXPECT_FALSE(engine::files::Exists(Installed() / "b5")) << "a stopped copy writes nothing later";
}

TEST_F(AssetBundleBatchCopy, AnEmptyListEndsAtOnce) {
  auto* batch = Tovu::Bundle::AssetBundleBatchCopy::Create();
  auto* host = engine::Entity::Create("host")->AddComponent<RoutineHost>();
  auto h = host->StartRoutine(batch->StartBatchCopy({}, {}));
  // Checked before any frame runs: with no names the routine ends inside StartRoutine.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(batch->total, 0);
}

// ---------------------------------------------------------------- single copies

class StreamingAssetsCopy : public test::BundleTest {};

TEST_F(StreamingAssetsCopy, CopiesWhatArrivesAndReportsTheLoadersError) {
  test::BundleSet::Put(Packaged() / "f", "data");
  auto* host = engine::Entity::Create("host")->AddComponent<RoutineHost>();
  // Each object holds the result of its own routine, so it has to outlive that routine. Here all
  // three routines end within the two frames below, well before the objects go out of scope.
  Tovu::Bundle::StreamingAssetsCopy ok, missing, empty;
  host->StartRoutine(ok.Copy((Packaged() / "f").string(), (Installed() / "f").string()));
  host->StartRoutine(missing.Copy((Packaged() / "none").string(), (Installed() / "none").string()));
  // The key matches part of a path, and "none" has an 'e' in it too; the leading '/' makes the key
  // more exact.
  engine::packaged::SetFault("/e", {.error = {}, .noBytes = true, .delayFrames = 0});
  host->StartRoutine(empty.Copy((Packaged() / "e").string(), (Installed() / "e").string()));
  EXPECT_FALSE(ok.isDone);
  Frames(2);
  EXPECT_TRUE(ok.isDone);
  EXPECT_EQ(ok.resultCode, emIOOperateCode::Succeed);
  EXPECT_EQ(ReadInstalled("f"), "data");
  EXPECT_EQ(missing.resultCode, emIOOperateCode::Fail);
  EXPECT_NE(missing.error.find("file not found"), std::string::npos);
  EXPECT_TRUE(empty.isDone) << "nothing delivered still ends the copy";
  EXPECT_EQ(empty.resultCode, emIOOperateCode::Succeed);
  // Unlike FileHelper's copy, which writes nothing when no bytes arrive, this one creates an empty
  // file and reports success.
  EXPECT_TRUE(engine::files::IsFile(Installed() / "e"));
  EXPECT_EQ(engine::files::Size(Installed() / "e"), 0);
}

// ---------------------------------------------------------------- set comparison

class ComparisonUtils : public test::BundleTest {};

TEST_F(ComparisonUtils, TheBitMapGivesDownloadsAndDeletes) {
  using CU = Tovu::Bundle::ComparisonUtils;
  // old set: keep (same hash), change (hash differs), gone, oldonly-missing (file absent)
  test::BundleSet old;
  old.Add("keep", {test::TextAsset("a", "1")});
  old.Add("change", {test::TextAsset("b", "1")});
  old.Add("gone", {test::TextAsset("c", "1")});
  // Listed in the old set, but its file is removed below. It is therefore nothing to delete, and
  // later the one bundle to recover.
  old.Add("ghost", {test::TextAsset("d", "1")});
  old.Add("nonnative", {test::TextAsset("e", "1")}).native = false;
  // Writes straight into the install folder to stand for an earlier install, so no manager has to
  // run.
  old.Write(Installed());
  engine::files::Remove(Installed() / "ghost");
  test::BundleSet fresh;
  fresh.Add("keep", {test::TextAsset("a", "1")});
  fresh.Add("change", {test::TextAsset("b", "2")});
  fresh.Add("added", {test::TextAsset("f", "1")});
  fresh.Add("serveronly", {test::TextAsset("g", "1")}).native = false;
  fresh.Add("nonnative", {test::TextAsset("e", "2")}).native = false;
  fresh.Write(Packaged());

  auto oldMain = Tovu::Bundle::Common::LoadMainManifestByPath((Installed() / "AssetBundle").string());
  auto newMain = Tovu::Bundle::Common::LoadMainManifestByPath((Packaged() / "AssetBundle").string());
  auto oldRes = Tovu::Bundle::Common::LoadResourcesManifestByPath((Installed() / "ResourcesManifest.cfg").string());
  auto newRes = Tovu::Bundle::Common::LoadResourcesManifestByPath((Packaged() / "ResourcesManifest.cfg").string());
  // Both lists start with an entry that must be gone afterwards: the comparison clears them before
  // it fills them.
  std::vector<std::string> download{"stale"}, remove{"stale"};
  CU::CompareAndCalcDifferenceFiles(download, remove, oldMain.get(), newMain.get(), oldRes.get(), newRes.get(),
                                    CU::emCompareMode::OnlyInitial);
  // "keep" has the same hash in both sets and "serveronly" is not native, so neither is listed.
  // "nonnative" changed its hash, but OnlyInitial leaves it out.
  EXPECT_EQ(download, (std::vector<std::string>{"added", "change"}))
      << "new natives first, then installed bundles whose hash changed";
  EXPECT_EQ(remove, (std::vector<std::string>{"gone"})) << "only installed files are deleted";
  CU::CompareAndCalcDifferenceFiles(download, remove, oldMain.get(), newMain.get(), oldRes.get(), newRes.get(),
                                    CU::emCompareMode::All);
  EXPECT_EQ(download, (std::vector<std::string>{"added", "change", "nonnative"}))
      << "mode All compares every bundle in both sets";
  // With one manifest null nothing can be compared, yet the lists from the call before are still
  // emptied.
  CU::CompareAndCalcDifferenceFiles(download, remove, nullptr, newMain.get(), oldRes.get(), newRes.get(),
                                    CU::emCompareMode::All);
  EXPECT_TRUE(download.empty());
  EXPECT_TRUE(remove.empty());

  // This call adds to the list instead of clearing it, so "first" stays in front and files from
  // several sources can be collected in one list.
  std::vector<std::string> recover{"first"};
  CU::CompareAndCalcRecoverFiles(recover, oldRes.get());
  EXPECT_EQ(recover, (std::vector<std::string>{"first", "ghost"}));
  // A null manifest adds nothing and leaves the two entries as they are.
  CU::CompareAndCalcRecoverFiles(recover, nullptr);
  EXPECT_EQ(recover.size(), 2u);
  Tovu::Bundle::FileOrderMap<int> bits;
  CU::_SetDictionaryBit(bits, "x", 1);
  // The second call sets another bit for the same key and keeps the first: 1 | 8 = 9. One number
  // per bundle can so hold several facts at once.
  CU::_SetDictionaryBit(bits, "x", 8);
  EXPECT_EQ(*bits.Find("x"), 9);
}

}  // namespace
