#include "restaurant/progress/guide_data_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "restaurant/core/ask_progress.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/progress/guide_screens.h"
#include "restaurant/screens/screen_game.h"

namespace {

using namespace hmtest;
namespace R = Tovu::Restaurant;
using progresstest::Cells;
using R::GuideType;

// FIRST and TIPS rows interleaved, two UNLOCK_MACHINE rows, no UNLOCK_RESTARANT or
// NEW_RESTARANT rows.
class GuideDataMGR : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteGuides(
        {{{"ID", "f0"}, {"enableToggle", "Toggle_M1"}},
         {{"ID", "tip0"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}},
         {{"ID", "f1"}, {"guideType", "FIRST"}, {"enableToggle", "Toggle_Dining"}},
         {{"ID", "um0"}, {"guideType", "UNLOCK_MACHINE"}, {"trigger", "UNLOCK_MACHINE_VALID"}},
         {{"ID", "tip1"}, {"guideType", "TIPS"}},
         {{"ID", "um1"}, {"guideType", "UNLOCK_MACHINE"}}});
  }
  static std::vector<std::string> RowIds(const R::GuideData& g) {
    std::vector<std::string> ids;
    for (const auto& c : g.confs) ids.push_back(c.ID);
    return ids;
  }
};

using Ids = std::vector<std::string>;

TEST_F(GuideDataMGR, InitBuildsTheFirstGuideAndOneGuidePerOtherTypeWithRowsEachInFileOrder) {
  EXPECT_FALSE(Guides().firstData);
  EXPECT_FALSE(R::AskProgress().guidesBuilt());
  Guides().Init();
  ASSERT_TRUE(Guides().firstData);
  EXPECT_TRUE(R::AskProgress().guidesBuilt());
  const R::GuideData& first = *Guides().firstData;
  EXPECT_EQ(first.type, GuideType::FIRST);
  EXPECT_EQ(RowIds(first), (Ids{"f0", "f1"}));
  EXPECT_EQ(first.stepIndex, -1);
  EXPECT_FALSE(first.finished);  // no save

  const auto& others = Guides().multiDatas;
  ASSERT_EQ(others.size(), 2u);
  auto it = others.begin();
  EXPECT_EQ(it->first, GuideType::TIPS);
  EXPECT_EQ(RowIds(it->second), (Ids{"tip0", "tip1"}));
  ++it;
  EXPECT_EQ(it->first, GuideType::UNLOCK_MACHINE);
  EXPECT_EQ(RowIds(it->second), (Ids{"um0", "um1"}));
  for (const auto& [type, guide] : others) {
    EXPECT_EQ(guide.type, type);
    EXPECT_FALSE(guide.finished);
  }
  EXPECT_FALSE(others.count(GuideType::NEW_RESTARANT));
  EXPECT_TRUE(R::EventManager::Instance()->HasListeners(R::MESSAGE_ID::GUIDE_ACTION));
}

TEST_F(GuideDataMGR, EachGuideTakesItsFinishedFlagFromTheSaveRecordOfItsType) {
  R::SceneSaveInfo& save = LoadedSave();
  save.firstGuideFinished = true;
  save.multiGuideInfos.infos = {{GuideType::UNLOCK_RESTARANT, true},
                                {GuideType::TIPS, true},
                                {GuideType::TIPS, false}};  // the first record of a type counts
  Guides().Init();
  EXPECT_TRUE(Guides().firstData->finished);
  EXPECT_TRUE(R::AskProgress().firstGuideFinished());
  EXPECT_TRUE(Guides().multiDatas.at(GuideType::TIPS).finished);
  EXPECT_FALSE(Guides().multiDatas.at(GuideType::UNLOCK_MACHINE).finished);  // no record
  EXPECT_FALSE(Guides().multiDatas.count(GuideType::UNLOCK_RESTARANT));      // no rows
}

