#include "restaurant/progress/task_confs.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"

namespace {

using namespace progresstest;
using R::MoneyType;
using R::TaskType;

class TaskConfs : public ProgressTest {};

TEST_F(TaskConfs, RowsConvertByColumnInFileOrder) {
  WriteTasks({{{"ID", "a"},
               {"des", "Serve 10, then more"},
               {"type", "TT_ADMIT_CUSTOMER"},
               {"goal", "10"},
               {"reward_type", "MT_DIAMOND"},
               {"reward_num", "2.9"},
               {"reward_prestige", "3"}},
              {{"ID", "b"},
               {"type", "TT_MACHINE_LEVEL"},
               {"relateID", "M1"},
               {"reward_type", "MT_CASH"},
               {"reward_num", "1.5K"}},
              {{"ID", "c"}}});
  const auto& rows = R::TaskConfs::Instance().confs;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].ID, "a");
  EXPECT_EQ(rows[0].des, "Serve 10, then more");
  EXPECT_EQ(rows[0].type, TaskType::TT_ADMIT_CUSTOMER);
  EXPECT_EQ(rows[0].goal, 10);
  EXPECT_EQ(rows[0].reward_type, MoneyType::MT_DIAMOND);
  EXPECT_DOUBLE_EQ(rows[0].reward_num, 2.9);
  EXPECT_EQ(rows[0].reward_prestige, 3);
  EXPECT_EQ(rows[1].relateID, "M1");
  EXPECT_EQ(rows[1].reward_type, MoneyType::MT_CASH);
  EXPECT_DOUBLE_EQ(rows[1].reward_num, 1500);
  EXPECT_EQ(rows[1].goal, 0);
  EXPECT_EQ(rows[1].reward_prestige, 0);
  EXPECT_EQ(static_cast<int>(rows[2].type), 0);
  EXPECT_EQ(static_cast<int>(rows[2].reward_type), 0);
  EXPECT_EQ(rows[2].reward_num, 0);
}

// A task that cannot progress would hold a slot for good: the table is dropped whole.
TEST_F(TaskConfs, ABrokenCellARepeatedIDOrAMissingColumnLeavesNoRows) {
  struct Case {
    std::string column, cell;
  };
  const Case cases[] = {{"type", "TT_LEVEL"}, {"type", "tt_view_ad"}, {"reward_type", "MT_GOLD"},
                        {"goal", "ten"},      {"reward_num", "lots"}, {"reward_prestige", "1.5"},
                        {"ID", "t1"}};
  ExpectError("TaskData.csv");
  size_t broken = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column + " = " + c.cell);
    Cells second{{"ID", "t2"}};
    second[c.column] = c.cell;
    WriteTasks({{{"ID", "t1"}, {"type", "TT_VIEW_AD"}, {"goal", "1"}}, second});
    RestartGame();
    EXPECT_TRUE(R::TaskConfs::Instance().confs.empty());
    EXPECT_EQ(CountLogged(engine::log::Level::Error, "TaskData.csv is broken"), ++broken);
    EXPECT_TRUE(Logged(engine::log::Level::Error, "column " + c.column + ": \"" + c.cell + "\""));
  }
  WriteRows("TaskData", {"ID", "des", "type", "relateID", "goal", "reward_type", "reward_num"},
            {{{"ID", "t1"}}});
  RestartGame();
  EXPECT_TRUE(R::TaskConfs::Instance().confs.empty());
  EXPECT_TRUE(Logged(engine::log::Level::Error, "TaskData.csv has no column reward_prestige"));
}

// An unknown unit is the number reader's own complaint: the bare number is kept.
TEST_F(TaskConfs, AnUnknownUnitKeepsTheBareNumberAndTheRow) {
  WriteTasks({{{"ID", "t1"}, {"type", "TT_VIEW_AD"}, {"reward_num", "5Q"}}});
  ExpectError("toDouble parse unit failed: Q");
  ASSERT_EQ(R::TaskConfs::Instance().confs.size(), 1u);
  EXPECT_EQ(R::TaskConfs::Instance().confs[0].reward_num, 5);
}

}  // namespace
