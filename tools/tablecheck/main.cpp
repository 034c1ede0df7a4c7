// tablecheck DIR: loads every design table in DIR through the game's loaders and checks
// the constraints the game relies on. Prints "tables ok" and one line per table, or the
// first broken constraint, and exits 1.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "table_checks.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: tablecheck DIR   (DIR holds GlobalData.csv, MachineData.csv, ...)\n";
    return 2;
  }
  std::error_code ec;
  const fs::path dir = fs::absolute(argv[1], ec);
  if (!fs::is_directory(dir, ec)) {
    std::cerr << "tablecheck: no folder " << argv[1] << "\n";
    return 2;
  }
  // The game reads "<packaged data>/GameData"; give it a packaged folder whose
  // GameData is DIR (and whose Resources, holding the UI package, are those beside DIR),
  // and an empty persistent folder so no save is read.
  char pattern[] = "/tmp/tablecheck-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) {
    std::cerr << "tablecheck: cannot make a scratch folder\n";
    return 2;
  }
  const fs::path scratch = made;
  fs::create_directory_symlink(dir, scratch / "GameData", ec);
  if (ec) {
    std::cerr << "tablecheck: cannot link " << dir << ": " << ec.message() << "\n";
    fs::remove_all(scratch, ec);
    return 2;
  }
  if (const fs::path resources = dir.parent_path() / "Resources"; fs::is_directory(resources, ec))
    fs::create_directory_symlink(resources, scratch / "Resources", ec);
  engine::log::SetStderrEnabled(false);
  engine::EngineOptions options;
  options.dataPath = scratch;
  options.persistentPath = scratch / "persistent";
  engine::Engine::Start(options);
  const tablecheck::Report report = tablecheck::CheckTables(dir.string());
  engine::Engine::Shutdown();
  fs::remove_all(scratch, ec);

  for (const auto& w : report.warnings) std::cout << "warning: " << w << "\n";
  if (report.broken) {
    std::cout << "tablecheck: " << report.broken->table << ": " << report.broken->problem << "\n";
    return 1;
  }
  std::cout << "tables ok\n";
  for (const auto& line : report.summary) std::cout << line << "\n";
  return 0;
}
