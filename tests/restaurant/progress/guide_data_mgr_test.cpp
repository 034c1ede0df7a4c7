#include "restaurant/progress/guide_data_mgr.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/save_info.h"

namespace {

using namespace progresstest;
using R::GuideType;

// FIRST and TIPS rows interleaved, two UNLOCK_MACHINE rows, no UNLOCK_RESTARANT or
// NEW_RESTARANT rows.
class GuideDataMGR : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    WriteGuides(
        {{{"ID", "f0"}, {"enableToggle", "Toggle_M1"}},
         {{"ID", "tip0"}, {"guideType", "TIPS"}, {"trigger", "CLAIM_TIPS"}},
         {{"ID", "f1"}, {"guideType", "FIRST"}, {"enableToggle", "Toggle_Dining"}},
         {{"ID", "um0"}, {"guideType", "UNLOCK_MACHINE"}, {"trigger", "UNLOCK_MACHINE_VALID"}},
         {{"ID", "tip1"}, {"guideType", "TIPS"}},
         {{"ID", "um1"}, {"guideType", "UNLOCK_MACHINE"}}});
  }
  static R::GuideDataMGR& Guides() { return R::GuideDataMGR::Instance(); }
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
  Guides().StartFirst();
  EXPECT_EQ(Guides().curData, Guides().firstData.get());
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
