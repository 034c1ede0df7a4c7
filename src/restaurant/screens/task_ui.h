#pragma once
// The task screen: a full-screen list of the enabled tasks (TaskListTiem rows, in the
// order they were enabled), rebuilt whole on "REFRESH_TASK_LIST". Only the guide opens and
// closes it; no button of its own leads out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/math.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/screens/task_list_tiem.h"

namespace Tovu::Restaurant {

class TaskUI : public BaseUI {
 public:
  static constexpr const char* kName = "TaskUI";
  static constexpr const char* kComponent = "UI_FullScreen_Task";

  TaskUI();

  std::shared_ptr<ui::List> tasklist;
  FGUI_BINDINGS(TaskUI, FGUI_FIELD(tasklist, ""))

  void UpdateTaskList(const std::vector<Obj>* args = nullptr);
  std::shared_ptr<TaskListTiem> GetTaskItem(const std::string& id);
  // Pops the topmost screen; no button is wired to it.
  void OnBtnExitClick();
  // The second row's "n0" for the guide's pointers; none while the list has fewer rows.
  std::optional<engine::Rect> GetRect() const;
};

}  // namespace Tovu::Restaurant
