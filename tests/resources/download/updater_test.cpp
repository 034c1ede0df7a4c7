#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "resources/download_cache.h"
#include "resources/update_journal.h"
#include "updater_fixture.h"

namespace {

using Tovu::Bundle::AssetBundleManager;
using Tovu::Bundle::emErrorCode;
using namespace std::chrono_literals;

class Updater : public test::UpdaterTest {};

TEST_F(Updater, BringsTheInstalledSetFromOneZeroZeroToTheServedOneOneZero) {
  Update();
  EXPECT_EQ(updater->CurrentState, State::Completed);
  EXPECT_FALSE(updater->IsFailed());
  EXPECT_EQ(updater->CurrentProgress, 1.0f);
  EXPECT_EQ(done, 1);

  std::vector<State> states;
  float last = 0;
  for (const auto& [state, progress] : seen) {
    if (states.empty() || states.back() != state) states.push_back(state);
    EXPECT_GE(progress, last) << "in " << Tovu::Bundle::Updater::StateName(state);
    EXPECT_LE(progress, 1.0f);
    last = progress;
  }
  EXPECT_EQ(states,
            (std::vector<State>{State::Initialize, State::VerifyURL, State::DownloadMainConfig,
                                State::UpdateAssetBundle, State::CopyCacheFile, State::Dispose, State::Completed}));
  const auto firstOfUpdate =
      std::find_if(seen.begin(), seen.end(), [](const auto& s) { return s.first == State::UpdateAssetBundle; });
  ASSERT_NE(firstOfUpdate, seen.end());
  EXPECT_FLOAT_EQ(std::next(firstOfUpdate)->second, 0.1f);

  AssetBundleManager* m = AssetBundleManager::Instance();
  EXPECT_TRUE(m->IsReady);
  EXPECT_EQ(m->strVersion, "1.1.0") << "the manager was relaunched on the new set";
  EXPECT_TRUE(m->LoadAsset<engine::bundle::TemplateAsset>("truck_01"));
  EXPECT_TRUE(m->LoadAsset<engine::bundle::TemplateAsset>("car_03"));
  for (const char* name : {"models/cars", "models/trucks", "AssetBundle", "ResourcesManifest.cfg"})
    EXPECT_EQ(ReadInstalled(name), ServedBundle(name)) << name;
  EXPECT_FALSE(engine::files::Exists(Installed() / "old/props")) << "the bundle that left the set is gone";
  EXPECT_FALSE(engine::files::Exists(Scratch()));
  EXPECT_TRUE(server->RequestsFor("v2/AssetBundle/models/trucks").empty()) << "only the compressed copy";
  EXPECT_EQ(server->RequestsFor("v2/AssetBundle/models/trucks.7z").size(), 1u);
  EXPECT_TRUE(server->RequestsFor("v2/AssetBundle/shared/base").empty()) << "unchanged bundles stay";
  EXPECT_LE(server->MaxConcurrent(), 2);

  // Nothing left to do: the second run downloads no bundle.
  server->ClearRequests();
  Update();
  EXPECT_EQ(updater->CurrentState, State::Completed);
  for (const auto& r : server->Requests()) EXPECT_TRUE(r.path.find("/models/") == std::string::npos) << r.path;
}

TEST_F(Updater, StartsOnlyWhenTheBundleManagerIsReadyAndNoRunIsActive) {
  ASSERT_TRUE(updater->StartUpdate(server->Url("v2/")));
  EXPECT_FALSE(updater->StartUpdate(server->Url("v2/"))) << "a run is active";
  EXPECT_FALSE(updater->RestartUpdate());
  ASSERT_TRUE(FramesUntil([&] { return updater->IsDone; }));
  EXPECT_TRUE(updater->RestartUpdate()) << "an ended run can start again";
  ASSERT_TRUE(FramesUntil([&] { return updater->IsDone; }));

  AssetBundleManager* m = AssetBundleManager::Instance();
  m->Relaunch();
  EXPECT_FALSE(updater->StartUpdate(server->Url("v2/"))) << "the manager is launching";
  WaitReady(m);
  m->MainManifest.reset();  // as after a failed start-up
  EXPECT_FALSE(updater->StartUpdate(server->Url("v2/")));
  ExpectWarning("[Updater] - the bundle manager holds no manifests; no update");
  EXPECT_EQ(updater->CurrentState, State::Completed) << "a refused start changes nothing";
}

TEST_F(Updater, WithoutAnAnsweringUrlTheRunFailsBeforeAnyDownload) {
  Tovu::URLVerifier::SetTimeout(300ms);
  server->SetFault("v2/AssetBundle/", {.delayHeadersMs = 1000});
  ASSERT_TRUE(updater->StartUpdate(std::vector<std::string>{server->Url("none/"), server->Url("v2/")}));
  ASSERT_TRUE(FramesUntil([&] { return updater->IsDone; }));
  EXPECT_EQ(updater->CurrentState, State::Failed);
  EXPECT_EQ(updater->ErrorCode, emErrorCode::InvalidURL);
  EXPECT_EQ(updater->CurrentProgress, 1.0f);
  for (const auto& r : server->Requests()) EXPECT_EQ(r.method, "HEAD");
  EXPECT_FALSE(engine::files::Exists(Scratch() / "DownloadCache.cfg"));
  ExpectError("[Updater] - InvalidURL\nCan't find valid Resources URL");
}

// A package list the server lacks, or sends as something that does not parse, counts as
// not downloaded: the run goes on without it and the old one goes.
TEST_F(Updater, AMissingOrUnreadableOptionalPackageFileNeitherFailsTheRunNorLetsAStaleCopyIn) {
  const std::filesystem::path served_package = served.path() / "v2/AssetBundle/ResourcesPackage.cfg";
  for (bool garbage : {false, true}) {
    SCOPED_TRACE(garbage ? "garbage" : "missing");
    if (garbage)
      engine::files::WriteTextAtomic(served_package, "{\"Packages\": [not json");
    else
      engine::files::Remove(served_package);
    engine::files::WriteTextAtomic(Scratch() / "ResourcesPackage.cfg", "left by an earlier run");
    ClearLog();
    if (garbage) ExpectWarning("[Updater] - ResourcesPackage.cfg does not parse; the update goes on without it");
    Update();
    EXPECT_EQ(updater->CurrentState, State::Completed);
    EXPECT_FALSE(engine::files::Exists(Installed() / "ResourcesPackage.cfg"));
    EXPECT_EQ(Logged(engine::log::Level::Warning, "ResourcesPackage.cfg does not parse"), garbage);
    EXPECT_TRUE(AssetBundleManager::Instance()->MainManifest);
    EXPECT_FALSE(AssetBundleManager::Instance()->ResPackages);
  }
}

// Every fault ends the run failed with its code, and nothing installed has changed.
TEST_F(Updater, EachInjectedFaultFailsTheRunAndLeavesTheInstalledSetAsItWas) {
  Tovu::HttpAsyDownload::SetTimeouts(1s, 1s);
  struct Case {
    const char* what;
    const char* path;
    test::UpdateServer::Fault fault;
    emErrorCode code;
  };
  const Case cases[] = {
      {"a missing bundle", "models/cars", {.status = 404}, emErrorCode::DownloadFailed},
      {"a cut bundle", "models/trucks.7z", {.cutAfter = 40000}, emErrorCode::DownloadFailed},
      {"a stalled bundle", "models/trucks.7z", {.stallAfter = 20000}, emErrorCode::DownloadFailed},
      {"headers too late", "models/cars", {.delayHeadersMs = 3000}, emErrorCode::DownloadFailed},
      {"a range that starts elsewhere", "models/trucks.7z", {.wrongContentRange = true}, emErrorCode::DownloadFailed},
      {"a missing main manifest", "AssetBundle", {.status = 404}, emErrorCode::DownloadMainConfigFileFailed},
      {"a missing resources manifest",
       "ResourcesManifest.cfg",
       {.status = 404},
       emErrorCode::DownloadMainConfigFileFailed},
  };
  const auto before = InstalledSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::files::RemoveAll(Scratch());
    server->ClearFaults();
    if (c.fault.wrongContentRange) {
      // A first run keeps part of the file, so the next one asks for a range.
      server->SetFault("v2/AssetBundle/models/trucks.7z", {.cutAfter = 30000});
      Update();
      server->ClearFaults();
    }
    server->SetFault(std::string("v2/AssetBundle/") + c.path, c.fault);
    Update();
    EXPECT_EQ(updater->CurrentState, State::Failed);
    EXPECT_EQ(updater->ErrorCode, c.code) << Tovu::Bundle::ErrorCodeName(updater->ErrorCode);
    EXPECT_EQ(InstalledSet(), before);
    EXPECT_TRUE(AssetBundleManager::Instance()->MainManifest) << "the manager was not relaunched";
  }
  ExpectError("[Updater] - DownloadFailed");
  ExpectError("[Updater] - DownloadMainConfigFileFailed\nAssetBundle download failed!");
  ExpectError("[Updater] - DownloadMainConfigFileFailed\nResourcesManifest.cfg download failed!");
  ExpectError("DownloadFailed - ");
  ExpectWarning("HttpAsyDownload - \"models/cars\" download failed!");
  ExpectWarning("HttpAsyDownload - \"models/trucks.7z\" download failed!");
}

