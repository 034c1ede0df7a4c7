#include "restaurant/screens/task_data_mgr.h"

namespace Tovu::Restaurant {

void TaskInfos::UpdateData() {}

void TaskDataMGR::Init() {}

}  // namespace Tovu::Restaurant
