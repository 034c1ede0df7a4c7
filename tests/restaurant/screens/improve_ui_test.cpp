/*
 * Opens the improvements screen from the main screen and checks its rows, its purchases and when
 * the list is rebuilt. Rows are filled when the list is built and are not refreshed in place, so a
 * purchase disposes the old row objects and the tests look rows up again by ID afterwards. Several
 * tests change the save or the table before opening the screen, since a later change would not
 * show. Others destroy the screen around a refresh and check that the list stays empty.
 */
#include "restaurant/screens/improve_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "screen_game.h"

namespace {

namespace R = Tovu::Restaurant;
using Driver = test::UIDriver;
using Names = std::vector<std::string>;
using hmtest::Json;
using Row = R::ImproveListItem;

// The improvements screen as the main screen's button opens it; the save holds 15
// diamonds.
class ImproveScreenGame : public hmtest::ScreenGame {
 protected:
  // A failed ASSERT here returns from Open only, and the calling test runs on.
  void Open() {
    ASSERT_TRUE(Driver::Click("MainUI", "button_improve"));
    RunFor(0.3f);
    ASSERT_EQ(Stack().back(), "ImproveUI");
  }
  // The row of improvement `id`, as a view, and as the row object.
  static test::UIView RowOf(const std::string& id) {
    const int n = Driver::ListCount("ImproveUI", "list");
    for (int i = 0; i < n; ++i)
      if (auto row = std::dynamic_pointer_cast<Row>(Driver::Row("ImproveUI", "list", i).root()); row && row->ID == id)
        return Driver::Row("ImproveUI", "list", i);
    return {};
  }
  static std::shared_ptr<Row> RowObject(const std::string& id) { return std::dynamic_pointer_cast<Row>(RowOf(id).root()); }
  // The result of GetData is dereferenced unchecked, so `id` must be one from the improvement
  // table.
  static R::ImproveData& Improve(const std::string& id) { return *R::ImproveDataMGR::Instance().GetData(id); }
  static int Diamonds() { return R::DataMGR::Instance().diamond; }
};

// The fixtures hide the names of the screen and row classes, hence R::ImproveUI and the alias Row
// in the tests.
class ImproveUI : public ImproveScreenGame {};
class ImproveListItem : public ImproveScreenGame {};

TEST_F(ImproveUI, ListsEveryImprovementInTableOrderAndLeavesByPoppingTheTopScreen) {
  ASSERT_TRUE(BootWithSave());
  Open();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "ImproveUI"}));
  const auto& datas = R::ImproveDataMGR::Instance().datas;
  ASSERT_EQ(Driver::ListCount("ImproveUI", "list"), static_cast<int>(datas.size()));
  for (size_t i = 0; i < datas.size(); ++i)
    EXPECT_EQ(std::dynamic_pointer_cast<Row>(Driver::Row("ImproveUI", "list", static_cast<int>(i)).root())->ID,
              datas[i].conf->ID);
  ASSERT_TRUE(Driver::Click("ImproveUI", "button_exit"));
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_TRUE(Driver::Visible("MainUI", ""));
  EXPECT_TRUE(heard.empty()) << "the screen sends no guide message";
}

TEST_F(ImproveUI, ARefreshJustAfterTheScreenWasDestroyedBuildsNothing) {
  ASSERT_TRUE(BootWithSave());
  Open();
  // This pointer keeps the list object alive after the Pop, so its children can still be counted.
  auto list = Screen<R::ImproveUI>("ImproveUI")->list;
  R::UIMGR::Instance().Pop();
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_IMPROVE_LIST);
  EXPECT_EQ(list->numChildren(), 0);
  RunFor(0.5f);
}

TEST_F(ImproveListItem, ShowsTheLevelOutOfTheMaximumTheBarAndTheNextPrice) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetImprove(s, "I_MULTI", 2); }));
  Open();
  test::UIView row = RowOf("I_MULTI");
  ASSERT_TRUE(row.valid());
  EXPECT_EQ(row.Text("text_name"), "Family Cars");
  EXPECT_EQ(row.Text("text_level"), "Lv.2");
  EXPECT_EQ(row.Text("progbar/text_progress"), "2/5");
  // Level 2 of 5 is 2 / 5 = 40 percent.
  EXPECT_DOUBLE_EQ(row.Value("progbar"), 40.0);
  EXPECT_EQ(row.Text("button_up/text_upCost"), "26");
  EXPECT_EQ(row.Page("c1"), 0);
  EXPECT_FALSE(row.Enabled("button_up")) << "15 diamonds are short of 26";
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Loader>(row.Find("loader_icon"))->url(), "ui://Hollowmere/improve_multi");
}

