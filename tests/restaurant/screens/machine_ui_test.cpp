#include "restaurant/screens/machine_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/scene_objects.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/world/ask_screens.h"
#include "restaurant/world/camera_mgr.h"
#include "screen_game.h"
#include "services/sound_mgr.h"

namespace {

namespace R = Tovu::Restaurant;
using Driver = test::UIDriver;
using Names = std::vector<std::string>;
using hmtest::Json;
using Tovu::Restaurant::GuideMessage;

class MachineUI : public hmtest::ScreenGame {
 protected:
  static R::MachineData& Machine(const std::string& id) { return *R::MachineDataMGR::Instance().Find(id); }
  // Taps the machine's object in the world and lets "in" play.
  void Open(const std::string& toggle = "Toggle_M1") {
    ASSERT_TRUE(Driver::TapWorld(toggle));
    RunFor(0.8f);
    ASSERT_EQ(Stack().back(), "MachineUI");
  }
  std::shared_ptr<R::MachineUI> Shown() { return Screen<R::MachineUI>("MachineUI"); }
  static int UpgradeSounds() {
    int n = 0;
    for (const auto& r : engine::audio::Recording()) n += r.clip == Tovu::SoundMGR::Instance()->clipUpGrade->name;
    return n;
  }
  static int Plays(const R::FxList& fx) {
    int n = 0;
    for (const auto& ps : fx) n += ps ? ps->playCount() : 0;
    return n;
  }
  // A first start, the guide at its grill step ("tap the grill") as the world's car has
  // ordered and picked up its order; with money for a few levels.
  void ToGrillStep() {
    ASSERT_TRUE(BootFirstStart());
    R::DataMGR::Instance().AddDollar(1e6);
    Send(GuideMessage::ORDER_END);
    Send(GuideMessage::DRIVE_PICK_END);
    ASSERT_EQ(Step(), "g1_02");
  }
  static std::string Step() {
    const R::GuideConf* row = R::GuideDataMGR::Instance().GetCurConf();
    return row ? row->ID : "";
  }
  // The ground point the main camera looks at.
  static engine::Vector3 LookAt() {
    const engine::Transform& t = engine::Camera::Main()->transform();
    return R::MathUtil::GetLinePlaneCrossPoint(t.forward(), t.position(), engine::Vector3::Up(), engine::Vector3::Zero());
  }
};

// The way a player opens a machine and buys a level, with a thousand dollars.
TEST_F(MachineUI, ATapOnTheFirstMachineOpensItAndAnUpgradeTakesItsCostAndIsAnnounced) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "1000");
    SetMachine(s, "M1", 1);
  }));
  Open();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "MachineUI"}));
  EXPECT_FALSE(Driver::Screen("MainUI").root()->visible()) << "pushed with HIDE";
  EXPECT_EQ(Driver::Text("MachineUI", "progBar/text_level"), "1");
  EXPECT_EQ(Driver::Text("MachineUI", "progBar/text_maxLevel"), "10");
  EXPECT_EQ(Driver::Text("MachineUI", "text_machineName"), "Grill");
  EXPECT_EQ(Driver::Page("MachineUI", "c1"), 0);
  const R::MachineData& m1 = Machine("M1");
  const double cost = m1.GetUpCost();
  EXPECT_EQ(Driver::Text("MachineUI", "button_upgrade/text_cost"), R::NumTool::ToStr(cost, 1));
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Loader>(Driver::Screen("MachineUI").Find("loader_icon"))->url(),
            "ui://Hollowmere/machine_m1_big");
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_OPEN), 0) << "only during the first guide";

  const double before = Money();
  ASSERT_TRUE(Driver::Click("MachineUI", "button_upgrade"));
  EXPECT_EQ(Driver::Text("MachineUI", "progBar/text_level"), "2");
  EXPECT_DOUBLE_EQ(Money(), before - cost);
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UP_LEVEL), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::RichTextField>(Driver::Screen("MachineUI").Find("text_price"))->plainText(),
            "Price " + R::NumTool::ToStr(m1.GetPrice(true), 1));
  EXPECT_DOUBLE_EQ(Driver::Value("MachineUI", "progBar"), m1.GetProgress());

  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  EXPECT_EQ(Stack().back(), "MachineUI") << "until \"out\" has played";
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_CLOSE), 1);
  EXPECT_TRUE(Driver::Visible("MainUI", ""));
}

