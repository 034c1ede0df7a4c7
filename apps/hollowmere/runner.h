#pragma once
// The headless runner's options and summary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bot.h"

namespace runner {

struct Options {
  std::filesystem::path dataDir;
  std::filesystem::path saveDir;
  double seconds = 60;
  uint64_t seed = 1;
  bool network = true;
  bool bot = false;
  bool json = false;
};

// The loop's wall time per frame (the engine's step and the bot's look) while one
// restaurant was built.
struct RestaurantFrames {
  std::string restaurant;
  int64_t frames = 0;
  double meanMicros = 0;
};

struct Summary {
  double gameSeconds = 0;
  int64_t frames = 0;
  double wallSeconds = 0;
  double framesPerWallSecond = 0;
  // Filled by the game when it is running.
  std::optional<double> money;
  std::optional<int> diamonds;
  std::optional<int> prestige;
  std::optional<std::string> restaurant;
  std::optional<int64_t> sales;
  std::vector<std::string> screens;     // bottom first
  std::optional<int> updaterPage;       // "c1" of the updater screen while it is on the stack
  std::optional<std::string> guide;     // the guide that runs ("FIRST"...), if any
  std::optional<double> bootSeconds;    // wall time from the start to the first frame after the first screens
  uint64_t infoLines = 0, warningLines = 0, errorLines = 0;
  std::optional<BotReport> bot;         // with --bot: what the player bot did
  std::vector<RestaurantFrames> frameTimes;  // in the order the restaurants were reached
};

// Parses the command line; an error text on bad arguments.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& out, bool& help);
std::string Usage();
std::filesystem::path DefaultSaveDir();
std::string FormatText(const Summary& s);
std::string FormatJson(const Summary& s);

// The game's part of the runner: set up before the boot scene, fill the summary after quit.
void PrepareGame(const Options& options);
// A whole frame has run since the scene flow opened its first screens.
bool FirstScreensShown();
// The restaurant the scene flow has built, or none (valid until the next frame).
const std::string* BuiltRestaurant();
void FillGameSummary(Summary& s);

}  // namespace runner
