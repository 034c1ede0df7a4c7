#include "restaurant/screens/task_list_tiem.h"

#include "platform/engine/log.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/expand_ui.h"
#include "restaurant/screens/guide_target.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/screens/manage_ui.h"
#include "restaurant/screens/screen_util.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/world/camera_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "TaskListTiem";

void Open(std::shared_ptr<BaseUI> screen) { UIMGR::Instance().Push(std::move(screen), UIMode::HIDE); }
}  // namespace

std::shared_ptr<TaskListTiem> TaskListTiem::Create(const std::string& id) {
  auto row = ui::Package::CreateObjectAs<TaskListTiem>(UIMGR::packgeName, kComponent);
  if (row) row->InitItem(id);
  return row;
}

void TaskListTiem::OnConstructFromPackage() {
  BaseListItem::OnConstructFromPackage();
  if (n0) n0->onClick().Add([this] { onClick(); });
  if (progbar) progbar->setValue(0);
  timer = Every(kRefreshSeconds, [this] { ObserveTask(); }, 0.0f);
}

TaskData* TaskListTiem::Task() const { return TaskDataMGR::Instance().Find(ID); }

void TaskListTiem::InitItem(const std::string& id) {
  ID = id;
  const TaskData* task = Task();
  if (!task) {
    engine::log::Warning("InitItem: no task " + id, kTag);
    return;
  }
  const TaskConf& conf = task->conf;
  if (title) title->setText(conf.des);
  if (conf.reward_type == MoneyType::MT_CASH) {
    SetTextVar(text_reward, "num", NumTool::ToStr(conf.reward_num, 1));
  } else {
    // The whole diamonds the claim pays.
    SetTextVar(text_reward, "num", ScreenText::Truncated(conf.reward_num));
    SetTextVar(text_prestige, "num", ScreenText::Int(conf.reward_prestige));
  }
  if (task->mode == TaskMode::ENABLE) {
    appearing_ = true;
    UpdateClick();
    PlayThen(transition_1, [this] {
      appearing_ = false;
      UpdateClick();
    });
  }
}

void TaskListTiem::ObserveTask() {
  const TaskData* task = Task();
  if (!task) return;
  if (text_progress) {
    text_progress->SetVar("num", ScreenText::Int(task->taskNum)).SetVar("goal", ScreenText::Int(task->conf.goal));
    text_progress->FlushVars();
  }
  if (progbar) progbar->setValue(task->GetProg());
  // While "2" and "3" play the page is still 0: starting "2" again would restart it for
  // good when it lasts a refresh or longer, and the task could never be claimed.
  if (task->mode != TaskMode::FINISHED || finishing_ || !uiController || uiController->selectedIndex() != 0) return;
  finishing_ = true;
  UpdateClick();
  PlayThen(transition_2, [this] {
    SelectPage(uiController, 1);
    PlayThen(transition_3, [this] {
      finishing_ = false;
      UpdateClick();
    });
  });
}

void TaskListTiem::onClick() {
  if (isDisposed() || !enableClick) return;
  TaskData* task = Task();
  if (!task) return;
  if (task->mode == TaskMode::FINISHED) {
    TaskDataMGR::Instance().Claim(ID);
    // The lists rebuild: this row is disposed from here on.
    EventManager::Instance()->SendEventMessage(MESSAGE_ID::REFRESH_TASK_LIST);
    SendGuideAction(GuideMessage::CLAIM_TASK);
    return;
  }
  // A claimed task's row (until its list is rebuilt) leads nowhere.
  if (task->mode == TaskMode::ENABLE) Route(*task);
}

void TaskListTiem::Route(const TaskData& task) {
  CameraMGR* camera = CameraMGR::Instance();
  const std::string& relate = task.conf.relateID;
  switch (task.conf.type) {
    case TaskType::TT_MACHINE_LEVEL: {
      const MachineData* machine = MachineDataMGR::Instance().Find(relate);
      if (!machine || machine->lockMode != LockMode::UNLOCKED) return;
      if (camera) camera->MoveToMachine(relate);
      Open(std::make_shared<MachineUI>(relate));
      return;
    }
    case TaskType::TT_MACHINE_UNLOCK: Open(std::make_shared<ManageUI>()); return;
    case TaskType::TT_DEPT_LEVEL: {
      const DeptType type = DeptsConfs::Instance().IDtoType(relate);
      if (type == DeptType::DT_NONE) return;
      if (camera) camera->MoveToDept(type);
      Open(std::make_shared<DeptUI>(type));
      return;
    }
    case TaskType::TT_RESTAURANT_UNLOCK: Open(std::make_shared<ExpandUI>()); return;
    case TaskType::TT_COLLECT_TIPS:
      if (camera) camera->MoveToTips();
      return;
    default: return;
  }
}

engine::Rect TaskListTiem::GetRect() const { return n0 ? GuideTargetRect(*n0) : engine::Rect{}; }

}  // namespace Tovu::Restaurant
