#include "restaurant/screens/screens.h"

#include <memory>

#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/world/ask_screens.h"

namespace Tovu::Restaurant {

void RegisterScreens() {
  ScreenAnswers& s = AskScreens();
  s.openMachine = [](const std::string& id) {
    UIMGR::Instance().Push(std::make_shared<MachineUI>(id), UIMode::HIDE);
  };
  s.openDept = [](DeptType type) { UIMGR::Instance().Push(std::make_shared<DeptUI>(type), UIMode::HIDE); };
}

}  // namespace Tovu::Restaurant