TEST_F(MachineUI, TheUpgradeButtonFollowsTheMoneyAndAtTheTopLevelAnUpgradeOnlyPlaysAndIsAnnounced) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "0");
    SetMachine(s, "M1", 99, 4);
  }));
  Open();
  EXPECT_FALSE(Driver::Enabled("MachineUI", "button_upgrade"));
  EXPECT_FALSE(Driver::Click("MachineUI", "button_upgrade")) << "a disabled button takes no tap";
  ExpectWarning("cannot press 'MachineUI/button_upgrade': it is not enabled");
  R::DataMGR::Instance().AddDollar(Machine("M1").GetUpCost());
  EXPECT_FALSE(Driver::Enabled("MachineUI", "button_upgrade"));
  RunFor(0.21f);
  EXPECT_TRUE(Driver::Enabled("MachineUI", "button_upgrade")) << "refreshed every 0.2 s";

  // The last level: "c1" shows the top, the button still follows the money only.
  ASSERT_TRUE(Driver::Click("MachineUI", "button_upgrade"));
  EXPECT_EQ(Machine("M1").level, 100);
  EXPECT_EQ(Driver::Page("MachineUI", "c1"), 1);
  auto screen = Shown();
  const int clicks = Plays(screen->clickButtonFx), progress = Plays(screen->progFx);
  R::DataMGR::Instance().AddDollar(Machine("M1").GetUpCost());
  RunFor(0.21f);
  ASSERT_TRUE(Driver::Click("MachineUI", "button_upgrade"));
  EXPECT_EQ(Machine("M1").level, 100);
  ASSERT_FALSE(screen->clickButtonFx.empty() || screen->progFx.empty());
  EXPECT_EQ(Plays(screen->clickButtonFx), clicks + static_cast<int>(screen->clickButtonFx.size()));
  EXPECT_EQ(Plays(screen->progFx), progress + static_cast<int>(screen->progFx.size()));
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UP_LEVEL), 2);
}

// Holding the upgrade button for 2 s: the first repeat comes once the press has lasted
// 0.1 s, then the wait between repeats shrinks by 0.005 s down to 0.05 s; the release is
// no tap, and the wait is back at 0.1 s on the next pass.
TEST_F(MachineUI, HoldingRepeatsTheUpgradeWithTheWaitShrinkingFromATenthToATwentiethOfASecond) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "1T");
    SetMachine(s, "M1", 1);
  }));
  Open();
  const double start = engine::time::NowPrecise();
  constexpr float kDt = 1.0f / 1000;
  ASSERT_TRUE(Driver::Screen("MachineUI").Hold("button_upgrade", 2.0f, kDt));
  const std::vector<double> at = TimesOf(GuideMessage::MACHINE_UP_LEVEL);
  ASSERT_GE(at.size(), 20u);
  EXPECT_GE(at[0] - start, 0.1 - kDt) << "not before the press has become a long one";
  EXPECT_LE(at[0] - start, 0.2 + kDt);
  for (size_t i = 1; i < at.size(); ++i) {
    const double wait = std::max(0.1 - 0.005 * static_cast<double>(i), 0.05);
    EXPECT_NEAR(at[i] - at[i - 1], wait, 2 * kDt) << "repeat " << i;
  }
  EXPECT_EQ(Machine("M1").level, 1 + static_cast<int>(at.size()));
  EXPECT_EQ(UpgradeSounds(), static_cast<int>(at.size()));
  auto screen = Shown();
  EXPECT_FLOAT_EQ(screen->longPressTime, R::UpgradeUI::MinLongPressTime);
  RunFor(0.2f);
  EXPECT_EQ(TimesOf(GuideMessage::MACHINE_UP_LEVEL).size(), at.size()) << "the release is no tap";
  EXPECT_FALSE(screen->longPressed);
  EXPECT_FLOAT_EQ(screen->longPressTime, R::UpgradeUI::MaxLongPressTime);
}