TEST_F(ImproveListItem, ABuyPaysItsDiamondsAndRebuildsTheList) {
  ASSERT_TRUE(BootWithSave());
  Open();
  // Held across the purchase, so that the old row can be seen to be disposed, not merely refilled.
  auto before = RowObject("I_M1");
  ASSERT_TRUE(RowOf("I_M1").Click("button_up"));
  EXPECT_EQ(Improve("I_M1").level, 1);
  // The first level costs 5 of the save's 15 diamonds; the rebuilt row then asks 8 for the second.
  EXPECT_EQ(Diamonds(), 10);
  EXPECT_TRUE(before->isDisposed());
  EXPECT_EQ(RowOf("I_M1").Text("text_level"), "Lv.1");
  EXPECT_EQ(RowOf("I_M1").Text("button_up/text_upCost"), "8");
}

// A buy whose diamonds' refresh clears the stack inside the row's own click: the rebuild
// that follows reaches no one.
TEST_F(ImproveListItem, AStackClearedInsideTheBuyClickRebuildsNothing) {
  ASSERT_TRUE(BootWithSave());
  Open();
  auto list = Screen<R::ImproveUI>("ImproveUI")->list;
  R::EventOwner owner;
  R::EventManager::Instance()->RegisterEvent(R::MESSAGE_ID::REFRESH_DIAMOND, owner,
                                             R::EventHandler([](const std::vector<Tovu::Obj>*) {
                                               R::UIMGR::Instance().Clear();
                                             }));
  // The payment sends REFRESH_DIAMOND while the purchase is still running, so the stack is cleared
  // before the click has finished. The level is raised all the same, but the list of the destroyed
  // screen must stay empty.
  ASSERT_TRUE(RowOf("I_M1").Click("button_up"));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(Improve("I_M1").level, 1);
  EXPECT_EQ(list->numChildren(), 0);
  // The event manager is shared, so the handler is taken out before its owner goes out of scope.
  R::EventManager::Instance()->UnRegisterEvent(R::MESSAGE_ID::REFRESH_DIAMOND, owner);
  RunFor(0.5f);
}

// At the cap the price is the list's closing 0, so the button stays enabled (the package
// hides it on page 1); a press changes nothing but rebuilds the list.
TEST_F(ImproveListItem, AtTheMaximumThePageIsOneThePriceZeroAndAPressOnlyRebuilds) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetImprove(s, "I_TIPS", 8); }));
  Open();
  test::UIView row = RowOf("I_TIPS");
  EXPECT_EQ(row.Page("c1"), 1);
  EXPECT_EQ(row.Text("button_up/text_upCost"), "0");
  EXPECT_DOUBLE_EQ(row.Value("progbar"), 100.0);
  EXPECT_TRUE(RowObject("I_TIPS")->button_up->enabled());
  auto before = RowObject("I_TIPS");
  // Called on the row object directly, because the driver presses a button as a finger would and
  // this one is hidden on page 1.
  before->onClick();
  EXPECT_EQ(Improve("I_TIPS").level, 8);
  EXPECT_EQ(Diamonds(), 15);
  EXPECT_TRUE(before->isDisposed());
  EXPECT_EQ(RowOf("I_TIPS").Page("c1"), 1);
}

TEST_F(ImproveListItem, DiamondsWonMeanwhileEnableNoButtonUntilTheListIsRebuilt) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetImprove(s, "I_MULTI", 2); }));
  Open();
  // 15 + 100 = 115 diamonds would cover the price of 26, yet the row keeps the state it was built
  // with. The purchase of I_M1 below rebuilds the whole list, and 110 diamonds are still enough.
  R::DataMGR::Instance().AddDiamond(100);
  RunFor(1.0f);
  EXPECT_FALSE(RowOf("I_MULTI").Enabled("button_up"));
  ASSERT_TRUE(RowOf("I_M1").Click("button_up"));
  EXPECT_TRUE(RowOf("I_MULTI").Enabled("button_up"));
}

// A cap of 0 (a row without levels) shows the bar full, never a division by zero.
TEST_F(ImproveListItem, AnImprovementWithoutLevelsShowsAFullBar) {
  ASSERT_TRUE(BootWithSave());
  // The table row is changed before Open, since the bar and the page are worked out while the list
  // is built. Level 0 already reaches a cap of 0, hence page 1.
  const_cast<R::ImproveConf*>(Improve("I_VIP").conf)->max_level = 0;
  Open();
  EXPECT_DOUBLE_EQ(RowOf("I_VIP").Value("progbar"), 100.0);
  EXPECT_EQ(RowOf("I_VIP").Text("progbar/text_progress"), "0/0");
  EXPECT_EQ(RowOf("I_VIP").Page("c1"), 1);
}

}  // namespace
