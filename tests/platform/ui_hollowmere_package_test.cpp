#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/toolkit.h"
#include "support/engine_fixture.h"

namespace {

using engine::log::Level;
using UIToolkitHollowmere = test::EngineTest;

// What the game looks up in its package: children by path with their kind, controllers
// with their page counts, transitions. The parts a registered screen binds are checked by
// building the screen (ScreenRegistry); these are the world panels' and the components
// of screens still to come.
struct Lookup {
  const char* component;
  const char* path;
  const char* kind;  // text, richtext, button, bar, graph, image, list, loader, clip, component,
                     // controller:<pages>, transition
};

const Lookup kLookups[] = {
    {"UI_FullScreen_Updater", "pb", "bar"},
    {"UI_FullScreen_Updater", "version", "text"},
    {"UI_FullScreen_Updater", "c1", "controller:2"},
    {"UI_InScene_Earning", "money", "text"},
    {"UI_InScene_Earning", "c1", "controller:2"},
    {"UI_InScene_Earning", "display", "transition"},
    {"UI_InScene_DeptTimer", "timer", "text"},
    {"UI_InScene_DeptTimer", "pb", "bar"},
    {"UI_InScene_DeptTimer", "c1", "controller:2"},
    {"UI_InScene_Pick", "c1", "controller:2"},
    {"UI_InScene_Pick", "display", "transition"},
    {"UI_InScene_Tips", "c1", "controller:2"},
    {"UI_InScene_Tips", "button_tips", "button"},
    {"UI_FullScreen_Main", "button_manage", "button"},
    {"UI_FullScreen_Main", "button_improve", "button"},
    {"UI_FullScreen_Main", "button_expand", "button"},
    {"UI_FullScreen_Main", "button_ad", "button"},
    {"UI_FullScreen_Main", "button_setting", "button"},
    {"UI_FullScreen_Main", "button_manage/highlight", "clip"},
    {"UI_FullScreen_Main", "button_expand/highlight", "clip"},
    {"UI_FullScreen_Main", "button_ad/highlight", "clip"},
    {"UI_FullScreen_Main", "button_manage/breath", "transition"},
    {"UI_FullScreen_Main", "button_expand/breath", "transition"},
    {"UI_FullScreen_Main", "button_ad/breath", "transition"},
    {"UI_FullScreen_Main", "tasklist", "list"},
    {"UI_FullScreen_Main", "slidelist", "list"},
    {"UI_FullScreen_Main", "text_timer", "text"},
    {"UI_FullScreen_Main", "accTimer/timer", "text"},
    {"UI_FullScreen_Main", "c1", "controller:2"},
    {"UI_FullScreen_Main", "c2", "controller:2"},
    {"UI_FullScreen_Main", "in", "transition"},
    {"UI_FullScreen_Main", "out", "transition"},
    {"UI_ListItem_Improve", "text_name", "text"},
    {"UI_ListItem_Improve", "text_des", "text"},
    {"UI_ListItem_Improve", "text_level", "text"},
    {"UI_ListItem_Improve", "progbar", "bar"},
    {"UI_ListItem_Improve", "progbar/text_progress", "text"},
    {"UI_ListItem_Improve", "button_up", "button"},
    {"UI_ListItem_Improve", "button_up/text_upCost", "text"},
    {"UI_ListItem_Improve", "loader_icon", "loader"},
    {"UI_ListItem_Improve", "c1", "controller:2"},
    {"UI_ListItem_Expand", "text_name", "text"},
    {"UI_ListItem_Expand", "text_des", "text"},
    {"UI_ListItem_Expand", "text_multiple", "text"},
    {"UI_ListItem_Expand", "text_prestige", "richtext"},
    {"UI_ListItem_Expand", "button_build", "button"},
    {"UI_ListItem_Expand", "button_build/text_cost", "text"},
    {"UI_ListItem_Expand", "loader_icon1", "loader"},
    {"UI_ListItem_Expand", "c1", "controller:3"},
    {"UI_ListItem_Acceleration", "button_acc", "button"},
    {"UI_ListItem_Acceleration", "pb", "bar"},
    {"UI_ListItem_Acceleration", "in", "transition"},
    {"UI_ListItem_Acceleration", "out", "transition"},
};

bool HasKind(const ui::Component& owner, const std::string& path, const std::string& kind) {
  const size_t slash = path.rfind('/');
  const ui::Component* holder = &owner;
  std::shared_ptr<ui::Component> inner;
  if (slash != std::string::npos) {
    inner = owner.GetChildByPath<ui::Component>(path.substr(0, slash));
    holder = inner.get();
  }
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (kind == "transition") return holder && holder->GetTransition(last);
  if (kind.rfind("controller:", 0) == 0) {
    auto c = holder ? holder->GetController(last) : nullptr;
    return c && c->pageCount() == std::stoi(kind.substr(11));
  }
  auto o = owner.GetChildByPath(path);
  if (kind == "text") return std::dynamic_pointer_cast<ui::TextField>(o) != nullptr;
  if (kind == "richtext") return std::dynamic_pointer_cast<ui::RichTextField>(o) != nullptr;
  if (kind == "button") return std::dynamic_pointer_cast<ui::Button>(o) != nullptr;
  if (kind == "bar") return std::dynamic_pointer_cast<ui::ProgressBar>(o) != nullptr;
  if (kind == "graph") return std::dynamic_pointer_cast<ui::Graph>(o) != nullptr;
  if (kind == "image") return std::dynamic_pointer_cast<ui::Image>(o) != nullptr;
  if (kind == "list") return std::dynamic_pointer_cast<ui::List>(o) != nullptr;
  if (kind == "loader") return std::dynamic_pointer_cast<ui::Loader>(o) != nullptr;
  if (kind == "clip") return std::dynamic_pointer_cast<ui::MovieClip>(o) != nullptr;
  if (kind == "component") return std::dynamic_pointer_cast<ui::Component>(o) != nullptr;
  return false;
}

TEST_F(UIToolkitHollowmere, EveryComponentBuildsAndHasWhatTheGameLooksUp) {
  auto pkg = ui::Package::AddPackage("FGUI/Hollowmere");
  ASSERT_TRUE(pkg);
  EXPECT_EQ(pkg->name(), "Hollowmere");
  int built = 0;
  for (const auto& item : pkg->items()) {
    if (item.type != ui::ItemType::Component) {
      EXPECT_TRUE(pkg->GetTexture(item.name)) << item.name;
      continue;
    }
    auto c = ui::Package::CreateObject("Hollowmere", item.name);
    ASSERT_TRUE(c) << item.name;
    ++built;
  }
  EXPECT_GE(built, 12);
  for (const auto& l : kLookups) {
    auto c = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject("Hollowmere", l.component));
    ASSERT_TRUE(c) << l.component;
    EXPECT_TRUE(HasKind(*c, l.path, l.kind)) << l.component << " " << l.path << " " << l.kind;
  }
  EXPECT_EQ(CountLogged(Level::Error, ""), 0u);
  EXPECT_EQ(CountLogged(Level::Warning, ""), 0u);
}

