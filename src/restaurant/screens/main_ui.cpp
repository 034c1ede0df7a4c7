#include "restaurant/screens/main_ui.h"

#include <memory>

#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/expand_ui.h"
#include "restaurant/screens/improve_ui.h"
#include "restaurant/screens/manage_ui.h"
#include "restaurant/screens/setting_ui.h"
#include "restaurant/screens/watch_ad_ui.h"

namespace Tovu::Restaurant {

namespace {
template <class Screen>
void OpenOnClick(ui::Component& view, const char* button) {
  if (auto b = view.GetChildByPath<ui::Button>(button))
    b->onClick().Add([] { UIMGR::Instance().Push(std::make_shared<Screen>(), UIMode::HIDE); });
}
}  // namespace

MainUI::MainUI() : StandInUI(kName, kComponent) {
  if (!view) return;
  OpenOnClick<ManageUI>(*view, "button_manage");
  OpenOnClick<ImproveUI>(*view, "button_improve");
  OpenOnClick<ExpandUI>(*view, "button_expand");
  OpenOnClick<WatchAdUI>(*view, "button_ad");
  OpenOnClick<SettingUI>(*view, "button_setting");
}

}  // namespace Tovu::Restaurant