TEST_F(GuideDataMGR, GetCurConfIsTheCurrentGuidesRowAtItsStepAndNoneWithoutOne) {
  const auto step = [] { return R::AskProgress().currentGuideStep(); };
  EXPECT_EQ(Guides().GetCurConf(), nullptr);
  ExpectError("StartFirst: the guides are not built");
  Guides().StartFirst();
  EXPECT_EQ(Guides().curData, nullptr);

  Guides().Init();
  EXPECT_EQ(Guides().GetCurConf(), nullptr);  // no current guide
  Guides().firstData->stepIndex = -1;
  Guides().curData = Guides().firstData.get();
  EXPECT_EQ(Guides().GetCurConf(), nullptr);  // before its first step
  Guides().firstData->stepIndex = 1;
  ASSERT_NE(Guides().GetCurConf(), nullptr);
  EXPECT_EQ(Guides().GetCurConf()->enableToggle, "Toggle_Dining");
  EXPECT_EQ(step(), Guides().GetCurConf());
  EXPECT_EQ(Guides().firstData->GetNextConf(), nullptr);
  Guides().firstData->stepIndex = 2;  // finished
  EXPECT_EQ(Guides().GetCurConf(), nullptr);
  Guides().firstData->stepIndex = 0;
  EXPECT_EQ(Guides().firstData->GetNextConf()->ID, "f1");
  Guides().ClearCurData();
  EXPECT_EQ(step(), nullptr);
}

