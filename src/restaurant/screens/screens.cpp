#include "restaurant/screens/screens.h"

#include <memory>

#include "restaurant/core/screen_registry.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/screens/resource_bar.h"
#include "restaurant/world/ask_screens.h"

namespace Tovu::Restaurant {

void RegisterScreens() {
  // MachineUI and DeptUI join once their components are authored.
  ScreenRegistry::Instance().Add<ResourceBar>();

  ScreenAnswers& s = AskScreens();
  s.openMachine = [](const std::string& id) {
    UIMGR::Instance().Push(std::make_shared<MachineUI>(id), UIMode::HIDE);
  };
  s.openDept = [](DeptType type) { UIMGR::Instance().Push(std::make_shared<DeptUI>(type), UIMode::HIDE); };
}

}  // namespace Tovu::Restaurant
