#include "restaurant/screens/dept_ui.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

DeptUI::DeptUI(DeptType type) : deptType(type) {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
}

}  // namespace Tovu::Restaurant
