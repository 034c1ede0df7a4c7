// hollowmere: boots the game headless, runs it for a number of game seconds and
// prints a summary.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "bot.h"
#include "runner.h"

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  runner::Options options;
  bool help = false;
  if (auto err = runner::ParseArgs(argc, argv, options, help)) {
    std::cerr << "hollowmere: " << *err << "\n" << runner::Usage();
    return 2;
  }
  if (help) {
    std::cout << runner::Usage();
    return 0;
  }
  if (options.dataDir.empty()) options.dataDir = HM_PACKAGED_DATA;
  if (options.saveDir.empty()) options.saveDir = runner::DefaultSaveDir();
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    std::cerr << "hollowmere: no packaged data folder at " << options.dataDir << "\n";
    return 1;
  }

  engine::EngineOptions eo;
  eo.dataPath = options.dataDir;
  eo.persistentPath = options.saveDir;
  eo.seed = options.seed;
  engine::Engine::Start(eo);
  if (!std::filesystem::is_directory(options.saveDir, ec)) {
    std::cerr << "hollowmere: can not create the save folder " << options.saveDir << "\n";
    engine::Engine::Shutdown();
    return 1;
  }
  engine::app::SetNetworkReachability(options.network ? engine::app::Reachability::ViaLocalArea
                                                      : engine::app::Reachability::NotReachable);
  runner::PrepareGame(options);
  if (!engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single)) {
    std::cerr << "hollowmere: the boot scene could not be loaded from " << options.dataDir << "\n";
    engine::Engine::Shutdown();
    return 1;
  }

  constexpr int kFps = 60;
  const int64_t frames = static_cast<int64_t>(std::llround(options.seconds * kFps));
  const float dt = 1.0f / kFps;
  const auto start = std::chrono::steady_clock::now();
  auto lastReport = start;
  std::unique_ptr<runner::PlayerBot> bot = options.bot ? std::make_unique<runner::PlayerBot>() : nullptr;
  std::optional<double> bootSeconds;
  std::vector<runner::RestaurantFrames> frameTimes;  // meanMicros holds the sum until the end
  size_t current = 0;                                 // of frameTimes, when not empty
  for (int64_t i = 0; i < frames && !engine::app::IsQuitting(); ++i) {
    const auto frameStart = std::chrono::steady_clock::now();
    engine::Engine::Step(dt);
    if (bot) bot->Tick();
    if (const std::string* restaurant = runner::BuiltRestaurant()) {
      const double micros =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frameStart).count();
      if (frameTimes.empty() || frameTimes[current].restaurant != *restaurant) {
        auto seen = std::find_if(frameTimes.begin(), frameTimes.end(),
                                 [&](const runner::RestaurantFrames& f) { return f.restaurant == *restaurant; });
        current = static_cast<size_t>(seen - frameTimes.begin());
        if (seen == frameTimes.end()) frameTimes.push_back({*restaurant});
      }
      ++frameTimes[current].frames;
      frameTimes[current].meanMicros += micros;
    }
    if (!bootSeconds && runner::FirstScreensShown())
      bootSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    if ((i & 1023) == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastReport > std::chrono::seconds(5)) {
        lastReport = now;
        std::fprintf(stderr, "hollowmere: %lld of %lld frames (%.0f game seconds)\n", static_cast<long long>(i),
                     static_cast<long long>(frames), engine::time::NowPrecise());
      }
    }
  }
  const auto end = std::chrono::steady_clock::now();
  engine::app::Quit();

  runner::Summary s;
  s.bootSeconds = bootSeconds;
  s.frames = engine::time::FrameCount();
  s.gameSeconds = engine::time::NowPrecise();
  s.wallSeconds = std::chrono::duration<double>(end - start).count();
  s.framesPerWallSecond = s.wallSeconds > 0 ? s.frames / s.wallSeconds : 0;
  runner::FillGameSummary(s);
  for (auto& f : frameTimes) f.meanMicros /= static_cast<double>(f.frames);
  s.frameTimes = std::move(frameTimes);
  if (bot) s.bot = bot->report();
  engine::Engine::Shutdown();
  s.infoLines = engine::log::Count(engine::log::Level::Info);
  s.warningLines = engine::log::Count(engine::log::Level::Warning);
  s.errorLines = engine::log::Count(engine::log::Level::Error);
  std::cout << (options.json ? runner::FormatJson(s) + "\n" : runner::FormatText(s));
  return 0;
}
