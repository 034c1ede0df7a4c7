#include "restaurant/screens/expand_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/screens/expand_list_item.h"
#include "restaurant/screens/screen_game.h"

namespace {

namespace R = Tovu::Restaurant;
using test::UIDriver;
using Names = std::vector<std::string>;
const Names kPlaying{"ResourceBarUI", "MainUI"};

// The shipped restaurant table's header rows followed by `rows`.
std::string Chain(const std::vector<std::string>& rows) {
  std::ifstream in(test::SourcePath() / "data/GameData/RestaurantData.csv");
  std::string csv, line;
  for (int i = 0; i < 4 && std::getline(in, line); ++i) csv += line + "\n";
  for (const auto& r : rows) csv += r + "\n";
  return csv;
}
const std::string kR1 =
    "R1,Hollowmere Diner,A diner,icon_restaurant_1,Min,SampleScene_Min_Outer,0,0,8,8,3,40,1,1,1,5,";
const std::string kR1Tail = ",M1,M2,M3,,,Toggle_M1,Toggle_M2,Toggle_M3,,,4,6,8,10,12,14,16,18,21,24";
std::string Far(const std::string& id, const std::string& ratio, const std::string& next) {
  return id + ",Far " + id + ",Far away,icon_restaurant_3,Max,SampleScene_Max_Outer,10B,70,16,16,5,50M," + ratio +
         ",3,3,9," + next + ",M1,M2,M3,M4,M5,Toggle_M1,Toggle_M2,Toggle_M3,Toggle_M4,Toggle_M5,4,8,12,16,20,24,28,33,38,44";
}

std::vector<std::string> RowIds(const std::shared_ptr<R::ExpandUI>& screen) {
  std::vector<std::string> ids;
  for (const auto& child : screen->scroll->children()) ids.push_back(std::dynamic_pointer_cast<R::ExpandListItem>(child)->id_);
  return ids;
}
std::vector<int> Pages(const char* screen) {
  std::vector<int> pages;
  for (int i = 0; i < UIDriver::ListCount(screen, "scroll"); ++i) pages.push_back(UIDriver::Row(screen, "scroll", i).Page("c1"));
  return pages;
}

class ExpandUI : public hmtest::ScreenGameOwnData {
 protected:
  // With `current` the current restaurant of the shipped chain of three, and money and
  // prestige to spare: the rows, top down R3, R2, R1, show `pages`; only a TO_UNLOCK row
  // shows its build button, and no other row's build changes anything.
  void ExpectRowsFrom(const std::string& current, const std::vector<int>& pages) {
    ASSERT_TRUE(BootWithSave([&](hmtest::Json& s) { SetRestaurant(s, current); }));
    R::DataMGR::Instance().AddDollar(1e12);
    R::DataMGR::Instance().AddPrestige(1000);
    auto screen = OpenFromMain<R::ExpandUI>("button_expand");
    ASSERT_TRUE(screen);
    EXPECT_EQ(RowIds(screen), (Names{"R3", "R2", "R1"}));
    EXPECT_EQ(Pages("ExpandUI"), pages);
    const ui::List& list = *screen->scroll;
    EXPECT_FLOAT_EQ(list.scrollPosition(), std::min(list.GetChildAt(1)->y(), list.contentLength() - list.height()));
    RunFor(0.3f);
    for (int i = 0; i < 3; ++i) {
      auto row = std::dynamic_pointer_cast<R::ExpandListItem>(list.GetChildAt(i));
      EXPECT_EQ(UIDriver::Row("ExpandUI", "scroll", i).Visible("button_build"), pages[i] == 1) << row->id_;
      if (pages[i] != 1) row->onClick();  // as if its button were shown: builds nothing
    }
    EXPECT_EQ(R::RestarantDataMGR::Instance().curID, current);
    EXPECT_EQ(Stack().back(), "ExpandUI");
  }
};

// A chain of five, the first current: the three nearest rows only, the farthest on top,
// the view on the second row from the top.
TEST_F(ExpandUI, ListsTheChainUpToTheFirstLockedRestaurantFarthestOnTop) {
  WriteTable("RestaurantData", Chain({kR1 + "R2" + kR1Tail,
                                      "R2,Harbour Grill,A grill,icon_restaurant_2,Mid,SampleScene_Mid_Outer,1M,25,12,12,4,"
                                      "20K,6,2,2,7,R3,M1,M2,M3,M4,,Toggle_M1,Toggle_M2,Toggle_M3,Toggle_M4,,4,7,10,13,16,"
                                      "19,22,26,30,34",
                                      Far("R3", "2", "R4"), Far("R4", "3", "R5"), Far("R5", "4", "")}));
  ASSERT_TRUE(BootWithSave());
  auto screen = OpenFromMain<R::ExpandUI>("button_expand");
  ASSERT_TRUE(screen);
  EXPECT_EQ(RowIds(screen), (Names{"R3", "R2", "R1"}));
  EXPECT_EQ(Pages("ExpandUI"), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(UIDriver::Row("ExpandUI", "scroll", 0).Text("text_multiple"), "x2.0");
  const ui::List& list = *screen->scroll;
  const float second = list.GetChildAt(1)->y();
  ASSERT_GT(list.contentLength(), list.height()) << "the list scrolls";
  EXPECT_FLOAT_EQ(list.scrollPosition(), std::min(second, list.contentLength() - list.height()));

  EXPECT_EQ(Heard(R::GuideMessage::EXPAND_UI_OPEN), 0) << "sent once \"in\" has played";
  RunFor(0.3f);
  EXPECT_EQ(Heard(R::GuideMessage::EXPAND_UI_OPEN), 1);

  ASSERT_TRUE(UIDriver::Click("ExpandUI", "button_exit"));
  EXPECT_TRUE(UIDriver::Click("ExpandUI", "button_exit")) << "still shown while \"out\" plays";
  EXPECT_EQ(Stack().back(), "ExpandUI");
  RunFor(0.3f);
  EXPECT_EQ(Stack(), kPlaying);
  EXPECT_TRUE(UIDriver::Screen("MainUI").Visible(""));
  EXPECT_EQ(Heard(R::GuideMessage::EXPAND_UI_OPEN), 1) << "nothing on leaving";
}

TEST_F(ExpandUI, AllUnlockedButTheLastListsEveryRestaurantTheOneToUnlockOnTop) { ExpectRowsFrom("R2", {1, 0, 0}); }

TEST_F(ExpandUI, OnTheLastRestaurantEveryRowIsUnlockedAndNothingBuilds) { ExpectRowsFrom("R3", {0, 0, 0}); }

TEST_F(ExpandUI, AChainOfOneListsItsOnlyRestaurantAndScrollsNowhere) {
  WriteTable("RestaurantData", Chain({kR1 + kR1Tail}));
  ASSERT_TRUE(BootWithSave());
  auto screen = OpenFromMain<R::ExpandUI>("button_expand");
  ASSERT_TRUE(screen);
  EXPECT_EQ(RowIds(screen), (Names{"R1"}));
  EXPECT_EQ(Pages("ExpandUI"), (std::vector<int>{0}));
  EXPECT_EQ(screen->scroll->scrollPosition(), 0.0f);
  RunFor(0.3f);
  EXPECT_EQ(Heard(R::GuideMessage::EXPAND_UI_OPEN), 1);
}

// A refresh in the frame the screen went, and an "out" that ends after its screen was
// replaced, do nothing.
TEST_F(ExpandUI, ADestroyedScreenBuildsNoRowsAndPopsNothing) {
  ASSERT_TRUE(BootWithSave());
  auto first = OpenFromMain<R::ExpandUI>("button_expand");
  ASSERT_TRUE(first);
  RunFor(0.3f);
  R::UIMGR::Instance().Pop();
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_EXPAND_LIST);
  first->UpdateList();
  EXPECT_EQ(first->scroll->numChildren(), 0);
  auto late = R::ExpandListItem::Create("R2");
  first->scroll->AddChild(late);
  EXPECT_TRUE(late->isDisposed()) << "a row added to a disposed list";

  OpenFromMain<R::ExpandUI>("button_expand");
  ASSERT_TRUE(UIDriver::Click("ExpandUI", "button_exit"));
  R::UIMGR::Instance().Delete("ExpandUI");  // gone while "out" plays
  auto second = Open<R::ExpandUI>();
  RunFor(0.6f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "ExpandUI"}));
  EXPECT_EQ(UIDriver::ListCount("ExpandUI", "scroll"), 3);
}

