#include "restaurant/world/earn_money_ui.h"

#include "restaurant/world/panel_parts.h"
#include "services/sound_mgr.h"

namespace Tovu::Restaurant {

void EarnMoneyUI::TakeParts() {
  if (taken_) return;
  taken_ = true;
  PanelParts parts;
  parts.Take(entity());
  panel = parts.panel;
  _mainView = parts.view;
  text_money = parts.Child<ui::TextField>("money");
  uiController = parts.Controller("c1");
  display = parts.Transition("display");
}

void EarnMoneyUI::Show(const std::string& str) {
  TakeParts();  // a sale before the first frame still shows
  StartRoutine(ShowRoutine(str));
}

engine::Routine EarnMoneyUI::ShowRoutine(std::string str) {
  if (FxControl* fx = fxControl.getLive()) fx->PlayParticle();
  SoundMGR::PlayEarning();
  if (uiController) uiController->setSelectedIndex(1);
  if (display) display->Play();
  if (text_money) text_money->setText(str);
  co_await engine::WaitSeconds{kShowSeconds};
  if (uiController) uiController->setSelectedIndex(0);
}

}  // namespace Tovu::Restaurant
