// updatecheck: runs the remote content updater once against a server and prints how it
// ended, so the whole road (start-up install, URL check, downloads, moving the new set
// in, relaunch) can be tried by hand.
//
//   updatecheck URL [--save-dir DIR] [--data DIR]
//
// URL is the update base (the folder holding "AssetBundle/"). The persistent folder is the
// game's own unless --save-dir names another; the packaged data folder is the one the
// build laid out unless --data names another. Prints the end state, the error code, the
// installed version and the final progress; exits 0 when the update completed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "resources/asset_bundle_manager.h"
#include "resources/updater.h"
#include "services/platform_path.h"

namespace {

using Tovu::Bundle::AssetBundleManager;
using Tovu::Bundle::Updater;
using Clock = std::chrono::steady_clock;

constexpr auto kLimit = std::chrono::minutes(10);
constexpr float kFrame = 1.0f / 60.0f;

int Usage() {
  std::cerr << "usage: updatecheck URL [--save-dir DIR] [--data DIR]\n";
  return 2;
}

// Steps frames until `done` holds; false after the wall-clock limit.
template <class Pred>
bool StepUntil(Pred done) {
  const auto end = Clock::now() + kLimit;
  while (!done()) {
    if (Clock::now() > end) return false;
    engine::Engine::Step(kFrame);
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string url;
  std::filesystem::path saveDir, dataDir = HM_PACKAGED_DATA;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--save-dir" || arg == "--data") && i + 1 < argc) {
      (arg == "--save-dir" ? saveDir : dataDir) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (url.empty() && arg.rfind("--", 0) != 0) {
      url = arg;
    } else {
      return Usage();
    }
  }
  if (url.empty()) return Usage();
  if (saveDir.empty()) saveDir = Tovu::PlatformPath::DefaultPersistentDataPath();

  engine::EngineOptions options;
  options.dataPath = dataDir;
  options.persistentPath = saveDir;
  engine::Engine::Start(options);
  engine::app::SetNetworkReachability(engine::app::Reachability::ViaLocalArea);

  AssetBundleManager* manager = AssetBundleManager::Instance();
  if (!StepUntil([&] { return manager->IsReady; }) || manager->IsFailed()) {
    std::cerr << "updatecheck: the installed bundle set did not start ("
              << Tovu::Bundle::ErrorCodeName(manager->ErrorCode) << ")\n";
    engine::Engine::Shutdown();
    return 1;
  }
  std::cout << "installed version: " << manager->strVersion << "\n" << std::flush;

  Updater* updater = engine::Entity::Create("Updater")->AddComponent<Updater>();
  if (!updater->StartUpdate(url)) {
    std::cerr << "updatecheck: the updater refused to start\n";
    engine::Engine::Shutdown();
    return 1;
  }
  const bool ended = StepUntil([&] { return updater->IsDone; });
  if (!ended) updater->AbortUpdate();
  const Updater::emState state = updater->CurrentState;
  std::cout << "state: " << Updater::StateName(state) << "\n"
            << "error: " << Tovu::Bundle::ErrorCodeName(updater->ErrorCode) << " ("
            << static_cast<int>(updater->ErrorCode) << ")\n"
            << "version: " << (manager->IsReady ? manager->strVersion : std::string("(launching)")) << "\n"
            << "progress: " << updater->CurrentProgress << "\n";
  engine::Engine::Shutdown();
  return state == Updater::emState::Completed ? 0 : 1;
}
