#include "restaurant/screens/dept_ui.h"

namespace Tovu::Restaurant {

DeptUI::DeptUI(DeptType type) : StandInUI(kName, kComponent), deptType(type) {}

}  // namespace Tovu::Restaurant
