#include "restaurant/screens/task_ui.h"

#include "restaurant/core/message_id.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/task_data_mgr.h"

namespace Tovu::Restaurant {

TaskUI::TaskUI() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  On(MESSAGE_ID::REFRESH_TASK_LIST, [this](const std::vector<Obj>* args) { UpdateTaskList(args); });
  UpdateTaskList();
}

void TaskUI::UpdateTaskList(const std::vector<Obj>*) {
  if (destroyed() || !tasklist) return;
  tasklist->RemoveChildren(0, -1, true);
  // A copy: a row's claim changes the list.
  const std::vector<std::string> ids = TaskDataMGR::Instance().enableList;
  for (const std::string& id : ids)
    if (auto row = GetTaskItem(id)) tasklist->AddChild(row);
}

std::shared_ptr<TaskListTiem> TaskUI::GetTaskItem(const std::string& id) { return TaskListTiem::Create(id); }

void TaskUI::OnBtnExitClick() { UIMGR::Instance().Pop(); }

std::optional<engine::Rect> TaskUI::GetRect() const {
  const auto row = tasklist ? std::dynamic_pointer_cast<TaskListTiem>(tasklist->GetChildAt(1)) : nullptr;
  if (!row) return std::nullopt;
  return row->GetRect();
}

}  // namespace Tovu::Restaurant
