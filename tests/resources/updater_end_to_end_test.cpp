// The whole update road with the shipped content: bundletool builds a version 1.1.0 of
// data/bundles for the server, and the game's packaged 1.0.0 is updated to it, in this
// process and in updatecheck processes killed at random points.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "download/download_fixture.h"
#include "platform/engine/engine.h"
#include "resources/asset_bundle_manager.h"
#include "resources/updater.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Tovu::Bundle::AssetBundleManager;
using Tovu::Bundle::Updater;
using Clock = std::chrono::steady_clock;

// Runs a program to its end, or kills it after `killAfter`; the exit status, -1 when killed.
int RunProcess(const std::vector<std::string>& args, std::optional<Clock::duration> killAfter = std::nullopt) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -2;
  int status = 0;
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);  // the random point of the trial
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

void Write(const fs::path& p, const std::string& text) { engine::files::WriteTextAtomic(p, text); }

class UpdaterEndToEnd : public test::EngineTest {
 protected:
  // Version 1.1.0 of the shipped sources: models/cars gains a car and is served
  // compressed, and a new bundle of about 60 KB arrives.
  static void SetUpTestSuite() {
    source = new test::TempDir;
    served = new test::TempDir;
    const fs::path src = source->path() / "bundles";
    fs::copy(test::SourcePath() / "data/bundles", src, fs::copy_options::recursive);
    std::string set;
    engine::files::ReadText(src / "set.json", set);
    set.replace(set.find("\"1.0.0\""), 7, "\"1.1.0\"");
    Write(src / "set.json", set);
    Write(src / "models/cars/bundle.json", R"({"IsNative": true, "IsCompress": true})");
    Write(src / "models/cars/car04.template.json", R"({"name": "Car04"})");
    Write(src / "extras/notes/bundle.json", R"({"IsNative": true})");
    Write(src / "extras/notes/notes.txt", test::Pattern(60000));
    ASSERT_EQ(
        RunProcess({HM_BUNDLETOOL, "build", "--server", src.string(), (served->path() / "v2/AssetBundle").string()}),
        0);
  }
  static void TearDownTestSuite() {
    delete source;
    delete served;
  }

  // Boots an engine on `saveDir` and waits for the bundle manager's start-up.
  AssetBundleManager* Boot(const fs::path& saveDir) {
    engine::Engine::Shutdown();
    engine::EngineOptions o;
    o.dataPath = test::PackagedDataPath();
    o.persistentPath = saveDir;
    engine::Engine::Start(o);
    AssetBundleManager* m = AssetBundleManager::Instance();
    for (int i = 0; i < 2000 && !m->IsReady; ++i) Frame();
    EXPECT_TRUE(m->IsReady);
    return m;
  }
  // Every native bundle of the installed set opens and every asset it lists loads.
  void ExpectLoads(AssetBundleManager* m) {
    ASSERT_FALSE(m->IsFailed()) << Tovu::Bundle::ErrorCodeName(m->ErrorCode);
    ASSERT_TRUE(m->ResManifest);
    for (const auto& [name, e] : m->ResManifest->Data.AssetBundles) {
      if (!e.IsNative) continue;
      EXPECT_TRUE(m->LoadAssetBundle(name)) << name;
      for (const auto& asset : e.Assets) EXPECT_TRUE(m->LoadAnyAsset(asset)) << name << ": " << asset;
    }
  }

  static test::TempDir* source;
  static test::TempDir* served;
};

test::TempDir* UpdaterEndToEnd::source = nullptr;
test::TempDir* UpdaterEndToEnd::served = nullptr;

TEST_F(UpdaterEndToEnd, TheShippedOneZeroZeroUpdatesToAServedOneOneZero) {
  test::UpdateServer server(served->path());
  AssetBundleManager* m = Boot(persistentPath());
  ASSERT_EQ(m->strVersion, "1.0.0");
  Updater* u = engine::Entity::Create("Updates")->AddComponent<Updater>();
  ASSERT_TRUE(u->StartUpdate(server.Url("v2/")));
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (!u->IsDone && Clock::now() < end) Frame();
  EXPECT_EQ(u->CurrentState, Updater::emState::Completed) << Tovu::Bundle::ErrorCodeName(u->ErrorCode);
  EXPECT_EQ(u->CurrentProgress, 1.0f);
  EXPECT_EQ(m->strVersion, "1.1.0");
  EXPECT_TRUE(m->LoadAsset<engine::bundle::TemplateAsset>("car04"));
  EXPECT_TRUE(m->LoadAsset<engine::bundle::TextAsset>("notes"));
  EXPECT_EQ(server.RequestsFor("v2/AssetBundle/models/cars.7z").size(), 1u);
  EXPECT_TRUE(server.RequestsFor("v2/AssetBundle/models/cars").empty());
  ExpectLoads(m);
}

// 20 updatecheck processes, each killed at a random point of its update: every one leaves
// an installed set that starts and loads, either the old version or the new one.
TEST_F(UpdaterEndToEnd, AKilledUpdateAlwaysLeavesAnInstalledSetThatLoads) {
  test::UpdateServer server(served->path());
  server.SetThrottle(1024, std::chrono::milliseconds(1));
  test::TempDir work;
  const fs::path installed = work.path() / "installed";
  Boot(installed);
  engine::Engine::Shutdown();

  auto trialDir = [&](int i) {
    const fs::path dir = work.path() / ("trial" + std::to_string(i));
    fs::copy(installed, dir, fs::copy_options::recursive);
    return dir;
  };
  auto updatecheck = [&](const fs::path& dir) {
    return std::vector<std::string>{HM_UPDATECHECK, server.Url("v2/"), "--save-dir", dir.string()};
  };
  // A whole run first, to learn when the update starts (its first request) and ends.
  const auto t0 = Clock::now();
  ASSERT_EQ(RunProcess(updatecheck(trialDir(0))), 0);
  const auto total = Clock::now() - t0;
  const auto start = server.Requests().front().time - t0;

  std::mt19937 random(20);
  std::uniform_real_distribution<double> at(0.0, 1.1);
  int oldSets = 0, newSets = 0, finished = 0;
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE("trial " + std::to_string(i));
    const fs::path dir = trialDir(i);
    const auto kill = start + std::chrono::duration_cast<Clock::duration>((total - start) * at(random));
    if (RunProcess(updatecheck(dir), kill) >= 0) ++finished;
    AssetBundleManager* m = Boot(dir);
    ExpectLoads(m);
    (m->strVersion == "1.1.0" ? newSets : oldSets) += 1;
    EXPECT_TRUE(m->strVersion == "1.0.0" || m->strVersion == "1.1.0") << m->strVersion;
  }
  engine::Engine::Shutdown();
  std::printf("killed updates: %d left 1.0.0, %d left 1.1.0, %d ended before the kill\n", oldSets, newSets, finished);
  RecordProperty("old_sets", oldSets);
  RecordProperty("new_sets", newSets);
  // The last killed set still updates to the end.
  EXPECT_EQ(RunProcess(updatecheck(work.path() / "trial20")), 0);
  Boot(work.path() / "trial20");
  EXPECT_EQ(AssetBundleManager::Instance()->strVersion, "1.1.0");
}

}  // namespace
