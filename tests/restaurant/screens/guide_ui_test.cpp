/*
 * Runs guide rows through the guide manager and checks where the dialog, mask, highlight frame and
 * finger end up. Most tests write rows, start the first guide and then compare on-screen
 * rectangles with the target's own rectangle. Guide messages move the guide from row to row, so
 * the order in which they are sent decides which pointers are showing. Other tests push the
 * screens by hand and feed them a rectangle or a message directly, to check the geometry without a
 * guide. The stack and the guide manager are shared, so what a test pushes first affects the
 * pointers laid later.
 */
#include "restaurant/screens/guide_ui.h"

#include <gtest/gtest.h>

#include <memory>

#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/screens/guide_target.h"
#include "restaurant/screens/main_ui.h"
#include "restaurant/screens/screen_game.h"
#include "restaurant/screens/watch_ad_ui.h"

namespace {

using namespace hmtest;
namespace R = Tovu::Restaurant;
using progresstest::Cells;
using test::UIDriver;

// Rows laying pointers: a step of the first guide per test.
class GuideOverlays : public ScreenTest {
 protected:
  // Starts the first guide on `row`, whose ID is overwritten with "f0". The second row waits for
  // ORDER_END, so the guide rests on `row` until a test sends that message. The rows must be
  // written before Init, and Init must come before StartFirst.
  void Lay(Cells row) {
    row["ID"] = "f0";
    WriteGuides({row, {{"ID", "f1"}, {"trigger", "ORDER_END"}}});
    Guides().Init();
    Guides().StartFirst();
  }
  // Takes the cells by value and switches on all three pointers, so a test names only what
  // differs, such as the target. It sets no "enableMainUI": a test that needs the main screen
  // pushes it itself.
  static Cells Pointers(Cells more = {}) {
    more["enableMask"] = more["enableHighlight"] = more["enableFinger"] = "1";
    return more;
  }
  static engine::Rect RectOf(const char* screen, const char* path) { return UIDriver::Rect(screen, path); }
};

// The fixtures bear the names of the screens they test, so the tests write R:: when they mean the
// screen.
class GuideUI : public GuideOverlays {};
class GuideMaskUI : public GuideOverlays {};
class GuideFingerUI : public GuideOverlays {};
class GuideHighlightUI : public GuideOverlays {};

TEST_F(GuideUI, ShowsTheRowsTextInFrontOfEveryScreenAndCannotBeHidden) {
  Lay({{"enableDialog", "1"}, {"des", "Tap the grill"}, {"enableMainUI", "1"}});
  auto dialog = R::UIMGR::Instance().GetUI<R::GuideUI>("GuideUI");
  ASSERT_TRUE(dialog && dialog->view);
  EXPECT_TRUE(dialog->isGuide);
  // 150 also puts the dialog in front of the guide's own pointers, which the tests below find at
  // 130 (mask), 120 (finger) and 110 (highlight).
  EXPECT_EQ(dialog->view->sortingOrder(), 150);
  EXPECT_EQ(UIDriver::Text("GuideUI", "text_guide"), "Tap the grill");
  // The main screen came after it with HIDE, and hid nothing of the guide's.
  EXPECT_EQ(Stack(), (Names{"GuideUI", "MainUI"}));
  EXPECT_TRUE(UIDriver::Visible("GuideUI", "button_next"));
  EXPECT_GT(dialog->view->sortingOrder(), R::UIMGR::Instance().GetUI("MainUI")->view->sortingOrder());
  dialog->Hide();
  EXPECT_TRUE(dialog->view->visible());
  R::UIMGR::Instance().Pop();  // pops the main screen, never the dialog
  EXPECT_EQ(Stack(), (Names{"GuideUI"}));
}

// A target given relative to the screen: the centre in fractions of the root's width and
// height, both sizes in fractions of its width.
TEST_F(GuideMaskUI, ANoneTargetIsTheRowsRectangleRelativeToTheScreen) {
  Lay(Pointers({{"maskType", "NONE"}, {"highlightSize", "(0.5,0.5,0.2,0.1)"}}));
  EXPECT_EQ(Stack(), (Names{"GuideMaskUI", "GuideHighlightUI", "GuideFingerUI"}));
  auto mask = R::UIMGR::Instance().GetUI<R::GuideMaskUI>("GuideMaskUI");
  EXPECT_TRUE(mask->isGuide);
  EXPECT_EQ(mask->view->sortingOrder(), 130);
  // The root is 720 by 1280 here. The size is 0.2 * 720 = 144 by 0.1 * 720 = 72, and the centre is
  // (360, 640), so the corner is (360 - 72, 640 - 36) = (288, 604).
  EXPECT_EQ(AsBox(RectOf("GuideMaskUI", "mask")), (Box{288, 604, 144, 72}));
  const engine::Rect frame = RectOf("GuideHighlightUI", "highlight");
  // The frame is larger than the hole by a fifth of its width, 28.8, on both axes: 144 + 28.8 =
  // 172.8 and 72 + 28.8 = 100.8. Half of that, 14.4, comes off each corner coordinate: 288 - 14.4
  // = 273.6 and 604 - 14.4 = 589.6.
  EXPECT_FLOAT_EQ(frame.x, 273.6f);
  EXPECT_FLOAT_EQ(frame.y, 589.6f);
  EXPECT_FLOAT_EQ(frame.width, 172.8f);
  EXPECT_FLOAT_EQ(frame.height, 100.8f);
  EXPECT_EQ(engine::Vector2(RectOf("GuideFingerUI", "n1").x, RectOf("GuideFingerUI", "n1").y),
            engine::Vector2(360, 640));
}

TEST_F(GuideMaskUI, AnEmptyRectangleOrTheRestaurantUnlockTargetLaysNothing) {
  for (const char* type : {"NONE", "BUTTON_UNLOCK_RESTARANT"}) {
    SCOPED_TRACE(type);
    // Each round starts from an empty stack, so pointers left over from the first type can't be
    // mistaken for the second's.
    R::UIMGR::Instance().Clear();
    Lay(Pointers({{"maskType", type}}));
    EXPECT_EQ(Stack(), Names{});
  }
}

// A target screen that is not on the stack: the pointers come, where their components put
// them.
TEST_F(GuideMaskUI, WithoutItsTargetScreenThePointersStayWhereThePackagePutsThem) {
  ExpectError("GetUI MachineUI");
  Lay(Pointers({{"maskType", "MACHINE_UP_LEVEL"}}));
  EXPECT_EQ(Stack(), (Names{"GuideMaskUI", "GuideHighlightUI", "GuideFingerUI"}));
  // The package's own box: 200 by 200 around (360, 640), the middle of the screen. The test with a
  // single task row expects the same box.
  EXPECT_EQ(AsBox(RectOf("GuideMaskUI", "mask")), (Box{260, 540, 200, 200}));
}

TEST_F(GuideMaskUI, ATargetOfTheMainScreenIsItsButtonInTheMasksSpace) {
  R::UIMGR::Instance().Push(std::make_shared<R::MainUI>(), R::UIMode::NONE);
  // Measured before the guide starts, as the reference for both pointers: the mask must match the
  // whole rectangle, the finger its centre with the fraction cut off.
  const engine::Rect manage = RectOf("MainUI", "button_manage");
  Lay(Pointers({{"maskType", "BUTTON_MANAGE"}}));
  EXPECT_EQ(AsBox(RectOf("GuideMaskUI", "mask")), AsBox(manage));
  EXPECT_EQ(RectOf("GuideFingerUI", "n1").x, static_cast<int>(manage.x + manage.width / 2));
}

// Both tabs of the boost screen are targets: the pointers land on the tab.
TEST_F(GuideMaskUI, ATargetOfTheBoostScreenIsItsTabInTheMasksSpace) {
  WriteGuides({Pointers({{"ID", "f0"}, {"maskType", "AD_PROFITS"}}),
               Pointers({{"ID", "f1"}, {"trigger", "ORDER_END"}, {"maskType", "AD_CAR"}}),
               {{"ID", "f2"}, {"trigger", "ORDER_BEGIN"}}});
  R::UIMGR::Instance().Push(std::make_shared<R::WatchAdUI>(), R::UIMode::NONE);
  Guides().Init();
  Guides().StartFirst();
  for (const char* tab : {"button_tab_profits", "button_tab_carrate"}) {
    SCOPED_TRACE(tab);
    const engine::Rect target = RectOf("WatchAdUI", tab);
    // Two empty rectangles would compare equal below, so the tab must have a real width first.
    ASSERT_GT(target.width, 0);
    EXPECT_EQ(AsBox(RectOf("GuideMaskUI", "mask")), AsBox(target));
    EXPECT_EQ(RectOf("GuideFingerUI", "n1").x, static_cast<int>(target.x + target.width / 2));
    EXPECT_EQ(RectOf("GuideFingerUI", "n1").y, static_cast<int>(target.y + target.height / 2));
    // After the first pass this moves the guide from f0 to f1, whose target is the second tab.
    // After the second pass f2 is next, and it waits for ORDER_BEGIN.
    Send(R::GuideMessage::ORDER_END);
  }
}

// The first guide's mask leaves a finger only its target; one without a target, or
// another guide's, only points.
TEST_F(GuideMaskUI, DuringTheFirstGuideOnlyTheTargetAnswersAFinger) {
  // f0 has a target on the main screen, f1 one on a screen that is not open, and f2 is the row
  // with which the first guide ends. The TIPS rows form a separate guide, started by CLAIM_TIPS,
  // that points at the same button as f0.
  WriteGuides({Pointers({{"ID", "f0"}, {"maskType", "BUTTON_MANAGE"}}),
               Pointers({{"ID", "f1"}, {"trigger", "ORDER_END"}, {"maskType", "BUTTON_MANAGE_CLOSE"}}),
               {{"ID", "f2"}, {"trigger", "ORDER_BEGIN"}, {"enableDuration", "1"}},
               Pointers({{"ID", "tip0"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}, {"maskType", "BUTTON_MANAGE"}}),
               {{"ID", "tip1"}, {"guideType", "TIPS"}, {"trigger", "ORDER_END"}}});
  R::UIMGR::Instance().Push(std::make_shared<R::MainUI>(), R::UIMode::NONE);
  const char* others[] = {"button_expand", "button_ad"};
  // Counts how many of the two other buttons a finger can reach, from 0 to 2. The main screen is
  // looked up anew on each call, because the end of the first guide replaces it and a view kept
  // from before would be stale.
  const auto othersReachable = [&] {
    const test::UIView main = UIDriver::Screen("MainUI");
    int n = 0;
    for (const char* b : others) n += main.Reachable(b);
    return n;
  };
  ASSERT_EQ(othersReachable(), 2);
  Guides().Init();
  Guides().StartFirst();
  EXPECT_TRUE(UIDriver::Reachable("MainUI", "button_manage"));
  EXPECT_EQ(othersReachable(), 0);
  EXPECT_FALSE(UIDriver::Click("MainUI", "button_expand"));
  ExpectWarning("cannot press 'MainUI/button_expand': it is covered");

  // f1 asks for a button of ManageUI, which was never pushed, so the lookup logs this error when
  // the message lays the row.
  ExpectError("GetUI ManageUI");
  Send(R::GuideMessage::ORDER_END);
  ASSERT_TRUE(UIDriver::Screen("GuideMaskUI").valid());
  EXPECT_EQ(othersReachable(), 2) << "a mask without its target";

  Send(R::GuideMessage::ORDER_BEGIN);  // the first guide ends and opens a new main screen
  ASSERT_TRUE(Guides().firstData->finished);
  Send(R::GuideMessage::CLAIM_TIPS);
  ASSERT_TRUE(UIDriver::Screen("GuideMaskUI").valid());
  EXPECT_EQ(othersReachable(), 2) << "another guide's mask";
}

// The task target is the button of the task screen's second row; with one row there is
// none, and the pointers stay where the package puts them.
TEST_F(GuideMaskUI, ATaskTargetIsTheSecondRowAndThereIsNoneWithOneRow) {
  R::TaskDataMGR& tasks = R::TaskDataMGR::Instance();
  tasks.Init();  // a first start enables the first three tasks
  const Cells row = Pointers({{"enableTask", "1"}, {"maskType", "TASK"}});
  Lay(row);
  ASSERT_EQ(UIDriver::ListCount("TaskUI", "tasklist"), 3);
  // Index 1 is the second row. The mask is already on the stack, so the target's rectangle comes
  // out in the mask's space and can be compared with the hole directly.
  const engine::Rect second = R::GuideTargetRect(*UIDriver::Row("TaskUI", "tasklist", 1).Find("n0"));
  EXPECT_EQ(AsBox(RectOf("GuideMaskUI", "mask")), AsBox(second));
  EXPECT_GT(second.y, RectOf("TaskUI", "tasklist").y) << "below the first row";

  tasks.enableList.resize(1);
  // Lay writes and initializes the guides again, so the first guide starts over at the same row
  // and looks for its target in the shortened list.
  Lay(row);
  ASSERT_EQ(UIDriver::ListCount("TaskUI", "tasklist"), 1);
  EXPECT_EQ(AsBox(RectOf("GuideMaskUI", "mask")), (Box{260, 540, 200, 200}));
}

TEST_F(GuideMaskUI, AnUpdateMessageSlidesTheHoleAndTheFingerToTheRectangle) {
  auto mask = std::make_shared<R::GuideMaskUI>();
  auto finger = std::make_shared<R::GuideFingerUI>();
  R::UIMGR::Instance().Push(mask, R::UIMode::NONE);
  R::UIMGR::Instance().Push(finger, R::UIMode::NONE);
  // An update carries the message kind first and the rectangle second. The mask puts its corner at
  // (100, 200), while the finger goes to the centre: 100 + 50 / 2 = 125 and 200 + 30 / 2 = 215.
  const std::vector<Tovu::Obj> update{Tovu::Obj(R::GuideUIMessage::UPDATE), Tovu::Obj(engine::Rect{100, 200, 50, 30})};
  mask->OnGuideUIMsg(&update);
  finger->OnGuideUIMsg(&update);
  EXPECT_EQ(mask->mask->size(), engine::Vector2(50, 30)) << "resized at once";
  // Two frames are enough for the mask's 0.01 s slide but not for the finger's, which is done only
  // after the further 0.2 s below.
  Frames(2);
  EXPECT_EQ(mask->mask->xy(), engine::Vector2(100, 200)) << "slid over 0.01 s";
  EXPECT_NE(finger->n1->xy(), engine::Vector2(125, 215)) << "still sliding";
  RunFor(0.2f);
  EXPECT_EQ(finger->n1->xy(), engine::Vector2(125, 215));
  const std::vector<Tovu::Obj> close{Tovu::Obj(R::GuideUIMessage::CLOSE)};
  mask->OnGuideUIMsg(&close);  // the view framework has no views of the guide: nothing
  EXPECT_EQ(Stack(), (Names{"GuideMaskUI", "GuideFingerUI"}));
}

TEST_F(GuideFingerUI, AloneItGoesToTheTargetsCentreTruncated) {
  Lay({{"enableFinger", "1"}, {"maskType", "NONE"}, {"highlightSize", "(0.1,0.1,0.0625,0.0625)"}});
  EXPECT_EQ(Stack(), (Names{"GuideFingerUI"}));
  auto finger = R::UIMGR::Instance().GetUI<R::GuideFingerUI>("GuideFingerUI");
  EXPECT_EQ(finger->view->sortingOrder(), 120);
  // Neither the view nor the finger graph is opaque, so the finger doesn't take the touches meant
  // for the target beneath it.
  EXPECT_FALSE(finger->view->opaque());
  EXPECT_FALSE(finger->n1->opaque());
  finger->SetRect({10.5f, 20.9f, 3, 3});  // centre (12.0, 22.4)
  EXPECT_EQ(finger->n1->xy(), engine::Vector2(12, 22));
  // The negative centre tells truncation from rounding down, which would give -20 for y.
  finger->SetRect({-10.5f, -20.9f, 3, 3});  // (-9.0, -19.4): toward zero
  EXPECT_EQ(finger->n1->xy(), engine::Vector2(-9, -19));
}

TEST_F(GuideHighlightUI, ItsFrameGrowsByAFifthOfTheTargetsWidthAroundItsCentre) {
  auto frame = std::make_shared<R::GuideHighlightUI>();
  R::UIMGR::Instance().Push(frame, R::UIMode::NONE);
  EXPECT_EQ(frame->view->sortingOrder(), 110);
  EXPECT_FALSE(frame->view->opaque() || frame->bg->opaque() || frame->highlight->opaque());
  frame->SetRect({100, 100, 200, 50});
  // The growth is 200 / 5 = 40 on both axes, taken from the width even for the height: 200 + 40 by
  // 50 + 40, with the corner moved by 20 to (80, 80).
  EXPECT_EQ(AsBox(frame->highlight->rect()), (Box{80, 80, 240, 90}));
  frame->Hide();
  EXPECT_TRUE(frame->view->visible());
}

}  // namespace