TEST_F(GuideDataMGR, ABrokenTableGivesAFirstGuideWithoutStepsAndNoOtherGuides) {
  WriteGuides({{{"ID", "f0"}}, {{"ID", "tip0"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIP"}}});
  ExpectError("GuideData.csv");
  Guides().Init();
  ASSERT_TRUE(Guides().firstData);
  EXPECT_TRUE(Guides().firstData->confs.empty());
  EXPECT_TRUE(Guides().multiDatas.empty());
}

class GuideInfos : public GuideDataMGR {};

TEST_F(GuideInfos, UpdateAppendsOneRecordPerGuideOtherThanTheFirstInTypeOrder) {
  R::GuideInfos none;
  none.Update();  // no manager yet
  EXPECT_TRUE(none.infos.empty());
  Guides().Init();
  Guides().multiDatas.at(GuideType::UNLOCK_MACHINE).finished = true;
  R::GuideInfos infos;
  infos.Update();
  ASSERT_EQ(infos.infos.size(), 2u);
  EXPECT_EQ(infos.infos[0].type, GuideType::TIPS);
  EXPECT_FALSE(infos.infos[0].finished);
  EXPECT_EQ(infos.infos[1].type, GuideType::UNLOCK_MACHINE);
  EXPECT_TRUE(infos.infos[1].finished);
}

TEST_F(GuideInfos, OnlyFirstRowsGiveAnEmptyList) {
  WriteGuides({{{"ID", "f0"}}, {{"ID", "f1"}, {"guideType", "FIRST"}}});
  Guides().Init();
  R::GuideInfos infos;
  infos.Update();
  EXPECT_TRUE(infos.infos.empty());
}

// The flags go through the save file and come back at the next start.
TEST_F(GuideInfos, FinishedGuidesSurviveASaveAndARestart) {
  Guides().Init();
  Guides().firstData->finished = true;
  Guides().multiDatas.at(GuideType::TIPS).finished = true;
  R::DatabaseMGR::Instance().SaveSceneInfo();
  RestartGame();
  ASSERT_TRUE(R::DatabaseMGR::Instance().hasDB);
  Guides().Init();
  EXPECT_TRUE(Guides().firstData->finished);
  EXPECT_TRUE(Guides().multiDatas.at(GuideType::TIPS).finished);
  EXPECT_FALSE(Guides().multiDatas.at(GuideType::UNLOCK_MACHINE).finished);
}

}  // namespace

// --- progression: messages, steps, timers, the dialog's button ---

namespace Progress {

using test::UIDriver;

Cells Dialog(std::string id, std::string text, Cells more = {}) {
  more["ID"] = std::move(id);
  more["enableDialog"] = "1";
  more["des"] = std::move(text);
  return more;
}

}  // namespace Progress

TEST_F(GuideDataMGR, StartFirstRunsTheFirstRowAtOnceAndOpensNoMainScreenUntilARowAsks) {
  WriteGuides({Progress::Dialog("f0", "Welcome", {{"clickToClose", "1"}}),
               Progress::Dialog("f1", "Packed", {{"trigger", "ORDER_END"}, {"enableMainUI", "1"}})});
  Guides().Init();
  Guides().StartFirst();
  EXPECT_EQ(Events("guide_"), (Names{"guide_first_000"}));
  EXPECT_EQ(Stack(), (Names{"GuideUI"}));
  EXPECT_EQ(test::UIDriver::Text("GuideUI", "text_guide"), "Welcome");
  EXPECT_EQ(Guides().GetCurConf()->ID, "f0");

  Send(R::GuideMessage::ORDER_BEGIN);  // not what the next row waits for
  EXPECT_EQ(Guides().firstData->stepIndex, 0);
  Send(R::GuideMessage::ORDER_END);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "trigger step ORDER_END"));
  EXPECT_EQ(Events("guide_"), (Names{"guide_first_000", "guide_first_001"}));
  EXPECT_EQ(Stack(), (Names{"GuideUI", "MainUI"})) << "the new dialog replaced the first";
  EXPECT_EQ(test::UIDriver::Text("GuideUI", "text_guide"), "Packed");
}

// Rows with enableDuration and duration 0 run the next row in the same call, each taking
// its dialog along; the chain stops at a row that waits.
TEST_F(GuideDataMGR, RowsThatEndAtOnceRunThroughInOneCallWithTheirDialogs) {
  WriteGuides({{{"ID", "f0"}},
               {{"ID", "u0"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}, {"enableDuration", "1"}},
               Progress::Dialog("u1", "one", {{"guideType", "TIPS"}, {"enableDuration", "1"}, {"duration", "0"}}),
               Progress::Dialog("u2", "two", {{"guideType", "TIPS"}, {"clickToClose", "1"}})});
  Guides().Init();
  Send(R::GuideMessage::CLAIM_TIPS);
  EXPECT_EQ(Events("guide_"), (Names{"guide_tips_000", "guide_tips_001", "guide_tips_002"}));
  EXPECT_EQ(Guides().curData->stepIndex, 2);
  EXPECT_EQ(Stack(), (Names{"GuideUI"}));
  EXPECT_EQ(test::UIDriver::Text("GuideUI", "text_guide"), "two");
}

// A level trigger accepts its machine's (or department's) level at or above the row's
// number, so an upgrade made before the step was reached cannot stall the guide.
TEST_F(GuideDataMGR, ALevelTriggerTakesTheLevelOrAboveOfItsOwnMachineOrDepartment) {
  WriteGuides({{{"ID", "f0"}},
               {{"ID", "f1"}, {"trigger", "MACHINE_UP_LEVEL"}, {"triggerID", "M1"}, {"triggerNum", "3"}},
               {{"ID", "f2"}, {"trigger", "DEPT_UP_LEVEL"}, {"triggerID", "D_DINING"}, {"triggerNum", "2"}},
               {{"ID", "f3"}, {"trigger", "DEPT_UP_LEVEL"}, {"triggerID", "D_NOWHERE"}, {"triggerNum", "2"}}});
  Guides().Init();
  Guides().StartFirst();
  R::MachineData& grill = *R::MachineDataMGR::Instance().Find("M1");
  R::MachineData& fryer = *R::MachineDataMGR::Instance().Find("M2");
  const auto at = [] { return Guides().firstData->stepIndex; };

  grill.level = 2;
  Send(R::GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(at(), 0);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "trigger step MACHINE_UP_LEVEL")) << "logged even when rejected";
  fryer.level = 9;
  Send(R::GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(at(), 0) << "another machine";
  grill.level = 4;  // upgraded twice before the message
  Send(R::GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(at(), 1);

  R::DeptDataMGR::Instance().GetDataByID("D_DINING")->level = 1;
  Send(R::GuideMessage::DEPT_UP_LEVEL);
  EXPECT_EQ(at(), 1);
  R::DeptDataMGR::Instance().GetDataByID("D_DINING")->level = 2;
  Send(R::GuideMessage::DEPT_UP_LEVEL);
  EXPECT_EQ(at(), 2);
  ExpectError("IDtoType D_NOWHERE");
  AllowError("GetDataByID");
  Send(R::GuideMessage::DEPT_UP_LEVEL);
  EXPECT_EQ(at(), 2) << "no such department";
}

// Without a current guide the first unfinished guide, in type order, whose first row
// accepts the message starts; it alone hears the messages until it has finished.
TEST_F(GuideDataMGR, AGuideStartsOnAMessageItsFirstRowAcceptsOneAtATime) {
  WriteGuides({{{"ID", "f0"}},
               {{"ID", "t0"}, {"guideType", "TIPS"}, {"trigger", "UNLOCK_MACHINE_VALID"}},
               {{"ID", "t1"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}, {"enableDuration", "1"}},
               {{"ID", "m0"}, {"guideType", "UNLOCK_MACHINE"}, {"trigger", "UNLOCK_MACHINE_VALID"}},
               {{"ID", "m1"}, {"guideType", "UNLOCK_MACHINE"}, {"trigger", "UNLOCK_MACHINE"}, {"enableDuration", "1"}},
               {{"ID", "r0"}, {"guideType", "UNLOCK_RESTARANT"}, {"trigger", "MACHINE_UP_LEVEL"},
                {"triggerID", "M1"}, {"triggerNum", "5"}},
               {{"ID", "r1"}, {"guideType", "UNLOCK_RESTARANT"}, {"trigger", "UNLOCK_RESTARANT"},
                {"enableDuration", "1"}}});
  LoadedSave().multiGuideInfos.infos = {{GuideType::TIPS, true}};
  Guides().Init();
  const R::GuideData& tips = Guides().multiDatas.at(GuideType::TIPS);
  const R::GuideData& machine = Guides().multiDatas.at(GuideType::UNLOCK_MACHINE);
  const R::GuideData& restaurant = Guides().multiDatas.at(GuideType::UNLOCK_RESTARANT);

  // A first row whose level is not reached adopts nothing, so other guides stay free.
  Send(R::GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(Guides().curData, nullptr);
  EXPECT_EQ(restaurant.stepIndex, -1);

  Send(R::GuideMessage::UNLOCK_MACHINE_VALID);  // TIPS shares it, but is finished (saved)
  EXPECT_EQ(Guides().curData, &machine);
  EXPECT_EQ(tips.stepIndex, -1);
  for (int i = 0; i < 3; ++i) Send(R::GuideMessage::UNLOCK_MACHINE_VALID);  // one a second, ignored
  EXPECT_EQ(machine.stepIndex, 0);
  R::MachineDataMGR::Instance().Find("M1")->level = 5;
  Send(R::GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(restaurant.stepIndex, -1) << "only the current guide hears";

  Send(R::GuideMessage::UNLOCK_MACHINE);
  EXPECT_TRUE(machine.finished);
  EXPECT_EQ(Guides().curData, nullptr);
  EXPECT_EQ(Events("guide_UNLOCK_MACHINE"), (Names{"guide_UNLOCK_MACHINE_finished"}));
  Send(R::GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(Guides().curData, &restaurant);
  Send(R::GuideMessage::UNLOCK_MACHINE_VALID);
  EXPECT_EQ(machine.stepIndex, 2) << "finished guides never start again";
}

TEST_F(GuideDataMGR, TwoGuidesWaitingForTheSameMessageStartInTypeOrder) {
  WriteGuides({{{"ID", "f0"}},
               {{"ID", "m0"}, {"guideType", "UNLOCK_MACHINE"}, {"trigger", "CLAIM_TIPS"}},
               {{"ID", "t0"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}}});
  Guides().Init();
  Send(R::GuideMessage::CLAIM_TIPS);
  ASSERT_NE(Guides().curData, nullptr);
  EXPECT_EQ(Guides().curData->type, GuideType::TIPS);
}

// A step's timer acts only while its guide is current at that step; at its end it takes
// the step's dialog along, not the screen below.
TEST_F(GuideDataMGR, AStepTimerActsOnlyOnItsOwnStepAndEndsItsDialog) {
  WriteGuides({Progress::Dialog("f0", "tap or wait",
                                {{"enableDuration", "1"}, {"duration", "2"}, {"clickToNext", "1"}, {"clickToClose", "1"}}),
               {{"ID", "f1"}},
               {{"ID", "f2"}, {"trigger", "ORDER_END"}},
               Progress::Dialog("f3", "timed", {{"trigger", "PAY_END"}, {"enableDuration", "1"}, {"duration", "1"}}),
               {{"ID", "f4"}, {"trigger", "SORTING_END"}}});
  R::AskGuideScreens().pushMain(R::UIMode::NONE);
  Guides().Init();
  Guides().StartFirst();
  ASSERT_TRUE(test::UIDriver::Click("GuideUI", "button_next"));
  EXPECT_EQ(Guides().firstData->stepIndex, 1);
  RunFor(2.5f);
  EXPECT_EQ(Guides().firstData->stepIndex, 1) << "the tap's step stays";

  Send(R::GuideMessage::ORDER_END);
  Send(R::GuideMessage::PAY_END);
  EXPECT_EQ(Stack(), (Names{"MainUI", "GuideUI"}));
  RunFor(1.1f);
  EXPECT_EQ(Guides().firstData->stepIndex, 4);
  EXPECT_EQ(Stack(), (Names{"MainUI"})) << "the dialog went, the main screen stays";
}

// The last row's timer ends the first guide: finished, saved, pointers gone, and the
// screens start over with the resource bar and the main screen.
TEST_F(GuideDataMGR, TheFirstGuidesLastStepEndsItSavesAndOpensTheMainScreen) {
  WriteGuides({{{"ID", "f0"}, {"clickToNext", "1"}},
               {{"ID", "f1"}, {"enableDuration", "1"}, {"duration", "1"}, {"enableMask", "1"},
                {"enableFinger", "1"}, {"maskType", "NONE"}, {"highlightSize", "(0.5,0.5,0.2,0.1)"}}});
  R::AskGuideScreens().pushResourceBar();
  Guides().Init();
  Guides().StartFirst();
  Guides().Step();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "GuideMaskUI", "GuideFingerUI"}));
  EXPECT_FALSE(std::filesystem::exists(R::DatabaseMGR::Instance().GetPath(false)));
  RunFor(1.1f);
  EXPECT_TRUE(Guides().firstData->finished);
  EXPECT_EQ(Guides().curData, nullptr);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(Events("guide_FIRST"), (Names{"guide_FIRST_finished"}));
  EXPECT_EQ(Events("tutorial"), (Names{"tutorial_complete"}));
  std::ifstream save(R::DatabaseMGR::Instance().GetPath(false));
  ASSERT_TRUE(save);
  EXPECT_TRUE(nlohmann::json::parse(save).at("firstGuideFinished").get<bool>());
}

// The dialog's button closes and moves on as the current row says; without a current
// guide it closes a dialog a finished guide left open.
TEST_F(GuideDataMGR, TheDialogsButtonClosesAndMovesOnAsTheRowSays) {
  struct Case {
    const char* close;
    const char* next;
    bool open;
    int step;
  };
  for (const Case c : {Case{"1", "", false, 0}, Case{"", "1", true, 1}, Case{"1", "1", false, 1},
                       Case{"", "", true, 0}}) {
    SCOPED_TRACE(std::string(c.close) + "/" + c.next);
    R::UIMGR::Instance().Clear();
    Guides().multiDatas.clear();
    Guides().firstData = std::make_unique<R::GuideData>(R::GuideData::Build(GuideType::FIRST, {}));
    Guides().firstData->confs.resize(3);
    Guides().firstData->confs[0].enableDialog = true;
    Guides().firstData->confs[0].clickToClose = *c.close;
    Guides().firstData->confs[0].clickToNext = *c.next;
    Guides().StartFirst();
    ASSERT_TRUE(test::UIDriver::Click("GuideUI", "button_next"));
    EXPECT_EQ(test::UIDriver::Screen("GuideUI").valid(), c.open);
    EXPECT_EQ(Guides().firstData->stepIndex, c.step);
  }
  // The last row of a TIPS guide leaves its dialog; the button then only closes it.
  WriteGuides({{{"ID", "f0"}},
               Progress::Dialog("t0", "Tips!", {{"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}, {"clickToNext", "1"}})});
  Guides().Init();
  Send(R::GuideMessage::CLAIM_TIPS);
  ASSERT_TRUE(test::UIDriver::Click("GuideUI", "button_next"));
  EXPECT_TRUE(Guides().multiDatas.at(GuideType::TIPS).finished);
  EXPECT_EQ(Stack(), (Names{"GuideUI"}));
  ASSERT_TRUE(test::UIDriver::Click("GuideUI", "button_next"));
  EXPECT_EQ(Stack(), Names{});
}

TEST_F(GuideDataMGR, AGuideMessageWithoutItsArgumentIsIgnoredWithAWarning) {
  Guides().Init();
  Guides().StartFirst();
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::GUIDE_ACTION, {Tovu::Obj(std::string("ORDER_END"))});
  ExpectWarning("GUIDE_ACTION without its guide message");
  EXPECT_EQ(Guides().firstData->stepIndex, 0);
}

// --- a step's screens ---

class GuideData : public GuideDataMGR {};

struct Named : R::BaseUI {
  explicit Named(std::string n) { name = std::move(n); }
};

TEST_F(GuideData, ARowClosesTheTaskAndBoostScreensAndOpensTheMainScreenOverTheOneBelow) {
  WriteGuides({{{"ID", "f0"}, {"closeTask", "1"}, {"closeAD", "1"}, {"enableMainUI", "1"}}});
  R::UIMGR& screens = R::UIMGR::Instance();
  auto below = std::make_shared<Named>("MachineUI");
  below->view = std::make_shared<ui::Component>();
  screens.Push(below, R::UIMode::NONE);
  screens.Push(std::make_shared<Named>("TaskUI"), R::UIMode::NONE);
  screens.Push(std::make_shared<Named>("WatchAdUI"), R::UIMode::NONE);
  Guides().Init();
  Guides().StartFirst();
  EXPECT_EQ(Stack(), (Names{"MachineUI", "MainUI"}));
  EXPECT_FALSE(below->view->visible()) << "hidden below the main screen";
}

TEST_F(GuideData, EachStepRemovesThePreviousStepsPointersButNotItsDialog) {
  WriteGuides({Progress::Dialog("f0", "look", {{"enableMask", "1"}, {"enableHighlight", "1"}, {"enableFinger", "1"},
                                                {"maskType", "NONE"}, {"highlightSize", "(0.5,0.5,0.2,0.1)"}}),
               {{"ID", "f1"}, {"trigger", "ORDER_END"}}});
  Guides().Init();
  Guides().StartFirst();
  EXPECT_EQ(Stack(), (Names{"GuideUI", "GuideMaskUI", "GuideHighlightUI", "GuideFingerUI"}));
  Send(R::GuideMessage::ORDER_END);
  EXPECT_EQ(Stack(), (Names{"GuideUI"}));
}