// The configuration files are held to their reader's cap.
TEST_F(Updater, AConfigurationFileDeclaredPastItsReadersCapIsRefusedAndNotKept) {
  server->SetFault("v2/AssetBundle/ResourcesManifest.cfg", {.declareLength = 1'000'000'000'000, .extraBytes = 8 << 20});
  const auto before = InstalledSet();
  Update();
  EXPECT_EQ(updater->ErrorCode, emErrorCode::DownloadMainConfigFileFailed);
  EXPECT_FALSE(engine::files::Exists(Scratch() / "ResourcesManifest.cfg.download"));
  EXPECT_EQ(InstalledSet(), before);
  ExpectError("[Updater] - DownloadMainConfigFileFailed\nResourcesManifest.cfg download failed!");
  ExpectWarning("HttpAsyDownload - \"ResourcesManifest.cfg\" download failed!");
  ExpectWarning("the reply declares 1000000000000 bytes, more than the 67108864");
}

// The move of the new set into place, killed or failed at each of its file operations in
// turn: the next start finds one whole set, the old one or the new one.
TEST_F(Updater, AKillOrAFailureAtAnyFileOperationOfTheMoveLeavesTheNextStartAWholeSet) {
  using Journal = Tovu::Bundle::UpdateJournal;
  struct Step {
    Journal::Op op;
    std::string path;
  };
  const auto oldSet = InstalledSet();
  std::vector<Step> steps;  // of a run that nothing stops
  Journal::SetHook([&steps](Journal::Op op, const std::string& path) {
    steps.push_back({op, path});
    return 0;
  });
  Update();
  ASSERT_EQ(updater->CurrentState, State::Completed);
  const auto newSet = InstalledSet();
  ASSERT_GE(steps.size(), 8u) << "the journal, 5 moves, 1 delete, the journal's removal";
  ASSERT_EQ(steps.front().op, Journal::Op::WriteJournal);

  AllowError("killed at operation");
  AllowError("[Updater] - WriteException");
  // A failed delete and a failed move of the optional file only warn.
  ExpectWarning("[Updater] - old/props can not be deleted: Input/output error");
  ExpectWarning("[Updater] - UpdateJournal.cfg can not be deleted: Input/output error");
  ExpectWarning("[Updater] - ResourcesPackage.cfg can not be moved into place (Input/output error); left out");
  for (bool kill : {true, false}) {
    for (size_t k = 0; k < steps.size(); ++k) {
      SCOPED_TRACE((kill ? "killed at " : "failed at ") + std::to_string(k) + ": " + steps[k].path);
      engine::files::RemoveAll(Installed());
      Restart();  // a fresh install of 1.0.0
      ASSERT_NO_FATAL_FAILURE(LaunchManager());
      updater = engine::Entity::Create("Updates")->AddComponent<Tovu::Bundle::Updater>();
      auto seen = std::make_shared<size_t>(0);
      Journal::SetHook([seen, k, kill](Journal::Op, const std::string&) {
        if ((*seen)++ != k) return 0;
        if (kill) throw std::runtime_error("killed at operation " + std::to_string(k));
        return EIO;
      });
      ASSERT_TRUE(updater->StartUpdate(server->Url("v2/")));
      ASSERT_TRUE(FramesUntil([&] { return *seen > k && (kill || updater->IsDone); }));
      Restart();  // the next start
      AssetBundleManager* m = LaunchManager();
      // Only the journal's own write decides: before it nothing has moved.
      auto expected = k == 0 ? oldSet : newSet;
      const std::string rel = std::filesystem::path(steps[k].path).lexically_relative(Installed()).generic_string();
      if (!kill && steps[k].op == Journal::Op::Delete) expected[rel] = oldSet.at(rel);  // a delete only warns
      if (!kill && rel == "ResourcesPackage.cfg") expected.erase(rel);  // the optional file is left out
      EXPECT_EQ(m->strVersion, k == 0 ? "1.0.0" : "1.1.0");
      EXPECT_TRUE(InstalledSet() == expected);
      EXPECT_FALSE(Journal::Pending());
    }
  }
}

