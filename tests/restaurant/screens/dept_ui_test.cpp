#include "restaurant/screens/dept_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/world/ask_screens.h"
#include "screen_game.h"

namespace {

namespace R = Tovu::Restaurant;
using Driver = test::UIDriver;
using Names = std::vector<std::string>;
using hmtest::Json;
using R::DeptType;
using R::GuideMessage;

// DeptType numbers in the save.
constexpr int kDining = 6, kParking = 7;

class DeptUI : public hmtest::ScreenGame {
 protected:
  static R::DeptData& Dept(DeptType type) { return *R::DeptDataMGR::Instance().Find(type); }
  void Open(const std::string& toggle) {
    ASSERT_TRUE(Driver::TapWorld(toggle));
    RunFor(0.8f);
    ASSERT_EQ(Stack().back(), "DeptUI");
  }
  std::shared_ptr<R::DeptUI> Shown() { return Screen<R::DeptUI>("DeptUI"); }
};

TEST_F(DeptUI, ATapOnTheDiningShowsItsFreeSeatsOutOfAllAndAnUpgradeRaisesBoth) {
  ASSERT_TRUE(BootWithSave());
  Open("Toggle_Dining");
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "DeptUI"}));
  EXPECT_EQ(Shown()->deptType, DeptType::DT_DINING);
  EXPECT_EQ(Heard(GuideMessage::DEPT_UI_OPEN), 1) << "every time it opens";
  const R::DeptDataMGR& depts = R::DeptDataMGR::Instance();
  EXPECT_EQ(Driver::Text("DeptUI", "text_level"), "Lv.1");
  EXPECT_EQ(Driver::Page("DeptUI", "c3"), R::DeptUI::kFigureSeats);
  EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), R::ScreenText::Shortest(depts.GetDiningFree()) + "/4");
  EXPECT_EQ(Driver::Page("DeptUI", "c2"), depts.GetDiningFreeGradle());
  EXPECT_EQ(Driver::Page("DeptUI", "c1"), 0);
  const double cost = Dept(DeptType::DT_DINING).getUpcost();
  EXPECT_EQ(Driver::Text("DeptUI", "button_upgrade/text_cost"), R::NumTool::ToStr(cost, 1));

  const double before = Money();
  ASSERT_TRUE(Driver::Click("DeptUI", "button_upgrade"));
  EXPECT_DOUBLE_EQ(Money(), before - cost);
  EXPECT_EQ(Driver::Text("DeptUI", "text_level"), "Lv.2");
  EXPECT_EQ(Heard(GuideMessage::DEPT_UP_LEVEL), 1);
  RunFor(0.5f);
  EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), R::ScreenText::Shortest(depts.GetDiningFree()) + "/5");

  ASSERT_TRUE(Driver::Click("DeptUI", "button_exit"));
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Heard(GuideMessage::DEPT_UI_CLOSE), 1);
}

// Ten seats: free out of all, live every 0.5 s, and the grade from the free share (drawn
// when the screen opens or a level is bought).
TEST_F(DeptUI, TheSeatsGradeFollowsTheShareOfFreeSeats) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetDept(s, kDining, 7); }));
  int occupied = 0;
  R::AskWorld().diningOccupied = [&occupied] { return occupied; };
  struct Case {
    int occupied;
    const char* text;
    int grade;
  };
  const Case cases[] = {{3, "7/10", 0}, {8, "2/10", 1}, {9, "1/10", 1}, {10, "0/10", 2}};
  for (const Case& c : cases) {
    occupied = c.occupied;
    R::AskScreens().openDept(DeptType::DT_DINING);
    RunFor(0.3f);
    EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), c.text) << c.occupied;
    EXPECT_EQ(Driver::Page("DeptUI", "c2"), c.grade) << c.occupied;
  }
  occupied = 4;
  RunFor(0.5f);
  EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), "6/10") << "the free count is live";
}

// A cashier shows its level and cost only: grade 0, the package's figure page and text.
// At its top level (1) the button follows the cost alone, and an upgrade changes nothing.
TEST_F(DeptUI, ACashierKeepsThePackagesFigureAndAtItsTopLevelAnUpgradeChangesNothing) {
  ASSERT_TRUE(BootWithSave());
  Open("Toggle_Cashier");
  EXPECT_EQ(Driver::Page("DeptUI", "c2"), 0);
  EXPECT_EQ(Driver::Page("DeptUI", "c3"), 0);
  EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), "");
  EXPECT_EQ(Driver::Page("DeptUI", "c1"), 1);
  EXPECT_TRUE(Driver::Enabled("DeptUI", "button_upgrade")) << "a cost of 0 is affordable";
  const double before = Money();
  ASSERT_TRUE(Driver::Click("DeptUI", "button_upgrade"));
  EXPECT_EQ(Dept(DeptType::DT_CASHIER).level, 1);
  EXPECT_DOUBLE_EQ(Money(), before);
  EXPECT_EQ(Heard(GuideMessage::DEPT_UP_LEVEL), 0);
}