// Money for three levels: the repeats stop when it runs out, and the short wait stays
// until a pass finds the button released and a level affordable.
TEST_F(MachineUI, HoldingWhileTheMoneyLastsStopsTheRepeatsAndKeepsTheShortWaitUntilALevelIsAffordable) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMoney(s, "0");
    SetMachine(s, "M1", 1);
  }));
  R::MachineData& m1 = Machine("M1");
  double three = 0;
  for (int i = 0; i < 3; ++i) {
    three += m1.GetUpCost();
    ++m1.level;
  }
  m1.level = 1;
  R::DataMGR::Instance().AddDollar(three);
  Open();
  ASSERT_TRUE(Driver::Hold("MachineUI", "button_upgrade", 1.0f));
  EXPECT_EQ(m1.level, 4);
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UP_LEVEL), 3);
  auto screen = Shown();
  const float wait = screen->longPressTime;
  EXPECT_NEAR(wait, 0.085f, 1e-6f);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(screen->longPressTime, wait) << "passes without an affordable level change nothing";
  R::DataMGR::Instance().AddDollar(m1.GetUpCost());
  RunFor(0.1f);
  EXPECT_FLOAT_EQ(screen->longPressTime, R::UpgradeUI::MaxLongPressTime);
  EXPECT_EQ(m1.level, 4) << "released: no repeat";
}

// Left and right step through the unlocked machines only, wrapping, while the camera
// glides to each; the top level's page goes with the machine.
TEST_F(MachineUI, LeftAndRightStepThroughTheUnlockedMachinesWhileTheCameraGlides) {
  ASSERT_TRUE(BootWithSave([](Json& s) {
    SetMachine(s, "M1", 100, 4);
    SetMachine(s, "M2", 5);
    SetMachine(s, "M3", 1, 1, 1);
  }));
  Open();
  EXPECT_EQ(Driver::Page("MachineUI", "c1"), 1);
  engine::Vector3 m2;
  ASSERT_TRUE(R::SceneObjects::TryGetTogglePos("Toggle_M2", m2));
  ASSERT_TRUE(Driver::Click("MachineUI", "button_right"));
  EXPECT_EQ(Shown()->ID, "M2");
  EXPECT_EQ(Driver::Page("MachineUI", "c1"), 0);
  EXPECT_EQ(Driver::Text("MachineUI", "text_machineName"), "Fryer");
  EXPECT_EQ(Driver::Text("MachineUI", "progBar/text_level"), "5");
  RunFor(0.6f);
  const engine::Vector3 seen = LookAt();
  const engine::Vector3 wanted = R::CameraMGR::Instance()->ClampBorder(m2);
  EXPECT_NEAR(seen.x, wanted.x, 1e-3f);
  EXPECT_NEAR(seen.z, wanted.z, 1e-3f);
  ASSERT_TRUE(Driver::Click("MachineUI", "button_right"));
  EXPECT_EQ(Shown()->ID, "M1") << "wraps past the last unlocked machine";
  ASSERT_TRUE(Driver::Click("MachineUI", "button_left"));
  EXPECT_EQ(Shown()->ID, "M2");
  ASSERT_TRUE(Driver::Click("MachineUI", "button_left"));
  EXPECT_EQ(Shown()->ID, "M1");
}

TEST_F(MachineUI, WithOneUnlockedMachineBothButtonsStayOnIt) {
  ASSERT_TRUE(BootWithSave());
  Open();
  for (const char* button : {"button_left", "button_right"}) {
    ASSERT_TRUE(Driver::Click("MachineUI", button));
    EXPECT_EQ(Shown()->ID, "M1");
  }
}

