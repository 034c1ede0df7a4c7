/*
 * Holds the parts of the runner around the game itself: it reads the command line, checks the save
 * folder, picks the exit code and writes the summary as text or JSON. ParseArgs fills the Options
 * that main acts on, and after the run main passes a filled Summary to ExitCodeOf, stores the
 * result in it and hands it to one of the two formatters. The formatters share MilestoneNames and
 * kBefore, so both name the same milestones in the same order. Nothing here changes the game's
 * state.
 */
#include "runner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "services/platform_path.h"

namespace runner {

// The limits, defaults and exit codes are plain text here, so a change to them in ParseArgs, main
// or ExitCodeOf has to be repeated in this text.
std::string Usage() {
  return "usage: hollowmere [--data DIR] [--save-dir DIR] [--seconds N] [--seed N] [--no-network] [--bot] [--json]\n"
         "                  [--log-level error|warning|info] [--version] [--help]\n"
         "  --data DIR        packaged data folder (default: the one the build laid out)\n"
         "  --save-dir DIR    persistent data folder (default: $XDG_DATA_HOME/hollowmere or ~/.local/share/hollowmere)\n"
         "  --seconds N       game seconds to run, above 0 and at most 10000000, at 60 frames each (default 60)\n"
         "  --seed N          seed of the random source, 0 to 18446744073709551615 (default 1)\n"
         "  --no-network      report no network reachability\n"
         "  --bot             let a player bot play: follow the guide, upgrade, claim, unlock\n"
         "  --json            print the summary as one JSON object\n"
         "  --log-level L     the game's log lines on standard error from level L up (default warning)\n"
         "  --version         print the game's version and its save file's name\n"
         "SIGINT or SIGTERM ends the run as the game's quit does (the quit's save, then the summary);\n"
         "a second one ends it at once.\n"
         "exit codes:\n"
         "  0  a playable restaurant was reached and every save the game attempted was written\n"
         "  1  the runner could not start the game (no boot scene in the data folder)\n"
         "  2  bad arguments\n"
         "  3  the game never left the updater screen\n"
         "  4  a save failed\n";
}

std::filesystem::path DefaultSaveDir() { return Tovu::PlatformPath::DefaultPersistentDataPath(); }

// The version comes from a default-made EngineOptions, so it can be printed without starting the
// engine.
std::string VersionText() {
  const std::string version = engine::EngineOptions{}.version;
  return "hollowmere " + version + "\nsave file: brackenfold" + version + ".json\n";
}

// Gives an error text, or none when the folder exists or could be created. For /a/b/c with only /a
// present, c and b are passed over and the folder /a ends the walk. Were /a/b a plain file, the
// message would name it as the part in the way.
std::optional<std::string> CheckSaveDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // The nearest part of the path that exists must be a folder.
  for (std::filesystem::path p = dir; !p.empty(); p = p.parent_path()) {
    const auto kind = std::filesystem::status(p, ec).type();
    if (kind == std::filesystem::file_type::not_found) {
      // The root is its own parent, so without this stop the walk would never end there.
      if (p == p.parent_path()) break;
      continue;
    }
    if (kind == std::filesystem::file_type::directory) break;
    if (p == dir) return "--save-dir " + dir.string() + " is a file, not a folder";
    return "--save-dir " + dir.string() + ": " + p.string() + " is a file, not a folder";
  }
  return std::nullopt;
}

namespace {
// A finite number, the whole text.
bool ParseNumber(const char* s, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s, &end);
  // Each test refuses something else: text with no number at the start, a rest as in "12x", a
  // value out of range as "1e400", and the words "inf" and "nan", which strtod accepts.
  return end != s && *end == '\0' && errno == 0 && std::isfinite(out);
}

// A whole number of 64 bits, digits only, read exactly.
bool ParseWhole(const char* s, uint64_t& out) {
  // strtoull would skip leading spaces and take a sign, turning "-1" into 18446744073709551615, so
  // anything but digits is refused first. Empty text needs its own test because it would pass the
  // digit count as 0 of 0.
  if (!*s || std::strspn(s, "0123456789") != std::strlen(s)) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(s, &end, 10);
  // 18446744073709551616 is one too many: strtoull then sets errno.
  return errno == 0 && *end == '\0';
}
}  // namespace

