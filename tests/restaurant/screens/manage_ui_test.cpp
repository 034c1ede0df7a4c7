#include "restaurant/screens/manage_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "screen_game.h"

namespace {

namespace R = Tovu::Restaurant;
using Driver = test::UIDriver;
using Names = std::vector<std::string>;
using hmtest::Json;
using R::GuideMessage;
using Row = R::ManageListItem;

constexpr int kStaffs = 8;

// The manage screen as the main screen's button opens it.
class ManageScreenGame : public hmtest::ScreenGame {
 protected:
  void Open() {
    ASSERT_TRUE(Driver::Click("MainUI", "button_manage"));
    RunFor(0.3f);
    ASSERT_EQ(TopScreen(), "ManageUI");
  }
  static R::MachineData& Machine(const std::string& id) { return *R::MachineDataMGR::Instance().Find(id); }
  static std::shared_ptr<Row> RowAt(int i) {
    return std::dynamic_pointer_cast<Row>(Driver::Row("ManageUI", "ScrollList", i).root());
  }
  static int PageOf(int row) { return Driver::Row("ManageUI", "ScrollList", row).Page("c1"); }
  static R::RestarantConf& Conf() {
    return const_cast<R::RestarantConf&>(*R::RestarantDataMGR::Instance().GetCurrentData().conf);
  }
};

class ManageUI : public ManageScreenGame {};
class ManageListItem : public ManageScreenGame {};

TEST_F(ManageUI, ShowsTheRestaurantsFiguresAndOneRowPerMachine) {
  ASSERT_TRUE(BootWithSave());
  Open();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "ManageUI"}));
  EXPECT_EQ(Heard(GuideMessage::MAMAGE_UI_OPEN), 1);
  const R::DeptDataMGR& depts = R::DeptDataMGR::Instance();
  EXPECT_EQ(Driver::Text("ManageUI", "profits/text_attr"),
            R::NumTool::ToStr(R::MachineDataMGR::Instance().GetProfits(true), 1) + "/min");
  EXPECT_EQ(Driver::Text("ManageUI", "customers/text_attr"), R::NumTool::ToStr(depts.GetCustomerFlow(), 1) + "/min");
  EXPECT_EQ(Driver::Text("ManageUI", "staffs/text_attr"),
            R::NumTool::ToStr(depts.GetTotalStaffEfficiency(), 1) + "/min");
  EXPECT_EQ(Driver::Text("ManageUI", "parking/text_attr"), R::ScreenText::Shortest(depts.GetParkingFree()) + "/4");
  EXPECT_EQ(Driver::Text("ManageUI", "dining/text_attr"), R::ScreenText::Shortest(depts.GetDiningFree()) + "/4");
  EXPECT_EQ(Driver::Page("ManageUI", "staffs/c2"), depts.GetStaffEfficiencyGradle());
  EXPECT_EQ(Driver::Page("ManageUI", "parking/c2"), depts.GetParkingFreeGradle());
  EXPECT_EQ(Driver::Page("ManageUI", "dining/c2"), depts.GetDiningFreeGradle());
  ASSERT_EQ(Driver::ListCount("ManageUI", "ScrollList"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RowAt(i)->machineId, Conf().machineIDs[i]);

  // The figures follow the restaurant every 0.5 s.
  ++Machine("M1").level;
  const std::string profits = R::NumTool::ToStr(R::MachineDataMGR::Instance().GetProfits(true), 1) + "/min";
  RunFor(0.5f);
  EXPECT_EQ(Driver::Text("ManageUI", "profits/text_attr"), profits);

  ASSERT_TRUE(Driver::Click("ManageUI", "button_exit"));
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_CLOSE), 1) << "the manage screen has no closing message of its own";
}

