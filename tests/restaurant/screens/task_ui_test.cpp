#include "restaurant/screens/task_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/screens/screen_game.h"
#include "restaurant/screens/task_list_tiem.h"
#include "restaurant/world/camera_mgr.h"

namespace {

namespace R = Tovu::Restaurant;
using hmtest::Json;
using test::UIDriver;
using Names = std::vector<std::string>;
constexpr const char* kScreen = "TaskUI";

// Task records by table position ("t01" first): mode and count.
struct Record {
  R::TaskMode mode;
  int taskNum = 0;
};
void SetTasks(Json& save, const std::vector<Record>& records) {
  Json infos = Json::array();
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string id = (i < 9 ? "t0" : "t") + std::to_string(i + 1);
    infos.push_back(Json{{"ID", id}, {"mode", static_cast<int>(records[i].mode)}, {"taskNum", records[i].taskNum}});
  }
  save["taskInfos"]["infos"] = infos;
}
constexpr R::TaskMode D = R::TaskMode::DISABLE, E = R::TaskMode::ENABLE, F = R::TaskMode::FINISHED,
                      C = R::TaskMode::CLAIM;

std::shared_ptr<R::TaskListTiem> RowOf(int index) {
  return std::dynamic_pointer_cast<R::TaskListTiem>(UIDriver::Row(kScreen, "tasklist", index).root());
}
Names RowIds() {
  Names ids;
  for (int i = 0; i < UIDriver::ListCount(kScreen, "tasklist"); ++i) ids.push_back(RowOf(i)->ID);
  return ids;
}

template <class Game>
class TaskGame : public Game {
 protected:
  // The task screen pushed over the main screen, as a guide step pushes it.
  std::shared_ptr<R::TaskUI> OpenTasks(const std::function<void(Json&)>& edit = {}) {
    EXPECT_TRUE(this->BootWithSave(edit));
    return this->template Open<R::TaskUI>();
  }
  static void PressRow(int index) { ASSERT_TRUE(UIDriver::Row(kScreen, "tasklist", index).Click("n0")); }
};

class TaskUI : public TaskGame<hmtest::ScreenGame> {};
// On its own data folder, whose task table a test may replace.
class TaskListTiem : public TaskGame<hmtest::ScreenGameOwnData> {};

// The enabled tasks in enabling order; the guide's pointer lands on the second row in
// screen space, and finds nothing once fewer rows are left.
TEST_F(TaskUI, ListsTheEnabledTasksAndPointsTheGuideAtTheSecondRow) {
  auto screen = OpenTasks();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "TaskUI"}));
  EXPECT_EQ(RowIds(), (Names{"t01", "t02", "t03"}));
  EXPECT_EQ(UIDriver::Row(kScreen, "tasklist", 0).Text("n0/title"), "Upgrade the grill to level 5");
  const std::optional<engine::Rect> second = screen->GetRect();
  ASSERT_TRUE(second);
  EXPECT_EQ(engine::Vector2(second->x, second->y), engine::Vector2(140, 300 + 100 + 10));
  EXPECT_EQ(engine::Vector2(second->width, second->height), engine::Vector2(440, 100));

  R::TaskDataMGR::Instance().enableList = {"t01"};
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_TASK_LIST);
  EXPECT_EQ(RowIds(), (Names{"t01"}));
  EXPECT_FALSE(screen->GetRect());
}

// A refresh sent in the frame the screen went builds no rows into its disposed list.
TEST_F(TaskUI, ADeletedScreenRebuildsNothing) {
  auto screen = OpenTasks();
  RunFor(0.5f);
  R::UIMGR::Instance().Delete(kScreen);
  R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::REFRESH_TASK_LIST);
  screen->UpdateTaskList();
  EXPECT_EQ(screen->tasklist->numChildren(), 0);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  RunFor(1.0f);
}

