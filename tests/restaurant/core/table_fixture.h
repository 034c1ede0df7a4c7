#pragma once
// Engines whose packaged data folder holds design tables a test writes, or the
// minimal chain of tests/fixtures/minimal_chain.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/wired_test.h"

namespace hmtest {

// Four header rows (title, types, keys, notes) and the data rows, LF line ends.
inline std::string TableText(const std::string& keys, const std::vector<std::string>& rows) {
  std::string text = "title\ntypes\n" + keys + "\nnotes\n";
  for (const auto& r : rows) text += r + "\n";
  return text;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class TableTest : public test::WiredTest {
 protected:
  test::FixtureOptions Options() override {
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  std::filesystem::path TablePath(const std::string& name) const { return data_.path() / "GameData" / (name + ".csv"); }
  void WriteRaw(const std::string& name, const std::string& text) { WriteFile(TablePath(name), text); }
  void WriteTable(const std::string& name, const std::string& keys, const std::vector<std::string>& rows) {
    WriteRaw(name, TableText(keys, rows));
  }
  // Every table of the minimal chain; a test may then replace some of them.
  void CopyMinimalChain() {
    std::filesystem::create_directories(data_.path() / "GameData");
    for (const auto& e : std::filesystem::directory_iterator(test::FixturesPath() / "minimal_chain" / "GameData"))
      std::filesystem::copy_file(e.path(), data_.path() / "GameData" / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path& dataPath() const { return data_.path(); }

 private:
  test::TempDir data_;
};

class MinimalChainTest : public test::WiredTest {
 protected:
  test::FixtureOptions Options() override {
    test::FixtureOptions o;
    o.dataPath = test::FixturesPath() / "minimal_chain";
    return o;
  }
};

}  // namespace hmtest
