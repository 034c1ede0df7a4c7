#include "restaurant/progress/task_data_mgr.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"
#include "restaurant/core/bus_recorder.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "restaurant/economy/tips_data_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"

namespace {

using namespace progresstest;
using R::TaskMode;
using R::TaskType;

// The minimal chain's eight tasks: t001 M1 to level 5, t002 10 customers, t003 dining
// level 2, t004 unlock M2, t005 20 fast orders, t006 3 tips, t007 2 offers, t008 R2.
class TaskDataMGR : public ProgressTest {
 protected:
  static R::TaskDataMGR& Tasks() { return R::TaskDataMGR::Instance(); }
  static TaskMode Mode(const std::string& id) { return Tasks().Find(id)->mode; }
  using Ids = std::vector<std::string>;
  void SetUp() override {
    ProgressTest::SetUp();
    recorder_ = std::make_unique<hmtest::BusRecorder>(
        std::initializer_list<const char*>{R::MESSAGE_ID::TASK_FINISHED, R::MESSAGE_ID::FX_ACTION});
  }
  const hmtest::BusRecorder& bus() const { return *recorder_; }

 private:
  std::unique_ptr<hmtest::BusRecorder> recorder_;
};

TEST_F(TaskDataMGR, AFirstStartEnablesTheFirstThreeRowsAndAClaimEnablesTheNextOne) {
  Tasks().Init();
  ASSERT_EQ(Tasks().datas.size(), 8u);
  EXPECT_EQ(Tasks().enableList, (Ids{"t001", "t002", "t003"}));
  EXPECT_EQ(Mode("t004"), TaskMode::DISABLE);
  Tasks().Claim("t002");
  EXPECT_EQ(Mode("t002"), TaskMode::CLAIM);
  EXPECT_EQ(Tasks().enableList, (Ids{"t001", "t003", "t004"}));
  ExpectError("Claim: no task t999");
  Tasks().Claim("t999");
  EXPECT_EQ(Tasks().enableList.size(), 3u);
}

TEST_F(TaskDataMGR, ATableOfTwoEnablesBothAndAClaimThenEnablesNothing) {
  WriteTasks(
      {{{"ID", "a"}, {"type", "TT_VIEW_AD"}, {"goal", "1"}, {"reward_type", "MT_CASH"}},
       {{"ID", "b"}, {"type", "TT_COLLECT_TIPS"}, {"goal", "1"}, {"reward_type", "MT_CASH"}}});
  Tasks().Init();
  EXPECT_EQ(Tasks().enableList, (Ids{"a", "b"}));
  Tasks().Claim("a");
  EXPECT_EQ(Tasks().enableList, (Ids{"b"}));
}

TEST_F(TaskDataMGR, ASaveRestoresModesAndCountsByPositionUntilThreeAreEnabled) {
  R::SceneSaveInfo& save = LoadedSave();
  save.taskInfos.infos = {{"t001", TaskMode::CLAIM, 5},   {"t002", TaskMode::CLAIM, 12},
                          {"t003", TaskMode::ENABLE, 1},  {"t004", TaskMode::FINISHED, 0},
                          {"t005", TaskMode::ENABLE, 7},  {"t006", TaskMode::ENABLE, 2},
                          {"t007", TaskMode::DISABLE, 0}, {"t008", TaskMode::DISABLE, 0}};
  Tasks().Init();
  EXPECT_EQ(Tasks().enableList, (Ids{"t003", "t004", "t005"}));
  EXPECT_EQ(Mode("t001"), TaskMode::CLAIM);
  EXPECT_EQ(Tasks().Find("t002")->taskNum, 12);
  EXPECT_EQ(Tasks().Find("t005")->taskNum, 7);
  // Past the third enabled task nothing is taken from the save.
  EXPECT_EQ(Mode("t006"), TaskMode::DISABLE);
  EXPECT_EQ(Tasks().Find("t006")->taskNum, 0);
  // Restored as finished: no second "TASK_FINISHED".
  RunFor(1.0f);
  EXPECT_EQ(Mode("t004"), TaskMode::FINISHED);
  EXPECT_EQ(bus().Count(R::MESSAGE_ID::TASK_FINISHED), 0u);
}

TEST_F(TaskDataMGR, RowsTheSaveHasNoRecordOfStartAsOnAFirstStartAndAnUnknownModeIsDisable) {
  R::SceneSaveInfo& save = LoadedSave();
  save.taskInfos.infos = {{"t001", TaskMode::CLAIM, 5}, {"t002", static_cast<TaskMode>(7), 3}};
  Tasks().Init();
  EXPECT_EQ(Mode("t002"), TaskMode::DISABLE);
  EXPECT_EQ(Tasks().enableList, (Ids{"t003", "t004", "t005"}));
  EXPECT_EQ(Mode("t006"), TaskMode::DISABLE);
}

TEST_F(TaskDataMGR, ModesAndCountsSurviveASaveAndARestart) {
  Tasks().Init();
  Tasks().Claim("t001");
  Tasks().Find("t002")->taskNum = 4;
  R::TaskInfos infos;
  infos.UpdateData();
  ASSERT_EQ(infos.infos.size(), 8u);  // every row, whatever its mode
  EXPECT_EQ(infos.infos[0].ID, "t001");
  EXPECT_EQ(infos.infos[0].mode, TaskMode::CLAIM);
  EXPECT_EQ(infos.infos[7].mode, TaskMode::DISABLE);

  auto& guides = R::GuideDataMGR::Instance();  // the save is written once the tutorial is over
  guides.Init();
  guides.firstData->finished = true;
  R::DatabaseMGR::Instance().SaveSceneInfo();
  RestartGame();
  ASSERT_TRUE(R::DatabaseMGR::Instance().hasDB);
  Tasks().Init();
  EXPECT_EQ(Mode("t001"), TaskMode::CLAIM);
  EXPECT_EQ(Tasks().Find("t002")->taskNum, 4);
  EXPECT_EQ(Tasks().enableList, (Ids{"t002", "t003", "t004"}));
}

// Orders counted before the task was enabled do not count toward it.
TEST_F(TaskDataMGR, ACounterTaskCountsFromItsEnablingAndFinishesOnce) {
  auto& depts = R::DeptDataMGR::Instance();
  depts.fastCustomerOrder = 25;
  depts.diningCustomerOrder = 15;
  Tasks().Init();  // t002: 10 customers from the 40 counted
  depts.fastCustomerOrder += 5;
  depts.diningCustomerOrder += 4;
  RunFor(0.6f);
  EXPECT_EQ(Tasks().Find("t002")->taskNum, 9);
  EXPECT_EQ(Mode("t002"), TaskMode::ENABLE);
  depts.diningCustomerOrder += 1;
  RunFor(0.5f);
  EXPECT_EQ(Mode("t002"), TaskMode::FINISHED);
  depts.fastCustomerOrder += 3;
  RunFor(1.0f);
  EXPECT_EQ(Tasks().Find("t002")->taskNum, 13);  // a finished task goes on counting
  EXPECT_EQ(bus().Count(R::MESSAGE_ID::TASK_FINISHED), 1u);
}

TEST_F(TaskDataMGR, AMachineAlreadyPastTheGoalFinishesAtTheNextCheck) {
  R::MachineDataMGR::Instance().Find("M1")->level = 7;
  Tasks().Init();
  Frame();
  EXPECT_EQ(Mode("t001"), TaskMode::FINISHED);
  EXPECT_EQ(Tasks().Find("t001")->taskNum, 7);
  EXPECT_EQ(bus().Count(R::MESSAGE_ID::TASK_FINISHED), 1u);
}

TEST_F(TaskDataMGR, ADiamondRewardPaysWholeDiamondsAndPrestigeACashRewardOnlyMoney) {
  WriteTasks({{{"ID", "d"},
               {"type", "TT_VIEW_AD"},
               {"reward_type", "MT_DIAMOND"},
               {"reward_num", "2.9"},
               {"reward_prestige", "4"}},
              {{"ID", "c"},
               {"type", "TT_VIEW_AD"},
               {"reward_type", "MT_CASH"},
               {"reward_num", "1.5K"},
               {"reward_prestige", "9"}},
              {{"ID", "big"},
               {"type", "TT_VIEW_AD"},
               {"reward_type", "MT_DIAMOND"},
               {"reward_num", "5T"}}});
  R::DataMGR& wallet = R::DataMGR::Instance();
  const double dollars = wallet.dollar;
  Tasks().Init();
  Tasks().Claim("d");
  EXPECT_EQ(wallet.diamond, 2);
  EXPECT_EQ(wallet.prestige, 4);
  EXPECT_EQ(bus().Last<R::FxType>(R::MESSAGE_ID::FX_ACTION), R::FxType::FT_GATHER_DIAMOND);
  Tasks().Claim("c");
  EXPECT_DOUBLE_EQ(wallet.dollar, dollars + 1500);
  EXPECT_EQ(wallet.diamond, 2);
  EXPECT_EQ(wallet.prestige, 4);
  EXPECT_EQ(bus().Count(R::MESSAGE_ID::FX_ACTION), 1u);
  // Past the range of a diamond count: as many as fit.
  Tasks().Claim("big");
  EXPECT_EQ(wallet.diamond, INT32_MAX);
}

// Each kind against its own level or counter, on a task enabled by itself.
TEST_F(TaskDataMGR, EachTypeMeasuresItsOwnLevelUnlockOrCounter) {
  auto& machines = R::MachineDataMGR::Instance();
  auto& depts = R::DeptDataMGR::Instance();
  auto& push = R::PushAdDataMGR::Instance();
  struct Case {
    TaskType type;
    std::string relateID;
    int goal;
    std::function<void()> progress;  // enough for the goal
    int taskNum;                     // after the check
  };
  const Case cases[] = {
      {TaskType::TT_MACHINE_UNLOCK, "M2", 1,
       [&] { machines.Find("M2")->lockMode = R::LockMode::UNLOCKED; }, 0},
      {TaskType::TT_DEPT_LEVEL, "D_DINING", 3,
       [&] { depts.Find(R::DeptType::DT_DINING)->level = 3; }, 3},
      {TaskType::TT_RESTAURANT_UNLOCK, "R2", 1,
       [] { R::RestarantDataMGR::Instance().datas.at("R2").lockMode = R::LockMode::UNLOCKED; }, 0},
      {TaskType::TT_ADMIT_FAST_CUSTOMER, "", 2, [&] { depts.fastCustomerOrder += 2; }, 2},
      {TaskType::TT_ADMIT_DINE_IN_CUSTOMER, "", 2, [&] { depts.diningCustomerOrder += 2; }, 2},
      {TaskType::TT_VIEW_AD, "", 4,
       [&] {
         ++R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).totalWatchTimes;
         ++push.watchVipTimes;
         ++push.watchAccTimes;
         ++push.watchExtraTimes;
       },
       4},
      {TaskType::TT_VIEW_SPECIAL_AD, "", 1, [&] { ++push.watchVipTimes; }, 1},
      {TaskType::TT_COLLECT_TIPS, "", 2, [] { R::TipsDataMGR::Instance().claimTimes += 2; }, 2},
      // Counts no employees: only a stored count at the goal finishes it.
      {TaskType::TT_DEPT_EMPLOYEE, "D_STAFFS", 0, [] {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(R::EnumName(c.type));
    R::TaskConf conf;
    conf.ID = "x";
    conf.type = c.type;
    conf.relateID = c.relateID;
    conf.goal = c.goal;
    R::TaskData task(conf);
    task.Enable();
    EXPECT_EQ(task.mode, TaskMode::ENABLE);
    if (c.goal > 0) {
      task.UpdateTask();
      EXPECT_EQ(task.mode, TaskMode::ENABLE);
    }
    c.progress();
    task.UpdateTask();
    EXPECT_EQ(task.mode, TaskMode::FINISHED);
    EXPECT_EQ(task.taskNum, c.taskNum);
  }
  R::TaskConf employees;
  employees.type = TaskType::TT_DEPT_EMPLOYEE;
  employees.relateID = "D_STAFFS";
  employees.goal = 1;
  R::TaskData never(employees);
  never.Enable();
  never.UpdateTask();
  EXPECT_EQ(never.mode, TaskMode::ENABLE);
}

TEST_F(TaskDataMGR, ATaskNamingNoMachineOrDepartmentLogsAtEveryCheckAndMakesNoProgress) {
  WriteTasks({{{"ID", "m"}, {"type", "TT_MACHINE_LEVEL"}, {"relateID", "M9"}, {"goal", "1"}},
              {{"ID", "d"}, {"type", "TT_DEPT_LEVEL"}, {"relateID", "D_NONE"}, {"goal", "1"}},
              {{"ID", "r"}, {"type", "TT_RESTAURANT_UNLOCK"}, {"relateID", "R9"}, {"goal", "1"}}});
  ExpectError("CheckTask relateID M9");
  ExpectError("CheckTask relateID D_NONE");
  ExpectError("IDtoType D_NONE");
  Tasks().Init();
  RunFor(1.1f);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "CheckTask relateID M9"), 3u);
  for (const char* id : {"m", "d", "r"}) {
    EXPECT_EQ(Mode(id), TaskMode::ENABLE);
    EXPECT_EQ(Tasks().Find(id)->taskNum, 0);
  }
}

TEST_F(TaskDataMGR, TheBarIsTheShareOfTheGoalAndAGoalOfZeroShowsOnlyWhetherItIsFinished) {
  R::TaskConf conf;
  conf.goal = 8;
  R::TaskData task(conf);
  task.taskNum = 2;
  EXPECT_FLOAT_EQ(task.GetProg(), 25);
  task.conf.goal = 0;
  EXPECT_FLOAT_EQ(task.GetProg(), 0);
  task.mode = TaskMode::FINISHED;
  EXPECT_FLOAT_EQ(task.GetProg(), 100);
  task.conf.goal = -2;
  task.mode = TaskMode::CLAIM;
  EXPECT_FLOAT_EQ(task.GetProg(), 100);
  task.mode = TaskMode::ENABLE;
  EXPECT_FLOAT_EQ(task.GetProg(), 0);
}

}  // namespace