// A screen on a machine that is not unlocked (nothing opens one so, but an id can go
// stale): the step finds no neighbour, the lookups log it and the screen stays put.
TEST_F(MachineUI, ASteppingFromAMachineThatIsNotUnlockedStaysAndLogsTheLookups) {
  ASSERT_TRUE(BootWithSave());
  ExpectError("Machine GetNextID M2");
  R::AskScreens().openMachine("M2");
  RunFor(0.3f);
  ASSERT_TRUE(Driver::Click("MachineUI", "button_right"));
  EXPECT_EQ(Shown()->ID, "M2");
  EXPECT_TRUE(Logged(engine::log::Level::Info, "TryGetMachineToggle failed: "));
  EXPECT_EQ(Driver::Text("MachineUI", "text_machineName"), "Fryer");
}

// A second press of an exit does nothing more; "button_exit2" (beside the panel) leaves
// only once the first guide has ended.
TEST_F(MachineUI, ExitPressedTwiceLeavesOnceAndTheOtherExitWorksAfterTheFirstGuide) {
  ASSERT_TRUE(BootWithSave());
  Open();
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  RunFor(0.1f);
  // The leaving screen still takes both presses.
  EXPECT_TRUE(Driver::Click("MachineUI", "button_exit"));
  EXPECT_TRUE(Driver::Click("MachineUI", "button_exit2"));
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_CLOSE), 1);

  Open();
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit2"));
  RunFor(0.3f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_CLOSE), 2);
}

// During the first guide the screen announces its opening, a hold repeats nothing (a tap
// still buys), and only "button_exit" leaves.
TEST_F(MachineUI, DuringTheFirstGuideHoldingDoesNothingAndOnlyTheExitButtonLeaves) {
  ASSERT_TRUE(BootFirstStart());
  R::DataMGR::Instance().AddDollar(1e9);
  R::AskScreens().openMachine("M1");
  RunFor(0.3f);
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_OPEN), 1);
  const int sounds = UpgradeSounds();
  ASSERT_TRUE(Driver::Hold("MachineUI", "button_upgrade", 2.0f));
  EXPECT_EQ(Machine("M1").level, 1);
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UP_LEVEL), 0);
  EXPECT_EQ(UpgradeSounds(), sounds);
  ASSERT_TRUE(Driver::Click("MachineUI", "button_upgrade"));
  EXPECT_EQ(Machine("M1").level, 2);

  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit2"));
  RunFor(0.5f);
  EXPECT_EQ(Stack().back(), "MachineUI");
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "GuideUI"})) << "the guide's welcome stays open";
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_CLOSE), 1);
}

// Where the guide waits for the grill's upgrade its mask takes every other touch: the
// screen can't be left there, and the upgrade moves the guide on to the exit.
TEST_F(MachineUI, AtTheFirstGuidesUpgradeStepOnlyTheUpgradeAnswersAFinger) {
  ASSERT_NO_FATAL_FAILURE(ToGrillStep());
  ASSERT_TRUE(Driver::TapWorld("Toggle_M1"));
  RunFor(0.8f);
  ASSERT_EQ(Step(), "g1_03");
  for (const char* other : {"button_exit", "button_exit2", "button_left", "button_right"}) {
    EXPECT_FALSE(Driver::Click("MachineUI", other)) << other;
    ExpectWarning(std::string("cannot press 'MachineUI/") + other + "': it is covered");
  }
  RunFor(0.5f);
  ASSERT_EQ(TopScreen(), "MachineUI");
  ASSERT_TRUE(Driver::Click("MachineUI", "button_upgrade"));
  ASSERT_EQ(Step(), "g1_04");
  EXPECT_FALSE(Driver::Click("MachineUI", "button_upgrade")) << "now the mask lies open over the exit";
  ExpectWarning("cannot press 'MachineUI/button_upgrade': it is covered");
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  RunFor(0.5f);
  EXPECT_EQ(Step(), "g1_05");
}

