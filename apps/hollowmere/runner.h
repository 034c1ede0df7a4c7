#pragma once
// The headless runner's options and summary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bot.h"
#include "platform/engine/log.h"

namespace runner {

struct Options {
  std::filesystem::path dataDir;
  std::filesystem::path saveDir;
  double seconds = 60;
  uint64_t seed = 1;
  bool network = true;
  bool bot = false;
  bool json = false;
  bool version = false;
  engine::log::Level logLevel = engine::log::Level::Warning;  // the game's lines on stderr from this level up
};

// The runner's exit codes.
enum ExitCode : int {
  kExitPlayed = 0,        // a playable restaurant was reached and every save attempted was written
  kExitFailed = 1,        // the runner itself could not start (no boot scene in the data folder)
  kExitBadArguments = 2,  // bad arguments; nothing ran
  kExitNeverStarted = 3,  // the game never left the updater screen
  kExitSaveFailed = 4,    // a save failed
};

// The loop's wall time per frame (the engine's step and the bot's look) while one
// restaurant was built.
struct RestaurantFrames {
  std::string restaurant;
  int64_t frames = 0;
  double meanMicros = 0;
};

struct Summary {
  uint64_t seed = 0;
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
  size_t failedSaves = 0;               // saves of the run that were not written
  std::optional<std::string> stoppedBy; // the signal that ended the run early ("SIGTERM")
  int exitCode = kExitPlayed;
};

// The exit code of a finished run: whether it reached a restaurant and saved all it tried.
int ExitCodeOf(const Summary& s);
const char* ExitCodeMeaning(int code);

// Parses the command line; an error text on bad arguments.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& out, bool& help);
std::string Usage();
// "0.1.0" and "brackenfold0.1.0.json": the game's version and its save file's name.
std::string VersionText();
// A folder for --save-dir: an error text when it is a file, or a file lies in its way.
std::optional<std::string> CheckSaveDir(const std::filesystem::path& dir);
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
// "R1, money 1.23K, sales 45": where the game is, for the progress line.
std::string ProgressText();

}  // namespace runner