// A commit that failed part way is ended by the next run before that run's downloads
// replace the staged files, so even a next run that fails leaves a whole new set.
TEST_F(Updater, ACommitThatFailedPartWayIsEndedByTheNextRunFirst) {
  using Journal = Tovu::Bundle::UpdateJournal;
  const auto manifest = (Installed() / "ResourcesManifest.cfg").string();
  Journal::SetHook([manifest](Journal::Op op, const std::string& path) {
    return op == Journal::Op::Move && path == manifest ? EIO : 0;
  });
  Update();
  ASSERT_EQ(updater->ErrorCode, emErrorCode::WriteException);
  ASSERT_TRUE(Journal::Pending());
  Journal::SetHook({});
  server->SetFault("v2/AssetBundle/ResourcesManifest.cfg", {.status = 404});
  Update();
  EXPECT_EQ(updater->ErrorCode, emErrorCode::DownloadMainConfigFileFailed);
  EXPECT_FALSE(Journal::Pending());
  Restart();
  EXPECT_EQ(LaunchManager()->strVersion, "1.1.0");
  EXPECT_EQ(ReadInstalled("models/cars"), ServedBundle("models/cars"));
  EXPECT_EQ(ReadInstalled("ResourcesManifest.cfg"), ServedBundle("ResourcesManifest.cfg"));
  ExpectError("[Updater] - WriteException\nWriteException, ResourcesManifest.cfg, Input/output error");
  ExpectError("[Updater] - DownloadMainConfigFileFailed");
}

