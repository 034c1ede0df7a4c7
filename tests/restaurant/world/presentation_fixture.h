#pragma once
// Tests of the world's presentation (camera, taps, panels, sound, cars): a data folder of
// the test's own with the minimal chain's design tables, the game's UI package and the
// built-in sounds. A test may change table cells before the first use of the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/csv_tool.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "support/wired_test.h"

namespace hmtest {

class PresentationTest : public test::WiredTest {
 protected:
  test::FixtureOptions Options() override {
    namespace fs = std::filesystem;
    const fs::path data = data_.path();
    fs::create_directories(data / "GameData");
    for (const auto& e : fs::directory_iterator(test::FixturesPath() / "minimal_chain" / "GameData"))
      fs::copy_file(e.path(), data / "GameData" / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::copy(test::SourcePath() / "data" / "Resources", data / "Resources", fs::copy_options::recursive);
    test::FixtureOptions o;
    o.dataPath = data;
    return o;
  }
  const std::filesystem::path& dataPath() const { return data_.path(); }

  // Sets the cell of column `key` in data row `row` (0: the first data row) of a table.
  void SetCell(const std::string& table, const std::string& key, const std::string& value, size_t row = 0) {
    const auto file = data_.path() / "GameData" / (table + ".csv");
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto rows = Tovu::Restaurant::CSVTool::Tokenize(ss.str());
    ASSERT_GE(rows.size(), 5 + row) << table;
    size_t col = 0;
    while (col < rows[2].size() && rows[2][col] != key) ++col;
    ASSERT_LT(col, rows[2].size()) << table << " has no column " << key;
    auto& cells = rows[4 + row];
    if (cells.size() <= col) cells.resize(col + 1);
    cells[col] = value;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& r : rows) {
      for (size_t i = 0; i < r.size(); ++i) {
        if (i) out << ',';
        const bool quote = r[i].find_first_of(",\"\n") != std::string::npos;
        if (!quote) {
          out << r[i];
          continue;
        }
        out << '"';
        for (char c : r[i]) out << (c == '"' ? "\"\"" : std::string(1, c));
        out << '"';
      }
      out << '\n';
    }
  }

  // An orthographic main camera at (0, 20, -20) looking 45 degrees down at the origin.
  engine::Camera* MakeMainCamera(engine::Vector3 pos = {0, 20, -20}, engine::Vector3 euler = {45, 0, 0}) {
    engine::Entity* e = engine::Entity::Create("MainCamera");
    e->setTag("MainCamera");
    e->transform().setPosition(pos);
    e->transform().setEulerAngles(euler);
    auto* cam = e->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 10;
    return cam;
  }

  static void SetFirstGuideFinished(bool finished) {
    auto& g = Tovu::Restaurant::GuideDataMGR::Instance();
    g.firstData = std::make_unique<Tovu::Restaurant::GuideData>();
    g.firstData->finished = finished;
  }

  // A touchable full-screen element under the pointer, as a screen's button would be.
  std::shared_ptr<ui::Component> TouchOnUI() {
    auto cover = std::make_shared<ui::Component>();
    cover->MakeFullScreen();
    cover->setOpaque(true);
    ui::Root::Instance().AddChild(cover);
    ui::stage::TouchBegin(100, 100);
    return cover;
  }

 private:
  test::TempDir data_;
};

}  // namespace hmtest