// Cash and diamond rewards; progress as count of goal, counts going on past the goal.
TEST_F(TaskListTiem, ShowsItsTaskRewardAndProgress) {
  OpenTasks([](Json& s) { SetTasks(s, {{E}, {E, 25}, {E}}); });
  RunFor(0.1f);
  const test::UIView cash = UIDriver::Row(kScreen, "tasklist", 0), diamonds = UIDriver::Row(kScreen, "tasklist", 1);
  EXPECT_EQ(cash.Text("n0/text_reward"), R::NumTool::ToStr(100, 1));
  EXPECT_EQ(cash.Text("n0/progbar/text_progress"), "3/5");
  EXPECT_NEAR(cash.Value("n0/progbar"), 60, 1e-4);
  EXPECT_EQ(diamonds.Text("n0/title"), "Serve 20 customers");
  EXPECT_EQ(diamonds.Text("n0/text_reward"), "5");
  EXPECT_EQ(diamonds.Text("n0/text_prestige"), "3");
  EXPECT_EQ(diamonds.Text("n0/progbar/text_progress"), "25/20");
  EXPECT_DOUBLE_EQ(diamonds.Value("n0/progbar"), 125);
}

// The task finishes while its row is shown: "2", the finished page, "3", and only then a
// tap claims it. A refresh during the animation does not start it again.
TEST_F(TaskListTiem, AFinishedTaskAnimatesThenIsClaimedOnceAndReplacedByTheNext) {
  OpenTasks();
  RunFor(0.4f);  // "1" is over
  auto row = RowOf(0);
  EXPECT_LT(row->transition_2->duration(), 0.5f) << "shorter than a refresh";
  const test::UIView view = UIDriver::Row(kScreen, "tasklist", 0);
  R::MachineDataMGR::Instance().Find("M1")->level = 5;
  ASSERT_TRUE(StepUntil([&] { return row->transition_2->playing(); }, 40)) << "within 0.5 s";
  const double started = engine::time::NowPrecise();
  const double money = Money();
  PressRow(0);
  EXPECT_EQ(Money(), money) << "no claim while it plays";
  EXPECT_EQ(Stack().back(), kScreen) << "nor a way to the machine";
  RunFor(0.2f);
  row->ObserveTask();  // a refresh in the middle of "2"
  ASSERT_TRUE(StepUntil([&] { return view.Page("n0/c1") == 1; }, 60));
  EXPECT_NEAR(engine::time::NowPrecise() - started, 0.3, 0.05) << "\"2\" ran once, to its end";
  EXPECT_TRUE(row->transition_3->playing());
  ASSERT_TRUE(StepUntil([&] { return !row->transition_3->playing(); }, 60));

  PressRow(0);
  EXPECT_DOUBLE_EQ(Money(), money + 100);
  EXPECT_EQ(R::TaskDataMGR::Instance().Find("t01")->mode, R::TaskMode::CLAIM);
  EXPECT_EQ(RowIds(), (Names{"t02", "t03", "t04"}));
  EXPECT_TRUE(RowOf(2)->transition_1->playing()) << "the next task appears";
  EXPECT_EQ(Heard(R::GuideMessage::CLAIM_TASK), 1);
  EXPECT_TRUE(row->isDisposed());
  EXPECT_FALSE(view.Click("n0")) << "the old row is gone";
  ExpectWarning("cannot press 'TaskUI/tasklist[0]/n0': it does not exist");
  row->onClick();
  EXPECT_DOUBLE_EQ(Money(), money + 100);
  EXPECT_EQ(Heard(R::GuideMessage::CLAIM_TASK), 1);
  RunFor(1.0f);
}