// The second restaurant has four machines; a count above the machines a restaurant lists
// lists those it has.
TEST_F(ManageUI, TheListHoldsTheRestaurantsMachineCountAndNoMoreThanItLists) {
  ASSERT_TRUE(BootWithSave([](Json& s) { s["restarantID"] = "R2"; }));
  Open();
  ASSERT_EQ(Driver::ListCount("ManageUI", "ScrollList"), 4);
  EXPECT_EQ(RowAt(3)->machineId, "M4");
  EXPECT_EQ(PageOf(3), Row::kLocked);
  Conf().machine_num = 9;
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_MANAGE_LIST);
  EXPECT_EQ(Driver::ListCount("ManageUI", "ScrollList"), 4);
}

// The guide points at the second row's unlock button; without a second row there is no
// rectangle to point at.
TEST_F(ManageUI, TheGuidesRectangleIsTheSecondRowsUnlockButtonOnTheScreen) {
  ASSERT_TRUE(BootWithSave());
  Open();
  auto screen = Screen<R::ManageUI>("ManageUI");
  const std::optional<engine::Rect> r = screen->GetRect();
  ASSERT_TRUE(r);
  auto button = RowAt(1)->button_unlock;
  const engine::Vector2 corner = button->LocalToGlobal({0, 0});
  EXPECT_EQ(engine::Vector2(r->x, r->y), corner);
  EXPECT_EQ(engine::Vector2(r->x, r->y), engine::Vector2(20 + 470, 520 + 210 + 110)) << "list, row 1, button";
  EXPECT_EQ(engine::Vector2(r->width, r->height), engine::Vector2(190, 76));
  const engine::Rect exit = screen->GetButtonExitRect();
  EXPECT_EQ(engine::Vector2(exit.x, exit.y), engine::Vector2(620, 110));

  Conf().machine_num = 1;
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_MANAGE_LIST);
  EXPECT_FALSE(screen->GetRect());
}

// A refresh sent in the frame the screen was destroyed reaches no one (its handler is
// removed only on the next frame).
TEST_F(ManageUI, ARefreshJustAfterTheScreenWasDestroyedBuildsNothing) {
  ASSERT_TRUE(BootWithSave());
  Open();
  auto list = Screen<R::ManageUI>("ManageUI")->ScrollList;
  R::UIMGR::Instance().SafePop("ManageUI");
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_MANAGE_LIST);
  EXPECT_EQ(list->numChildren(), 0);
  RunFor(1.0f);
}

TEST_F(ManageListItem, AnOnlyUnlockedMachineIsNormalAndAMachineToUnlockShowsWhatItLacks) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetMoney(s, "1000"); }));
  Open();
  EXPECT_EQ(PageOf(0), Row::kNormal) << "the only unlocked machine, whatever its price";
  EXPECT_EQ(PageOf(1), Row::kRatingShort) << "rating 3 of the 5 the fryer needs";
  EXPECT_EQ(PageOf(2), Row::kLocked);
  EXPECT_FALSE(Driver::Row("ManageUI", "ScrollList", 1).Visible("button_unlock"));
  // The stars the fryer needs: rating 5 against the diner's thresholds 4, 6, ...
  const float p = R::DeptDataMGR::Instance().RatingToProgress(5);
  EXPECT_FLOAT_EQ(p, 1.5f);
  EXPECT_EQ(Driver::Row("ManageUI", "ScrollList", 1).Text("text_rating"), "0.75");
  EXPECT_DOUBLE_EQ(Driver::Row("ManageUI", "ScrollList", 1).Value("rating"), 15.0);
  EXPECT_EQ(Driver::Row("ManageUI", "ScrollList", 1).Text("button_unlock/text_cost"), R::NumTool::ToStr(2500, 0));
  EXPECT_EQ(Driver::Row("ManageUI", "ScrollList", 0).Text("text_level"), "Lv.3");
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Loader>(Driver::Row("ManageUI", "ScrollList", 0).Find("loader_icon1"))->url(),
            "ui://Hollowmere/machine_m1_small");
}