class ExpandListItem : public hmtest::ScreenGame {};

TEST_F(ExpandListItem, ShowsItsRestaurant) {
  ASSERT_TRUE(BootWithSave());
  OpenFromMain<R::ExpandUI>("button_expand");
  const test::UIView r2 = UIDriver::Row("ExpandUI", "scroll", 1);
  const auto row = std::dynamic_pointer_cast<R::ExpandListItem>(r2.root());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id_, "R2");
  EXPECT_EQ(r2.Text("text_name"), "Harbour Grill");
  EXPECT_EQ(r2.Text("text_des"), R::RestarantConfs::Instance().Find("R2")->des);
  EXPECT_EQ(row->text_prestige->plainText(), "25");
  EXPECT_EQ(r2.Text("button_build/text_cost"), R::NumTool::ToStr(1e6, 1));
  EXPECT_EQ(r2.Text("text_multiple"), "x6.0");
  EXPECT_EQ(row->loader_icon1->url(), "ui://Hollowmere/icon_restaurant_2");
  EXPECT_TRUE(row->loader_icon1->isLoaded());
  EXPECT_EQ(UIDriver::Row("ExpandUI", "scroll", 2).Text("text_multiple"), "x1.0");
}

// Enough money, too little prestige: neither the row to unlock nor an unlocked row (whose
// own price is paid) builds; the button turns on within 0.2 s of the prestige arriving.
TEST_F(ExpandListItem, OnlyTheRowToUnlockBuildsAndOnlyWithMoneyAndPrestige) {
  ASSERT_TRUE(BootWithSave());
  R::DataMGR& wallet = R::DataMGR::Instance();
  wallet.AddPrestige(-20);  // 10 of 25
  wallet.AddDollar(2e6);
  auto screen = OpenFromMain<R::ExpandUI>("button_expand");
  ASSERT_TRUE(screen);
  RunFor(0.25f);
  const test::UIView r2 = UIDriver::Row("ExpandUI", "scroll", 1), r1 = UIDriver::Row("ExpandUI", "scroll", 2);
  EXPECT_FALSE(r2.Enabled("button_build"));
  EXPECT_FALSE(r2.Click("button_build"));
  ExpectWarning("cannot press 'ExpandUI/scroll[1]/button_build': it is not enabled");
  std::dynamic_pointer_cast<R::ExpandListItem>(r2.root())->onClick();
  auto r1Row = std::dynamic_pointer_cast<R::ExpandListItem>(r1.root());
  EXPECT_TRUE(R::RestarantDataMGR::Instance().isUnlockValid("R1")) << "R1 asks nothing";
  EXPECT_FALSE(r1Row->button_build->enabled());
  r1Row->onClick();
  EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R1");
  EXPECT_DOUBLE_EQ(wallet.dollar, 1000 + 2e6);

  wallet.AddPrestige(15);
  EXPECT_FALSE(r2.Enabled("button_build")) << "until the next refresh";
  RunFor(0.2f);
  EXPECT_TRUE(r2.Enabled("button_build"));
  wallet.AddDollar(-wallet.dollar);
  RunFor(0.2f);
  EXPECT_FALSE(r2.Enabled("button_build")) << "the money is short now";
}

}  // namespace
