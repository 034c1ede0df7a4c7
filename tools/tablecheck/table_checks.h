#pragma once
// The constraints the game's tables must meet that the game itself never checks.
// Each check reads the tables through the game's own holders.
#include <optional>
#include <string>
#include <vector>

namespace tablecheck {

struct Broken {
  std::string table;    // e.g. "DeptData"
  std::string problem;  // what is wrong, naming the row or column
};

struct Report {
  std::optional<Broken> broken;        // the first broken constraint
  std::vector<std::string> summary;    // one line per table
  std::vector<std::string> warnings;   // things that play badly but work
};

// `gameData` is the folder of the CSV files (every one of them must be UTF-8 text). The
// engine must be running with its packaged data folder holding that folder as "GameData".
Report CheckTables(const std::string& gameData);

}  // namespace tablecheck