// Gives the first error found, or none. On an error `out` may be partly filled, so the caller must
// not go on with it. An option given twice keeps its last value. --help does not end the walk, so
// a bad argument after it is still reported.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& out, bool& help) {
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = nullptr;
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it as an option. It is taken whatever it looks like: in "--seconds --json" the value is
    // "--json", which ParseNumber then refuses.
    auto value = [&]() {
      v = i + 1 < argc ? argv[++i] : nullptr;
      return v != nullptr;
    };
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--data") {
      // value() has to come first, as it sets `v`. An empty name is refused because main reads an
      // empty path as "use the default".
      if (!value() || !*v) return "--data needs a folder";
      out.dataDir = v;
    } else if (a == "--save-dir") {
      if (!value() || !*v) return "--save-dir needs a folder";
      out.saveDir = v;
    } else if (a == "--seconds") {
      double d;
      // The upper limit also keeps the frame count main derives from it small: 10000000 seconds
      // are 600000000 frames.
      if (!value() || !ParseNumber(v, d) || d <= 0 || d > 1e7)
        return "--seconds needs a number of game seconds above 0, at most 10000000";
      out.seconds = d;
    } else if (a == "--seed") {
      if (!value() || !ParseWhole(v, out.seed)) return "--seed needs a whole number from 0 to 18446744073709551615";
    } else if (a == "--log-level") {
      if (!value()) return "--log-level needs error, warning or info";
      const std::string level = v;
      if (level == "error") out.logLevel = engine::log::Level::Error;
      else if (level == "warning") out.logLevel = engine::log::Level::Warning;
      else if (level == "info") out.logLevel = engine::log::Level::Info;
      else return "--log-level needs error, warning or info, not " + engine::log::Shorten(level);
    } else if (a == "--no-network") {
      out.network = false;
    } else if (a == "--bot") {
      out.bot = true;
    } else if (a == "--json") {
      out.json = true;
    } else {
      return "unknown argument: " + engine::log::Shorten(a);
    }
  }
  return std::nullopt;
}

// The order matters: a run that never reached a restaurant gives kExitNeverStarted even when saves
// failed too. The codes for bad arguments and a failed start are not decided here; main returns
// them before there is a summary.
int ExitCodeOf(const Summary& s) {
  if (!s.restaurant) return kExitNeverStarted;
  if (s.failedSaves > 0) return kExitSaveFailed;
  return kExitPlayed;
}

const char* ExitCodeMeaning(int code) {
  switch (code) {
    case kExitPlayed: return "a playable restaurant, every save written";
    case kExitFailed: return "the game could not start";
    case kExitBadArguments: return "bad arguments";
    case kExitNeverStarted: return "the game never left the updater screen";
    case kExitSaveFailed: return "a save failed";
  }
  return "?";
}

namespace {
constexpr const char* kBefore = "before this run";

// Must match the name PlayerBot::Observe builds from the restaurant's place in the chain, or Find
// would not see the milestone and it would show as not reached.
constexpr const char* kSecondRestaurant = "restaurant 2";

// The milestones a summary names: the first guide, the first unlock and the second
// restaurant always, then every other one reached.
std::vector<std::string> MilestoneNames(const BotReport& b) {
  // With "first guide" and "restaurant 3" reached, the result is first guide, first unlock,
  // restaurant 2, restaurant 3. The search keeps a name from being listed twice.
  std::vector<std::string> names{"first guide", "first unlock", kSecondRestaurant};
  for (const auto& m : b.milestones)
    if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
  return names;
}
}  // namespace

// A value the run never got has its line left out here, while FormatJson writes it as null.
std::string FormatText(const Summary& s) {
  std::ostringstream o;
  // Both settings last for the whole stream: floating-point values below get two decimals, and
  // whole numbers are not affected.
  o << std::fixed << std::setprecision(2);
  o << "seed:              " << s.seed << "\n";
  o << "game seconds:      " << s.gameSeconds << "\n";
  o << "frames:            " << s.frames << "\n";
  o << "wall time:         " << s.wallSeconds << " s\n";
  o << "frames per second: " << s.framesPerWallSecond << "\n";
  if (s.money) o << "money:             " << *s.money << "\n";
  if (s.diamonds) o << "diamonds:          " << *s.diamonds << "\n";
  if (s.prestige) o << "prestige:          " << *s.prestige << "\n";
  if (s.restaurant) o << "restaurant:        " << *s.restaurant << "\n";
  if (s.sales) o << "sales:             " << *s.sales << "\n";
  o << "screens:           ";
  // Printed in the order of the game's screen list, so the topmost screen comes last. The line is
  // there even when no screen is open.
  for (size_t i = 0; i < s.screens.size(); ++i) o << (i ? " > " : "") << s.screens[i];
  o << "\n";
  if (s.updaterPage) o << "updater page:      " << *s.updaterPage << "\n";
  if (s.guide) o << "guide:             " << *s.guide << "\n";
  if (s.bootSeconds) o << "boot:              " << *s.bootSeconds << " s\n";
  o << "log lines:         info " << s.infoLines << ", warning " << s.warningLines << ", error " << s.errorLines
    << "\n";
  if (s.bot) {
    const BotReport& b = *s.bot;
    o << "bot:               " << b.guidesFinished << " guides finished, " << b.upgrades << " upgrades, "
      << b.improvements << " improvements, " << b.claims << " claims, " << b.offers << " offers, " << b.unlocks
      << " unlocks, " << b.tips << " tips, " << b.boosts << " boosts, " << b.tripleCollects << " x3 collects, "
      << b.restaurantsReached << " restaurants\n";
    for (const std::string& name : MilestoneNames(b)) {
      // Two spaces and a width of 17 put the values in column 19, in line with the labels above.
      // The width holds for one output only, but the left alignment would last, so it is set back.
      o << "  " << std::left << std::setw(17) << (name + ":") << std::right;
      const Milestone* m = b.Find(name);
      if (!m) o << "not reached\n";
      else if (!m->minutes) o << kBefore << "\n";
      else o << *m->minutes << " min\n";
    }
  }
  if (!s.frameTimes.empty()) {
    o << "mean frame:        ";
    for (size_t i = 0; i < s.frameTimes.size(); ++i)
      o << (i ? ", " : "") << s.frameTimes[i].restaurant << " " << s.frameTimes[i].meanMicros << " us ("
        << s.frameTimes[i].frames << " frames)";
    o << "\n";
  }
  if (s.stoppedBy) o << "stopped by:        " << *s.stoppedBy << "\n";
  o << "failed saves:      " << s.failedSaves << "\n";
  o << "exit code:         " << s.exitCode << " (" << ExitCodeMeaning(s.exitCode) << ")\n";
  return o.str();
}

