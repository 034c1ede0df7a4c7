#include "restaurant/screens/upgrade_ui.h"

#include <algorithm>

#include "restaurant/screens/screen_util.h"
#include "services/sound_mgr.h"

namespace Tovu::Restaurant {

void UpgradeUI::LongUpGrade() {
  if (!FirstGuideFinished() || !IsUpgradeValid()) return;
  if (!longPressed) {
    longPressTime = MaxLongPressTime;
    return;
  }
  longPressTime = std::max(longPressTime - kLongPressStep, MinLongPressTime);
  SoundMGR::PlayUpGrade();
  UpGrade();
}

engine::Routine UpgradeUI::CorLongPressed() {
  for (;;) {
    LongUpGrade();
    co_await engine::WaitSeconds{longPressTime};
  }
}

void UpgradeUI::UpdateValideButton() {
  if (button_upgrade) button_upgrade->setEnabled(IsUpgradeValid());
}

void UpgradeUI::OnBtnExitClick() {
  leaving_ = true;
  if (button_exit) button_exit->onClick().Clear();
  if (button_exit2) button_exit2->onClick().Clear();
  PlayThen(trans_out, [this] { PopUI(); });
}

engine::Rect UpgradeUI::GetButtonUpRect() const { return button_upgrade ? button_upgrade->rect() : engine::Rect{}; }

engine::Rect UpgradeUI::GetButtonExitRect() const { return button_exit ? button_exit->rect() : engine::Rect{}; }

void UpgradeUI::WireExits() {
  if (button_exit) button_exit->onClick().Add([this] { OnBtnExitClick(); });
  // During the tutorial a tap beside the panel must not leave the screen.
  if (button_exit2 && FirstGuideFinished()) button_exit2->onClick().Add([this] { OnBtnExitClick(); });
}

void UpgradeUI::WireUpgradeButton() {
  if (!button_upgrade) return;
  auto press = ui::LongPressGesture::Attach(*button_upgrade);
  press->trigger = kLongPressTrigger;
  press->onBegin().Add([this] { longPressed = true; });
  press->onEnd().Add([this] { longPressed = false; });
  button_upgrade->onClick().Add([this] { UpGrade(); });
}

void UpgradeUI::StartRepeat() { StartRoutine(CorLongPressed(), "CorLongPressed"); }

}  // namespace Tovu::Restaurant
