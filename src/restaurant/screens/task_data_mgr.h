#pragma once
// The task manager as the save file and the scene start see it. The tasks themselves
// are not built yet: the manager holds no task, so the save's task list is empty.
#include <cstdint>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"
#include "restaurant/core/lazy_singleton.h"

namespace Tovu::Restaurant {

enum class TaskMode : int32_t { DISABLE = 0, ENABLE = 1, FINISHED = 2, CLAIM = 3 };

template <>
struct EnumNames<TaskMode> {
  static constexpr std::array<std::pair<std::string_view, TaskMode>, 4> kEntries{{{"DISABLE", TaskMode::DISABLE},
                                                                                  {"ENABLE", TaskMode::ENABLE},
                                                                                  {"FINISHED", TaskMode::FINISHED},
                                                                                  {"CLAIM", TaskMode::CLAIM}}};
};

struct TaskInfo {
  std::string ID;
  TaskMode mode = TaskMode::DISABLE;
  int32_t taskNum = 0;
};

struct TaskInfos {
  std::vector<TaskInfo> infos;
  // Appends one record per task, in task-table order.
  void UpdateData();
};

class TaskDataMGR {
 public:
  static TaskDataMGR& Instance() { return LazySingleton<TaskDataMGR>::Instance(); }
  // Builds the tasks from the table and the save; called once by the scene start.
  void Init();

 private:
  friend class LazySingleton<TaskDataMGR>;
  TaskDataMGR() = default;
};

}  // namespace Tovu::Restaurant