TEST_F(UIToolkitHollowmere, FullScreensAreDesignSizedAndWorldPanelsLetTouchesPass) {
  ASSERT_TRUE(ui::Package::AddPackage("FGUI/Hollowmere"));
  for (const char* name : {"UI_FullScreen_Updater", "UI_FullScreen_ResBar", "UI_FullScreen_Main", "UI_FullScreen_Machine",
                           "UI_FullScreen_Dept", "UI_FullScreen_Manage", "UI_FullScreen_Improve"}) {
    const ui::PackageItem* item = ui::Package::GetItemByURL(ui::Package::GetItemURL("Hollowmere", name));
    ASSERT_TRUE(item) << name;
    EXPECT_EQ(item->size, engine::Vector2(720, 1280)) << name;
  }
  for (const char* name : {"UI_FullScreen_ResBar", "UI_FullScreen_Main", "UI_InScene_Earning", "UI_InScene_Arrow"})
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject("Hollowmere", name))->opaque()) << name;
  // The claimed tips button cannot be pressed again.
  auto tips = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject("Hollowmere", "UI_InScene_Tips"));
  auto button = tips->GetChild("button_tips");
  EXPECT_TRUE(button->effectiveVisible());
  tips->GetController("c1")->setSelectedIndex(1);
  EXPECT_FALSE(button->effectiveVisible());
  // A text that shows a variable shows its default before any is set.
  auto improve = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject("Hollowmere", "UI_ListItem_Improve"));
  EXPECT_EQ(improve->GetChildByPath<ui::TextField>("progbar/text_progress")->text(), "0/0");
}

// Every icon cell of the design tables names an image of the package.
TEST_F(UIToolkitHollowmere, TheTablesIconsAreImagesOfThePackage) {
  auto pkg = ui::Package::AddPackage("FGUI/Hollowmere");
  ASSERT_TRUE(pkg);
  int icons = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath() / "data/GameData")) {
    if (entry.path().extension() != ".csv") continue;
    std::ifstream in(entry.path());
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> cells;
      std::string cell;
      bool quoted = false;
      for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) {
          cells.push_back(cell);
          cell.clear();
        } else if (c != '\r') cell += c;
      }
      cells.push_back(cell);
      rows.push_back(cells);
    }
    if (rows.size() < 5) continue;
    for (size_t col = 0; col < rows[1].size(); ++col) {
      if (rows[1][col] != "icon") continue;
      for (size_t r = 4; r < rows.size(); ++r) {
        if (col >= rows[r].size() || rows[r][col].empty()) continue;
        std::string name = rows[r][col];
        if (name.rfind("ui://Hollowmere/", 0) == 0) name = name.substr(16);
        const ui::PackageItem* item = pkg->GetItem(name);
        EXPECT_TRUE(item && item->type == ui::ItemType::Image) << entry.path().filename() << " " << rows[2][col] << " " << name;
        ++icons;
      }
    }
  }
  EXPECT_GT(icons, 0);
}

}  // namespace
