#pragma once
// The main screen as the scene flow opens it: named "MainUI", built from the package
// component "UI_FullScreen_Main". Until the screen itself is built it stands on the stack
// with its view and only the buttons of the screens that exist wired: "button_manage"
// pushes ManageUI, "button_improve" ImproveUI, "button_expand" ExpandUI, "button_ad"
// WatchAdUI and "button_setting" SettingUI, each hiding it.
#include "restaurant/screens/stand_in_ui.h"

namespace Tovu::Restaurant {

class MainUI : public StandInUI {
 public:
  static constexpr const char* kName = "MainUI";
  static constexpr const char* kComponent = "UI_FullScreen_Main";

  MainUI();
};

}  // namespace Tovu::Restaurant
