#pragma once
// What the machine and department screens share: the upgrade button with its long-press
// repeat, the two exit buttons and the "in" and "out" transitions.
//
// The repeat: a routine on the global host, started with the screen, runs LongUpGrade
// and then waits longPressTime seconds, for ever. While the upgrade button is held (the
// long-press gesture began, 0.1 s into the press) each pass buys a level after the
// upgrade sound and shortens the next wait by 0.005 s, down to 0.05 s; a pass after the
// release sets the wait back to 0.1 s. Passes during the first guide, or while the next
// level is not affordable, do nothing at all. A press that began a long press is no tap.
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/core/fx_mgr.h"

namespace Tovu::Restaurant {

class UpgradeUI : public BaseUI {
 public:
  static constexpr float MaxLongPressTime = 0.1f;  // seconds; start and reset of the wait
  static constexpr float MinLongPressTime = 0.05f;
  static constexpr float kLongPressStep = 0.005f;
  static constexpr float kLongPressTrigger = 0.1f;  // seconds held before a press repeats

  float longPressTime = MaxLongPressTime;
  bool longPressed = false;  // between the long press's begin and end

  std::shared_ptr<ui::Button> button_exit, button_exit2, button_upgrade;
  std::shared_ptr<ui::TextField> text_upCost;
  std::shared_ptr<ui::Graph> fx_ui_clickButton;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  FxList clickButtonFx;
  FGUI_BINDINGS(UpgradeUI, FGUI_FIELD(button_exit, ""), FGUI_FIELD(button_exit2, ""), FGUI_FIELD(button_upgrade, ""),
                FGUI_FIELD(text_upCost, "button_upgrade.text_cost"),
                FGUI_FIELD(fx_ui_clickButton, "button_upgrade.fx_ui_clickButton"), FGUI_FIELD(trans_in, "in"),
                FGUI_FIELD(trans_out, "out"))

  // Buys one level (a tap, or a pass of the repeat while held).
  virtual void UpGrade() = 0;
  // One pass of the repeat.
  void LongUpGrade();
  engine::Routine CorLongPressed();
  // The upgrade button is enabled exactly while the next level is affordable.
  void UpdateValideButton();
  // Clears both exit buttons' listeners, plays "out" and then runs PopUI.
  void OnBtnExitClick();
  virtual void PopUI() = 0;
  // An exit was pressed: the screen is on its way out, so the end of "in" announces no
  // opening (a guide step must not start on a screen that is leaving).
  bool leaving() const { return leaving_; }

  // For the guide mask: position and size of the button in the view.
  engine::Rect GetButtonUpRect() const;
  engine::Rect GetButtonExitRect() const;

 protected:
  // Whether the next level costs no more than the money.
  virtual bool IsUpgradeValid() const = 0;
  // "button_exit" leaves; "button_exit2" too once the first guide has ended.
  void WireExits();
  // The click and the long-press gesture of the upgrade button.
  void WireUpgradeButton();
  // The repeat routine, until Destroy.
  void StartRepeat();

 private:
  bool leaving_ = false;
};

}  // namespace Tovu::Restaurant