// Keys come out in the order they are set here, which is what ordered_json is for. Apart from
// "bot", which is there only when a bot played, each top-level key is written in every run.
std::string FormatJson(const Summary& s) {
  nlohmann::ordered_json j;
  j["seed"] = s.seed;
  j["gameSeconds"] = s.gameSeconds;
  j["frames"] = s.frames;
  j["wallSeconds"] = s.wallSeconds;
  j["framesPerWallSecond"] = s.framesPerWallSecond;
  // The value is wrapped so that both sides of the choice can become a JSON value. An empty
  // optional turns into null, which keeps "not known" apart from a real 0.
  j["money"] = s.money ? nlohmann::ordered_json(*s.money) : nullptr;
  j["diamonds"] = s.diamonds ? nlohmann::ordered_json(*s.diamonds) : nullptr;
  j["prestige"] = s.prestige ? nlohmann::ordered_json(*s.prestige) : nullptr;
  j["restaurant"] = s.restaurant ? nlohmann::ordered_json(*s.restaurant) : nullptr;
  j["sales"] = s.sales ? nlohmann::ordered_json(*s.sales) : nullptr;
  j["screens"] = s.screens;
  j["updaterPage"] = s.updaterPage ? nlohmann::ordered_json(*s.updaterPage) : nullptr;
  j["guide"] = s.guide ? nlohmann::ordered_json(*s.guide) : nullptr;
  j["bootSeconds"] = s.bootSeconds ? nlohmann::ordered_json(*s.bootSeconds) : nullptr;
  j["logLines"] = {{"info", s.infoLines}, {"warning", s.warningLines}, {"error", s.errorLines}};
  if (s.bot) {
    const BotReport& b = *s.bot;
    // A milestone's minutes: a number, null when not reached, "before this run".
    auto minutes = [&b](const std::string& name) -> nlohmann::ordered_json {
      // The same three cases as in FormatText, so a reader of the JSON has to expect a number, a
      // string or null.
      const Milestone* m = b.Find(name);
      if (!m) return nullptr;
      if (!m->minutes) return kBefore;
      return *m->minutes;
    };
    nlohmann::ordered_json milestones = nlohmann::ordered_json::object();
    for (const std::string& name : MilestoneNames(b)) milestones[name] = minutes(name);
    // The first guide, the first unlock and the second restaurant appear twice: under fixed keys
    // of their own and by name in "milestones", where further restaurants are added as they are
    // reached.
    j["bot"] = {{"guidesFinished", b.guidesFinished},
                {"upgrades", b.upgrades},
                {"improvements", b.improvements},
                {"claims", b.claims},
                {"offers", b.offers},
                {"unlocks", b.unlocks},
                {"tips", b.tips},
                {"boosts", b.boosts},
                {"tripleCollects", b.tripleCollects},
                {"restaurantsReached", b.restaurantsReached},
                {"firstGuideMinutes", minutes("first guide")},
                {"firstUnlockMinutes", minutes("first unlock")},
                {"secondRestaurantMinutes", minutes(kSecondRestaurant)},
                {"milestones", milestones}};
  }
  // Wall-clock figures, like wallSeconds.
  j["frameTimes"] = nlohmann::ordered_json::array();
  // The key was made an array beforehand, so a run without timed frames gives an empty list and
  // not null.
  for (const RestaurantFrames& f : s.frameTimes)
    j["frameTimes"].push_back({{"restaurant", f.restaurant}, {"frames", f.frames}, {"meanMicros", f.meanMicros}});
  j["stoppedBy"] = s.stoppedBy ? nlohmann::ordered_json(*s.stoppedBy) : nullptr;
  j["failedSaves"] = s.failedSaves;
  j["exitCode"] = s.exitCode;
  // One line without a line break at the end; main adds it.
  return j.dump();
}

}  // namespace runner
