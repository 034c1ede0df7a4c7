#include "runner.h"

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "services/platform_path.h"

namespace runner {

std::string Usage() {
  return "usage: hollowmere [--data DIR] [--save-dir DIR] [--seconds N] [--seed N] [--no-network] [--bot] [--json]\n"
         "  --data DIR      packaged data folder (default: the one the build laid out)\n"
         "  --save-dir DIR  persistent data folder (default: $XDG_DATA_HOME/hollowmere or ~/.local/share/hollowmere)\n"
         "  --seconds N     game seconds to run, at 60 frames per game second (default 60)\n"
         "  --seed N        seed of the random source (default 1)\n"
         "  --no-network    report no network reachability\n"
         "  --bot           let a player bot play: follow the guide, upgrade, claim, unlock\n"
         "  --json          print the summary as one JSON object\n";
}

std::filesystem::path DefaultSaveDir() { return Tovu::PlatformPath::DefaultPersistentDataPath(); }

namespace {
bool ParseNumber(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == '\0' && end != s;
}
}  // namespace

std::optional<std::string> ParseArgs(int argc, char** argv, Options& out, bool& help) {
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--data") {
      const char* v = value("--data");
      if (!v) return "--data needs a folder";
      out.dataDir = v;
    } else if (a == "--save-dir") {
      const char* v = value("--save-dir");
      if (!v) return "--save-dir needs a folder";
      out.saveDir = v;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      double d;
      if (!v || !ParseNumber(v, d) || d < 0 || d > 1e7) return "--seconds needs a number of seconds from 0 to 10000000";
      out.seconds = d;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      double d;
      if (!v || !ParseNumber(v, d) || d < 0 || d != static_cast<double>(static_cast<uint64_t>(d)))
        return "--seed needs a non-negative whole number";
      out.seed = static_cast<uint64_t>(d);
    } else if (a == "--no-network") {
      out.network = false;
    } else if (a == "--bot") {
      out.bot = true;
    } else if (a == "--json") {
      out.json = true;
    } else {
      return "unknown argument: " + a;
    }
  }
  return std::nullopt;
}

std::string FormatText(const Summary& s) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(2);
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
  for (size_t i = 0; i < s.screens.size(); ++i) o << (i ? " > " : "") << s.screens[i];
  o << "\n";
  if (s.updaterPage) o << "updater page:      " << *s.updaterPage << "\n";
  if (s.guide) o << "guide:             " << *s.guide << "\n";
  if (s.bootSeconds) o << "boot:              " << *s.bootSeconds << " s\n";
  o << "log lines:         info " << s.infoLines << ", warning " << s.warningLines << ", error " << s.errorLines
    << "\n";
  if (s.bot) {
    const BotReport& b = *s.bot;
    auto minutes = [](const std::optional<double>& m) {
      std::ostringstream t;
      t << std::fixed << std::setprecision(2);
      if (m) t << *m << " min";
      else t << "not reached";
      return t.str();
    };
    o << "bot:               " << b.guidesFinished << " guides finished, " << b.upgrades << " upgrades, " << b.claims
      << " claims, " << b.offers << " offers, " << b.unlocks << " unlocks, " << b.restaurantsReached
      << " restaurants\n";
    o << "  first guide:     " << minutes(b.firstGuideMinutes) << "\n";
    o << "  first unlock:    " << minutes(b.firstUnlockMinutes) << "\n";
    o << "  2nd restaurant:  " << minutes(b.secondRestaurantMinutes) << "\n";
  }
  if (!s.frameTimes.empty()) {
    o << "mean frame:        ";
    for (size_t i = 0; i < s.frameTimes.size(); ++i)
      o << (i ? ", " : "") << s.frameTimes[i].restaurant << " " << s.frameTimes[i].meanMicros << " us ("
        << s.frameTimes[i].frames << " frames)";
    o << "\n";
  }
  return o.str();
}

std::string FormatJson(const Summary& s) {
  nlohmann::ordered_json j;
  j["gameSeconds"] = s.gameSeconds;
  j["frames"] = s.frames;
  j["wallSeconds"] = s.wallSeconds;
  j["framesPerWallSecond"] = s.framesPerWallSecond;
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
    auto minutes = [](const std::optional<double>& m) { return m ? nlohmann::ordered_json(*m) : nullptr; };
    j["bot"] = {{"guidesFinished", b.guidesFinished},
                {"upgrades", b.upgrades},
                {"claims", b.claims},
                {"offers", b.offers},
                {"unlocks", b.unlocks},
                {"restaurantsReached", b.restaurantsReached},
                {"firstGuideMinutes", minutes(b.firstGuideMinutes)},
                {"firstUnlockMinutes", minutes(b.firstUnlockMinutes)},
                {"secondRestaurantMinutes", minutes(b.secondRestaurantMinutes)}};
  }
  // Wall-clock figures, like wallSeconds.
  j["frameTimes"] = nlohmann::ordered_json::array();
  for (const RestaurantFrames& f : s.frameTimes)
    j["frameTimes"].push_back({{"restaurant", f.restaurant}, {"frames", f.frames}, {"meanMicros", f.meanMicros}});
  return j.dump();
}

}  // namespace runner