// Left during "in", the screen announces no opening: the guide still asks for the grill,
// which opens it again.
TEST_F(MachineUI, LeftDuringInAtTheFirstGuidesGrillStepItLeavesTheGrillToTapAgain) {
  ASSERT_NO_FATAL_FAILURE(ToGrillStep());
  ASSERT_TRUE(Driver::TapWorld("Toggle_M1"));
  RunFor(0.1f);
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  RunFor(0.8f);
  EXPECT_NE(TopScreen(), "MachineUI");
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_OPEN), 0);
  EXPECT_EQ(Step(), "g1_02");
  ASSERT_TRUE(Driver::TapWorld("Toggle_M1"));
  RunFor(0.8f);
  EXPECT_EQ(Step(), "g1_03");
  EXPECT_TRUE(Driver::Reachable("MachineUI", "button_upgrade"));
}

// Effects placed in the screen's graphs die with it.
TEST_F(MachineUI, OpeningItAHundredTimesLeavesNoEffectBehind) {
  ASSERT_TRUE(BootWithSave());
  Open();
  const std::string click = Shown()->fx_ui_clickButton->nativeEntity()->name();
  const std::string improve = Shown()->fx_ui_pbIncrease->nativeEntity()->name();
  const auto count = [](const std::string& name) {
    int n = 0;
    for (engine::Entity* e : engine::find::All()) n += e->name() == name && !e->isDestroying();
    return n;
  };
  const int clicks = count(click), improves = count(improve);
  EXPECT_GE(clicks, 1);
  for (int i = 0; i < 100; ++i) {
    R::AskScreens().openMachine("M1");  // each replaces the one before
    Frame();
  }
  EXPECT_EQ(count(click), clicks);
  EXPECT_EQ(count(improve), improves);
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  RunFor(0.5f);
  EXPECT_EQ(count(click), clicks - 1);
  EXPECT_EQ(count(improve), improves - 1);
}

// A level bought may end a guide, which clears the stack in the middle of the click.
TEST_F(MachineUI, AScreenClearedInsideItsOwnUpgradeClickStopsThere) {
  ASSERT_TRUE(BootWithSave());
  Open();
  R::EventOwner owner;
  R::EventManager::Instance()->RegisterEvent(R::MESSAGE_ID::REFRESH_DOLLAR, owner,
                                             R::EventHandler([](const std::vector<Tovu::Obj>*) {
                                               R::UIMGR::Instance().Clear();
                                             }));
  std::weak_ptr<R::MachineUI> screen = Shown();
  ASSERT_TRUE(Driver::Click("MachineUI", "button_upgrade"));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(Machine("M1").level, 4);
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UP_LEVEL), 0) << "the destroyed screen goes no further";
  R::EventManager::Instance()->UnRegisterEvent(R::MESSAGE_ID::REFRESH_DOLLAR, owner);
  RunFor(0.5f);
  EXPECT_TRUE(screen.expired());
}

// Destroyed while "out" plays, with a new machine screen pushed: the old "out" never
// completes, so it neither pops the new screen nor announces a close.
TEST_F(MachineUI, AScreenDestroyedDuringOutNeverPopsItsSuccessor) {
  ASSERT_TRUE(BootWithSave());
  Open();
  ASSERT_TRUE(Driver::Click("MachineUI", "button_exit"));
  RunFor(0.1f);
  R::AskScreens().openMachine("M1");  // replaces the leaving screen
  RunFor(0.8f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "MachineUI"}));
  EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_CLOSE), 0);
}

// The stack cleared in the middle of a long press: nothing of the screen runs on, and the
// release reaches no one.
TEST_F(MachineUI, AClearInTheMiddleOfALongPressEndsTheRepeats) {
  ASSERT_TRUE(BootWithSave([](Json& s) { SetMoney(s, "1T"); }));
  Open();
  auto button = Driver::Screen("MachineUI").Find("button_upgrade");
  ui::stage::TouchBeginOn(button.get());
  RunFor(0.5f);
  const int level = Machine("M1").level;
  EXPECT_GT(level, 3);
  R::UIMGR::Instance().Clear();
  button.reset();
  RunFor(0.5f);
  ui::stage::TouchEnd();
  RunFor(0.2f);
  EXPECT_EQ(Machine("M1").level, level);
}

}  // namespace
