// hollowmere: boots the game headless, runs it for a number of game seconds and
// prints a summary.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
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

namespace {

// The first SIGINT or SIGTERM is noted for the frame loop, which ends the run as the
// game's quit does; a second one ends the process at once.
volatile std::sig_atomic_t g_signal = 0;

// Any second signal counts, so SIGINT followed by SIGTERM ends the process too. The default action
// is put back first, because raising the signal with this handler installed would only call it
// again. The raised signal is blocked while the handler runs and takes effect once it returns.
extern "C" void OnSignal(int sig) {
  if (g_signal != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_signal = sig;
}

void CatchSignals() {
  struct sigaction action {};
  // With no flags set, the handler stays installed after the first signal, which the second one
  // relies on.
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
}

const char* SignalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

// "0:12:30 game time, R1, money 1.23K, sales 45" on stderr.
void PrintProgress() {
  // The fraction is dropped: 750.9 seconds become 750, printed as 0:12:30.
  const auto seconds = static_cast<long long>(engine::time::NowPrecise());
  std::fprintf(stderr, "hollowmere: %lld:%02lld:%02lld game time, %s\n", seconds / 3600, seconds / 60 % 60,
               seconds % 60, runner::ProgressText().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  runner::Options options;
  bool help = false;
  if (auto err = runner::ParseArgs(argc, argv, options, help)) {
    std::cerr << "hollowmere: " << *err << "\n" << runner::Usage();
    return runner::kExitBadArguments;
  }
  if (help) {
    std::cout << runner::Usage();
    return runner::kExitPlayed;
  }
  if (options.version) {
    std::cout << runner::VersionText();
    return runner::kExitPlayed;
  }
  // An empty path means the option was not given, since ParseArgs refuses empty folder names.
  if (options.dataDir.empty()) options.dataDir = HM_PACKAGED_DATA;
  if (options.saveDir.empty()) options.saveDir = runner::DefaultSaveDir();
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    std::cerr << "hollowmere: no packaged data folder at " << options.dataDir << "\n";
    return runner::kExitBadArguments;
  }
  // Checked before the engine starts, so a path that runs through a plain file ends as a bad
  // argument and nothing has been written.
  if (auto err = runner::CheckSaveDir(options.saveDir)) {
    std::cerr << "hollowmere: " << *err << "\n";
    return runner::kExitBadArguments;
  }
  engine::log::SetStderrLevel(options.logLevel);
  // Caught before the engine starts: a signal during boot is kept in g_signal, the loop below then
  // runs no frame, and the run still quits and prints its summary.
  CatchSignals();

  engine::EngineOptions eo;
  eo.dataPath = options.dataDir;
  eo.persistentPath = options.saveDir;
  eo.seed = options.seed;
  engine::Engine::Start(eo);
  // Looked at again after the start, as CheckSaveDir lets a folder pass that does not exist yet.
  if (!std::filesystem::is_directory(options.saveDir, ec)) {
    std::cerr << "hollowmere: can not create the save folder " << options.saveDir << "\n";
    engine::Engine::Shutdown();
    return runner::kExitSaveFailed;
  }
  engine::app::SetNetworkReachability(options.network ? engine::app::Reachability::ViaLocalArea
                                                      : engine::app::Reachability::NotReachable);
  runner::PrepareGame(options);
  if (!engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single)) {
    std::cerr << "hollowmere: the boot scene could not be loaded from " << options.dataDir << "\n";
    engine::Engine::Shutdown();
    return runner::kExitFailed;
  }

  constexpr int kFps = 60;
  // Rounded to whole frames and never none: 2.5 seconds give 150 frames, while 0.001 seconds round
  // to 0 and are raised to 1.
  const int64_t frames = std::max<int64_t>(1, static_cast<int64_t>(std::llround(options.seconds * kFps)));
  const float dt = 1.0f / kFps;
  // A progress line once a wall second for a person watching, every ten for a log.
  const auto progressEvery = std::chrono::seconds(isatty(STDERR_FILENO) ? 1 : 10);
  const auto start = std::chrono::steady_clock::now();
  auto lastProgress = start;
  std::unique_ptr<runner::PlayerBot> bot = options.bot ? std::make_unique<runner::PlayerBot>() : nullptr;
  std::optional<double> bootSeconds;
  std::vector<runner::RestaurantFrames> frameTimes;  // meanMicros holds the sum until the end
  size_t current = 0;                                 // of frameTimes, when not empty
  for (int64_t i = 0; i < frames && !engine::app::IsQuitting() && g_signal == 0; ++i) {
    const auto frameStart = std::chrono::steady_clock::now();
    engine::Engine::Step(dt);
    if (bot) bot->Tick();
    // The time covers the engine's step and the bot's tick. Frames before a restaurant is built
    // are left out, so loading does not weigh on the means.
    if (const std::string* restaurant = runner::BuiltRestaurant()) {
      const double micros =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frameStart).count();
      if (frameTimes.empty() || frameTimes[current].restaurant != *restaurant) {
        auto seen = std::find_if(frameTimes.begin(), frameTimes.end(),
                                 [&](const runner::RestaurantFrames& f) { return f.restaurant == *restaurant; });
        // For a restaurant not met before this is the list's old size, which is the index its
        // entry gets from the push_back below. Going R1, R2, R1 finds index 0 again, so a
        // restaurant keeps one entry however often the game returns to it.
        current = static_cast<size_t>(seen - frameTimes.begin());
        if (seen == frameTimes.end()) frameTimes.push_back({*restaurant});
      }
      ++frameTimes[current].frames;
      frameTimes[current].meanMicros += micros;
    }
    // Counted from the launch of main, so argument checks and the engine's start are included; set
    // once.
    if (!bootSeconds && runner::FirstScreensShown())
      bootSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    // The wall clock is compared only every 64th frame, so a progress line can come a little later
    // than its interval.
    if ((i & 63) == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastProgress >= progressEvery) {
        lastProgress = now;
        PrintProgress();
      }
    }
  }
  const auto end = std::chrono::steady_clock::now();
  // Read once: a first signal that arrives after this no longer changes what the summary says
  // about the stop.
  const int stoppedBy = g_signal;
  if (stoppedBy != 0) std::fprintf(stderr, "hollowmere: %s: saving and stopping\n", SignalName(stoppedBy));
  // Quits before the summary is filled, so that a failure of the quit's save is among the failed
  // saves and reaches the exit code.
  engine::app::Quit();
  PrintProgress();

  runner::Summary s;
  s.seed = options.seed;
  s.bootSeconds = bootSeconds;
  s.frames = engine::time::FrameCount();
  s.gameSeconds = engine::time::NowPrecise();
  s.wallSeconds = std::chrono::duration<double>(end - start).count();
  s.framesPerWallSecond = s.wallSeconds > 0 ? s.frames / s.wallSeconds : 0;
  if (stoppedBy != 0) s.stoppedBy = SignalName(stoppedBy);
  runner::FillGameSummary(s);
  // An entry is created in the same pass that counts its first frame, so the divisor is at least
  // 1.
  for (auto& f : frameTimes) f.meanMicros /= static_cast<double>(f.frames);
  s.frameTimes = std::move(frameTimes);
  if (bot) s.bot = bot->report();
  // The bot's destructor takes its handlers off the event bus, so it goes while the engine is
  // still up. Its report was copied just before.
  bot.reset();
  engine::Engine::Shutdown();
  // Counted after the shutdown, so lines logged by it are included.
  s.infoLines = engine::log::Count(engine::log::Level::Info);
  s.warningLines = engine::log::Count(engine::log::Level::Warning);
  s.errorLines = engine::log::Count(engine::log::Level::Error);
  // Needs the restaurant and the failed saves, which FillGameSummary has set by now.
  s.exitCode = runner::ExitCodeOf(s);
  std::cout << (options.json ? runner::FormatJson(s) + "\n" : runner::FormatText(s));
  return s.exitCode;
}