TEST_F(Updater, ADownloadCutAfter40000BytesResumesWithARangeOnTheNextStart) {
  server->SetFault("v2/AssetBundle/models/trucks.7z", {.cutAfter = 40000, .times = 1});
  Update();
  ASSERT_EQ(updater->ErrorCode, emErrorCode::DownloadFailed);
  EXPECT_EQ(engine::files::Size(Scratch() / "models/trucks.7z.download"), 40000 + 32);
  Update();
  EXPECT_EQ(updater->CurrentState, State::Completed);
  const auto requests = server->RequestsFor("v2/AssetBundle/models/trucks.7z");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].Header("range"), "bytes=40000-");
  const auto md5 = engine::bundle::Md5File(Installed() / "models/trucks");
  ASSERT_TRUE(md5);
  EXPECT_EQ(*md5, AssetBundleManager::Instance()->MainManifest->GetAssetBundleHash("models/trucks"));
  EXPECT_EQ(ReadInstalled("models/trucks"), ServedBundle("models/trucks"));
  ExpectError("DownloadFailed");
  ExpectWarning("HttpAsyDownload - \"models/trucks.7z\" download failed!");
}

// What a run aborted after a bundle's last byte, but before its reply ended, leaves behind.
TEST_F(Updater, ABundleWhoseWholeDataAnEarlierRunKeptIsTakenFromItsTemporaryFile) {
  struct stat st {};
  ASSERT_EQ(::stat((served.path() / "v2/AssetBundle/models/cars").c_str(), &st), 0);
  const std::string trailer =
      Tovu::DownloadContent::FormatTrailer(Tovu::DownloadContent::TicksFromUnixSeconds(st.st_mtime));
  const std::string kept = ServedBundle("models/cars") + trailer;
  engine::files::WriteBytesAtomic(Scratch() / "models/cars.download", kept.data(), kept.size());
  Update();
  EXPECT_EQ(updater->CurrentState, State::Completed) << Tovu::Bundle::ErrorCodeName(updater->ErrorCode);
  EXPECT_EQ(ReadInstalled("models/cars"), ServedBundle("models/cars"));
  const auto requests = server->RequestsFor("v2/AssetBundle/models/cars");
  ASSERT_EQ(requests.size(), 2u) << "304, then a range past the end";
  EXPECT_EQ(requests[1].Header("range"), "bytes=" + std::to_string(kept.size() - trailer.size()) + "-");
}

