#include "restaurant/progress/task_data_mgr.h"

#include "restaurant/core/ask_progress.h"

namespace Tovu::Restaurant {

TaskDataMGR::TaskDataMGR() {
  AskProgress().taskInfos = [](TaskInfos& out) { Instance().FillInfos(out); };
}

void TaskDataMGR::FillInfos(TaskInfos&) const {}

void TaskDataMGR::Init() {}

}  // namespace Tovu::Restaurant
