#pragma once
// The settings screen: an exit button and the developer panel "n44", whose buttons add an
// hour of the current profit to the money ("gm_add") and quit the game ("gm_clear"). The
// panel shows only while the developer tools are on (Settings::DevToolsEnabled: on in
// development builds, off in release builds). The exit plays "out" and pops the topmost
// screen.
#include <memory>

#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class SettingUI : public BaseUI {
 public:
  static constexpr const char* kName = "SettingUI";
  static constexpr const char* kComponent = "UI_FullScreen_Setting";

  SettingUI();

  std::shared_ptr<ui::Button> button_exit, gm_add, gm_clear;
  std::shared_ptr<ui::Component> n44;  // the developer panel
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  FGUI_BINDINGS(SettingUI, FGUI_FIELD(button_exit, ""), FGUI_FIELD(n44, ""), FGUI_FIELD(gm_add, "n44.gm_add"),
                FGUI_FIELD(gm_clear, "n44.gm_clear"), FGUI_FIELD(trans_in, "in"), FGUI_FIELD(trans_out, "out"))

  void OnBtnExitClick();
  void PopUI();
};

}  // namespace Tovu::Restaurant