TEST_F(Updater, ACancelledRunRemembersItsCompleteBundlesAndTheNextRunSkipsThem) {
  server->SetFault("v2/AssetBundle/models/trucks.7z", {.stallAfter = 1000});
  const auto before = InstalledSet();
  ASSERT_TRUE(updater->StartUpdate(server->Url("v2/")));
  // models/cars is complete: one delete and one download of three steps are done.
  ASSERT_TRUE(FramesUntil([&] { return updater->CurrentProgress > 0.6f; }));
  EXPECT_TRUE(engine::files::IsFile(Scratch() / "models/cars"));
  const float progress = updater->CurrentProgress;
  updater->CancelUpdate();
  EXPECT_TRUE(updater->IsDone);
  EXPECT_EQ(updater->CurrentState, State::Cancel);
  EXPECT_EQ(updater->CurrentProgress, progress) << "a cancelled run keeps its progress";
  EXPECT_EQ(InstalledSet(), before);
  Tovu::Bundle::DownloadCache cache;
  ASSERT_TRUE(cache.Load((Scratch() / "DownloadCache.cfg").string()));
  ASSERT_EQ(cache.Data.AssetBundles.size(), 1u);
  EXPECT_EQ(cache.GetHash("models/cars"), engine::bundle::Md5(ServedBundle("models/cars")).ToString());
  EXPECT_TRUE(Logged(engine::log::Level::Info, "0 - Cache Add:models/cars"));

  server->ClearFaults();
  server->ClearRequests();
  Update();
  EXPECT_EQ(updater->CurrentState, State::Completed);
  EXPECT_TRUE(server->RequestsFor("v2/AssetBundle/models/cars").empty()) << "taken from the download cache";
  EXPECT_EQ(ReadInstalled("models/cars"), ServedBundle("models/cars"));
}

TEST_F(Updater, ACacheEntryWhoseFileIsMissingIsDownloadedAgain) {
  Tovu::Bundle::DownloadCache cache;
  cache.Data.AssetBundles["models/cars"] = {"models/cars", engine::bundle::Md5(ServedBundle("models/cars")).ToString()};
  ASSERT_TRUE(cache.Save((Scratch() / "DownloadCache.cfg").string()));
  Update();
  EXPECT_EQ(updater->CurrentState, State::Completed);
  EXPECT_EQ(server->RequestsFor("v2/AssetBundle/models/cars").size(), 1u);
}

TEST_F(Updater, CancellingWhileTheConfigurationDownloadsWritesNoCache) {
  server->SetFault("v2/AssetBundle/ResourcesManifest.cfg", {.stallAfter = 10});
  ASSERT_TRUE(updater->StartUpdate(server->Url("v2/")));
  ASSERT_TRUE(FramesUntil([&] {
    return updater->CurrentState == State::DownloadMainConfig &&
           !server->RequestsFor("v2/AssetBundle/ResourcesManifest.cfg").empty();
  }));
  updater->CancelUpdate();
  EXPECT_EQ(updater->CurrentState, State::Cancel);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(engine::files::Exists(Scratch() / "DownloadCache.cfg"));
}

TEST_F(Updater, DestroyingTheComponentAbortsTheRun) {
  server->SetFault("v2/AssetBundle/models/trucks.7z", {.stallAfter = 1000});
  ASSERT_TRUE(updater->StartUpdate(server->Url("v2/")));
  ASSERT_TRUE(FramesUntil([&] { return updater->CurrentState == State::UpdateAssetBundle; }));
  auto ends = std::make_shared<std::vector<State>>();
  updater->OnDone.Add([ends](Tovu::Bundle::Updater& u) { ends->push_back(u.CurrentState); });
  engine::Destroy(&updater->entity());
  Frame();
  EXPECT_EQ(*ends, std::vector<State>{State::Abort});
}

}  // namespace