// A row built for a task finished already plays "2" and "3" once; the diamonds it shows
// are the whole diamonds the claim pays, with the prestige.
TEST_F(TaskListTiem, ADiamondTaskShowsAndPaysItsWholeDiamondsAndPrestigeOnce) {
  std::ifstream in(test::SourcePath() / "data/GameData/TaskData.csv");
  std::string csv, line;
  for (int i = 0; i < 4 && std::getline(in, line); ++i) csv += line + "\n";
  csv += "t01,Serve 2 customers,TT_ADMIT_CUSTOMER,,2,MT_DIAMOND,2.9,3\n";
  csv += "t02,Serve 9 customers,TT_ADMIT_CUSTOMER,,9,MT_CASH,50,0\n";
  WriteTable("TaskData", csv);
  OpenTasks([](Json& s) { SetTasks(s, {{F, 2}}); });
  const test::UIView view = UIDriver::Row(kScreen, "tasklist", 0);
  EXPECT_EQ(view.Text("n0/text_reward"), "2");
  EXPECT_EQ(view.Text("n0/text_prestige"), "3");
  ASSERT_TRUE(StepUntil([&] { return view.Page("n0/c1") == 1 && RowOf(0)->enableClick; }, 90));
  R::DataMGR& wallet = R::DataMGR::Instance();
  const int diamonds = wallet.diamond;
  const int prestige = wallet.prestige;
  ASSERT_TRUE(view.Click("n0"));
  EXPECT_EQ(wallet.diamond, diamonds + 2);
  EXPECT_EQ(wallet.prestige, prestige + 3);
  EXPECT_EQ(RowIds(), (Names{"t02"}));
  EXPECT_FALSE(view.Click("n0"));
  ExpectWarning("cannot press 'TaskUI/tasklist[0]/n0': it does not exist");
  EXPECT_EQ(wallet.diamond, diamonds + 2);
}

// A tap on a task in progress leads to where it is advanced: the machine, department,
// manage and expansion screens, or the tips; a machine task whose machine is locked
// leads nowhere. Taps wait for the row's "1".
TEST_F(TaskListTiem, ATaskInProgressLeadsToItsMachineDepartmentOrMachineList) {
  OpenTasks([](Json& s) { SetTasks(s, {{E}, {D}, {E}, {E}}); });
  ASSERT_EQ(RowIds(), (Names{"t01", "t03", "t04"}));
  PressRow(0);
  EXPECT_EQ(Stack().back(), kScreen) << "while \"1\" plays";
  RunFor(0.4f);
  struct Case {
    int row;
    const char* screen;
  } cases[] = {{0, "MachineUI"}, {1, "DeptUI"}, {2, "ManageUI"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    PressRow(c.row);
    EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "TaskUI", c.screen}));
    EXPECT_FALSE(UIDriver::Screen(kScreen).Visible(""));
    R::UIMGR::Instance().Pop();
    RunFor(0.1f);
    ASSERT_EQ(Stack().back(), kScreen);
  }
}

TEST_F(TaskListTiem, ATaskInProgressLeadsToTheTipsOrTheExpansionScreenOrNowhere) {
  OpenTasks([](Json& s) { SetTasks(s, {{C}, {C}, {C}, {C}, {E}, {D}, {D}, {D}, {D}, {D}, {D}, {D}, {E}, {E}}); });
  ASSERT_EQ(RowIds(), (Names{"t05", "t13", "t14"}));
  RunFor(0.4f);
  const engine::Vector3 camera = R::CameraMGR::MainCamera()->transform().position();
  PressRow(1);  // the fryer is not unlocked yet
  RunFor(0.6f);
  EXPECT_EQ(Stack().back(), kScreen);
  EXPECT_EQ(R::CameraMGR::MainCamera()->transform().position(), camera);
  PressRow(0);
  RunFor(0.6f);
  EXPECT_EQ(Stack().back(), kScreen) << "the tips have no screen";
  EXPECT_NE(R::CameraMGR::MainCamera()->transform().position(), camera) << "the camera went to the tips";
  PressRow(2);
  EXPECT_EQ(Stack().back(), "ExpandUI");
}

}  // namespace