TEST_F(ManageListItem, MoneyArrivingTurnsAShortRowToUnlockableWithinItsRefresh) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "1000");
    SetDept(s, kStaffs, 3);  // rating 5
  }));
  Open();
  EXPECT_EQ(PageOf(1), Row::kMoneyShort);
  R::DataMGR::Instance().AddDollar(2000);
  RunFor(0.31f);
  EXPECT_EQ(PageOf(1), Row::kToUnlock);
  EXPECT_TRUE(Driver::Row("ManageUI", "ScrollList", 1).Visible("button_unlock"));
}

TEST_F(ManageListItem, UnlockBuysTheMachineAndTheRebuiltListShowsTheNextOne) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "3000");
    SetDept(s, kStaffs, 3);
  }));
  Open();
  auto first = RowAt(1);
  ASSERT_TRUE(Driver::Row("ManageUI", "ScrollList", 1).Click("button_unlock"));
  EXPECT_EQ(Machine("M2").lockMode, R::LockMode::UNLOCKED);
  EXPECT_DOUBLE_EQ(Money(), 500);
  EXPECT_EQ(Heard(GuideMessage::UNLOCK_MACHINE), 1);
  EXPECT_TRUE(first->isDisposed()) << "rebuilt at once";
  ASSERT_EQ(Driver::ListCount("ManageUI", "ScrollList"), 3);
  EXPECT_EQ(PageOf(1), Row::kBest) << "the fryer sells dearer than the grill";
  EXPECT_EQ(PageOf(0), Row::kLeast);
  EXPECT_EQ(PageOf(2), Row::kRatingShort) << "the soda fountain is next, at rating 9";
}

// An unlock that ends a guide clears the stack inside the row's own click: the refresh
// that follows reaches no one.
TEST_F(ManageListItem, AStackClearedInsideTheUnlockClickRebuildsNothing) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "3000");
    SetDept(s, kStaffs, 3);
  }));
  Open();
  auto list = Screen<R::ManageUI>("ManageUI")->ScrollList;
  R::EventOwner owner;
  R::EventManager::Instance()->RegisterEvent(R::MESSAGE_ID::GUIDE_ACTION, owner,
                                             R::EventHandler([](const std::vector<Tovu::Obj>*) {
                                               R::UIMGR::Instance().Clear();
                                             }));
  ASSERT_TRUE(Driver::Row("ManageUI", "ScrollList", 1).Click("button_unlock"));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(Machine("M2").lockMode, R::LockMode::UNLOCKED);
  EXPECT_EQ(list->numChildren(), 0);
  R::EventManager::Instance()->UnRegisterEvent(R::MESSAGE_ID::GUIDE_ACTION, owner);
  RunFor(0.5f);
}

// No two machines of the tables ever sell at one price, so the grill is set to the
// fryer's first price directly: the segment of its first levels at level 23.
TEST_F(ManageListItem, TwoUnlockedMachinesOfOnePriceAreBothTheCheapest) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetMachine(s, "M2", 1); }));
  Machine("M1").level = 23;
  Machine("M1").segLevel = 1;
  ASSERT_DOUBLE_EQ(Machine("M1").GetPrice(true), Machine("M2").GetPrice(true));
  Open();
  EXPECT_EQ(PageOf(0), Row::kLeast);
  EXPECT_EQ(PageOf(1), Row::kLeast);
}

// Only the row of the machine to unlock buys, and only with both its rating and its cost
// met: another row's press, or one short of the rating, buys nothing.
TEST_F(ManageListItem, OnlyTheRowOfTheMachineToUnlockWithRatingAndCostMetUnlocks) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetMoney(s, "1M"); }));
  Open();
  ASSERT_EQ(PageOf(1), Row::kRatingShort);
  RowAt(1)->Unlock();  // its button is hidden on this page; the call itself must refuse
  RowAt(0)->Unlock();
  RowAt(2)->Unlock();
  EXPECT_EQ(Machine("M2").lockMode, R::LockMode::TO_UNLOCK);
  EXPECT_EQ(Machine("M3").lockMode, R::LockMode::LOCKED);
  EXPECT_EQ(Heard(GuideMessage::UNLOCK_MACHINE), 0);
  EXPECT_DOUBLE_EQ(Money(), 1e6);
}

}  // namespace
