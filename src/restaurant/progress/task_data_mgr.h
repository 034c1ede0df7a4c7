#pragma once
// The task manager as the save file and the scene start see it. The tasks themselves
// are not built yet: the manager holds no task, so the save's task list is empty. Its
// answer to the save (AskProgress) is filled when it is created.
#include "restaurant/core/lazy_singleton.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

class TaskDataMGR {
 public:
  static TaskDataMGR& Instance() { return LazySingleton<TaskDataMGR>::Instance(); }
  // Builds the tasks from the table and the save; called once by the scene start.
  void Init();
  // Appends one record per task, in task-table order.
  void FillInfos(TaskInfos& out) const;

 private:
  friend class LazySingleton<TaskDataMGR>;
  TaskDataMGR();
};

}  // namespace Tovu::Restaurant