TEST_F(DeptUI, TheStaffShowTheirEfficiencyAndTheParkingItsFreePlaces) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetDept(s, kParking, 3); }));
  Open("Toggle_Staffs");
  const R::DeptDataMGR& depts = R::DeptDataMGR::Instance();
  EXPECT_EQ(Driver::Page("DeptUI", "c3"), R::DeptUI::kFigureStaff);
  EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), R::NumTool::ToStr(Dept(DeptType::DT_STAFFS).getEfficiency(), 1) + "/min");
  EXPECT_EQ(Driver::Page("DeptUI", "c2"), depts.GetStaffEfficiencyGradle());
  R::AskScreens().openDept(DeptType::DT_PARKING);
  RunFor(0.3f);
  EXPECT_EQ(Driver::Page("DeptUI", "c3"), R::DeptUI::kFigureParking);
  EXPECT_EQ(Driver::Text("DeptUI", "text_attr"), R::ScreenText::Shortest(depts.GetParkingFree()) + "/6");
  EXPECT_EQ(Driver::Page("DeptUI", "c2"), depts.GetParkingFreeGradle());
}

// Held, the upgrade repeats while the money and the levels last, with the upgrade sound;
// during the first guide it does not.
TEST_F(DeptUI, HoldingRepeatsTheUpgradeUntilTheMoneyOrTheLevelsRunOut) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetMoney(s, "1M"); }));
  Open("Toggle_Parking");
  ASSERT_TRUE(Driver::Hold("DeptUI", "button_upgrade", 2.0f));
  const R::DeptData& parking = Dept(DeptType::DT_PARKING);
  EXPECT_EQ(parking.level, parking.maxLevel);
  EXPECT_EQ(Heard(GuideMessage::DEPT_UP_LEVEL), parking.maxLevel - 1);
  EXPECT_EQ(Driver::Page("DeptUI", "c1"), 1);
}

TEST_F(DeptUI, DuringTheFirstGuideHoldingRepeatsNothing) {
  ASSERT_TRUE(BootFirstStart());
  R::DataMGR::Instance().AddDollar(1e9);
  R::AskScreens().openDept(DeptType::DT_PARKING);
  RunFor(0.3f);
  ASSERT_TRUE(Driver::Hold("DeptUI", "button_upgrade", 1.0f));
  EXPECT_EQ(Dept(DeptType::DT_PARKING).level, 1);
  ASSERT_TRUE(Driver::Click("DeptUI", "button_exit2"));
  RunFor(0.5f);
  EXPECT_EQ(Stack().back(), "DeptUI") << "beside the panel is no exit during the first guide";
}

TEST_F(DeptUI, AScreenClearedInsideItsOwnUpgradeClickStopsThere) {
  ASSERT_TRUE(BootWithSave());
  Open("Toggle_Dining");
  R::EventOwner owner;
  R::EventManager::Instance()->RegisterEvent(R::MESSAGE_ID::GUIDE_ACTION, owner,
                                             R::EventHandler([](const std::vector<Tovu::Obj>*) {
                                               R::UIMGR::Instance().Clear();
                                             }));
  ASSERT_TRUE(Driver::Click("DeptUI", "button_upgrade"));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(Dept(DeptType::DT_DINING).level, 2);
  R::EventManager::Instance()->UnRegisterEvent(R::MESSAGE_ID::GUIDE_ACTION, owner);
  RunFor(0.5f);
}

// A screen left during "in" is on its way out: it announces its close, not its opening.
TEST_F(DeptUI, LeftDuringInItAnnouncesNoOpening) {
  ASSERT_TRUE(BootWithSave());
  ASSERT_TRUE(Driver::TapWorld("Toggle_Dining"));
  RunFor(0.1f);
  ASSERT_TRUE(Driver::Click("DeptUI", "button_exit"));
  RunFor(0.8f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Heard(GuideMessage::DEPT_UI_OPEN), 0);
  EXPECT_EQ(Heard(GuideMessage::DEPT_UI_CLOSE), 1);
}

TEST_F(DeptUI, AScreenDestroyedDuringOutNeverPopsItsSuccessor) {
  ASSERT_TRUE(BootWithSave());
  Open("Toggle_Dining");
  ASSERT_TRUE(Driver::Click("DeptUI", "button_exit"));
  RunFor(0.1f);
  R::AskScreens().openDept(DeptType::DT_STAFFS);
  RunFor(0.8f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "DeptUI"}));
  EXPECT_EQ(Shown()->deptType, DeptType::DT_STAFFS);
  EXPECT_EQ(Heard(GuideMessage::DEPT_UI_CLOSE), 0);
}

TEST_F(DeptUI, AClearInTheMiddleOfALongPressEndsTheRepeats) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetMoney(s, "1M"); }));
  Open("Toggle_Staffs");
  auto button = Driver::Screen("DeptUI").Find("button_upgrade");
  ui::stage::TouchBeginOn(button.get());
  RunFor(0.4f);
  const int level = Dept(DeptType::DT_STAFFS).level;
  EXPECT_GT(level, 1);
  R::UIMGR::Instance().Clear();
  button.reset();
  RunFor(0.5f);
  ui::stage::TouchEnd();
  EXPECT_EQ(Dept(DeptType::DT_STAFFS).level, level);
}

}  // namespace
