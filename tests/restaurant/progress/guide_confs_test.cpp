#include "restaurant/progress/guide_confs.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"

namespace {

using namespace progresstest;
using R::CameraFallowType;
using R::GuideMessage;
using R::GuideType;
using R::MaskType;

class GuideConfs : public ProgressTest {};

TEST_F(GuideConfs, EachColumnConvertsByItsKindAndEmptyOrAbsentCellsGiveTheDefaults) {
  const std::string full = Row(kGuideKeys, {{"ID", "g0"},
                                            {"enableDialog", "1"},
                                            {"clickToNext", "2"},
                                            {"des", "Hello, chef"},
                                            {"enableDuration", "1"},
                                            {"duration", "-1"},
                                            {"trigger", "MACHINE_UP_LEVEL"},
                                            {"triggerID", "M1"},
                                            {"triggerNum", "3"},
                                            {"lookAtPos", "(1.5,0,-3)"},
                                            {"cameraSize", "8.5"},
                                            {"fallowType", "DINING"},
                                            {"maskType", "BUTTON_EXPAND"},
                                            {"highlightSize", "(0.5,0.5,0.2,0.1)"},
                                            {"enableToggle", "Toggle_M1"}});
  const std::string empty = Row(kGuideKeys, {{"ID", "t0"}, {"guideType", "TIPS"}});
  // A row shorter than the key row: the cells past its end read as empty.
  WriteRaw("GuideData",
           hmtest::TableText(Join(kGuideKeys), {full, empty, "r0,UNLOCK_RESTARANT,1"}));

  const auto& rows = R::GuideConfs::Instance().confs;
  ASSERT_EQ(rows.size(), 3u);
  const R::GuideConf& g = rows[0];
  EXPECT_EQ(g.guideType, GuideType::FIRST);  // empty cell
  EXPECT_EQ(g.ID, "g0");
  EXPECT_TRUE(g.enableDialog);
  EXPECT_FALSE(g.clickToNext);  // any integer but 1
  EXPECT_FALSE(g.clickToClose);
  EXPECT_EQ(g.des, "Hello, chef");
  EXPECT_TRUE(g.enableDuration);
  EXPECT_EQ(g.duration, -1.0f);
  EXPECT_EQ(g.trigger, GuideMessage::MACHINE_UP_LEVEL);
  EXPECT_EQ(g.triggerID, "M1");
  EXPECT_EQ(g.triggerNum, 3);
  EXPECT_EQ(g.lookAtPos, engine::Vector3(1.5f, 0, -3));
  EXPECT_EQ(g.cameraSize, 8.5f);
  EXPECT_EQ(g.fallowType, CameraFallowType::DINING);
  EXPECT_EQ(g.maskType, MaskType::BUTTON_EXPAND);
  EXPECT_EQ(g.highlightSize.x, 0.5f);
  EXPECT_EQ(g.highlightSize.height, 0.1f);
  EXPECT_EQ(g.enableToggle, "Toggle_M1");

  for (const R::GuideConf* e : {&rows[1], &rows[2]}) {
    EXPECT_EQ(e->trigger, GuideMessage::NONE);
    EXPECT_EQ(e->fallowType, CameraFallowType::NONE);
    EXPECT_EQ(e->maskType, MaskType::NONE);
    EXPECT_EQ(e->lookAtPos, engine::Vector3());
    EXPECT_EQ(e->highlightSize.width, 0.0f);
    EXPECT_EQ(e->duration, 0.0f);
    EXPECT_FALSE(e->enableDialog);
    EXPECT_EQ(e->enableToggle, "");
  }
  EXPECT_EQ(rows[1].guideType, GuideType::TIPS);
  EXPECT_EQ(rows[2].guideType, GuideType::UNLOCK_RESTARANT);
  EXPECT_TRUE(rows[2].enableDuration);
}

// A guide missing a step could wait for good, and nothing is saved during the first
// guide: one broken cell or a missing column drops the whole table.
TEST_F(GuideConfs, ABrokenCellOrAMissingColumnLeavesNoRows) {
  struct Case {
    std::string column, cell;
  };
  const Case cases[] = {
      {"guideType", "SECOND"},      {"guideType", "first"},      {"trigger", "ORDER_START"},
      {"fallowType", "drive"},      {"maskType", "FULL_SCREEN"}, {"enableDialog", "yes"},
      {"duration", "soon"},         {"triggerNum", "x3"},        {"lookAtPos", "(1,2)"},
      {"highlightSize", "(1,2,3)"}, {"cameraSize", "big"},
  };
  ExpectError("GuideData.csv");
  size_t broken = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column + " = " + c.cell);
    WriteGuides({{{"ID", "g0"}, {"des", "fine"}}, {{"ID", "g1"}, {c.column, c.cell}}});
    RestartGame();
    EXPECT_TRUE(R::GuideConfs::Instance().confs.empty());
    EXPECT_EQ(CountLogged(engine::log::Level::Error, "GuideData.csv is broken"), ++broken);
    EXPECT_TRUE(Logged(engine::log::Level::Error, "column " + c.column + ": \"" + c.cell + "\""));
  }
  std::vector<std::string> keys = kGuideKeys;
  keys.pop_back();  // no closeAD
  WriteRows("GuideData", keys, {{{"ID", "g0"}}});
  RestartGame();
  EXPECT_TRUE(R::GuideConfs::Instance().confs.empty());
  EXPECT_TRUE(Logged(engine::log::Level::Error, "GuideData.csv has no column closeAD"));
}

}  // namespace
