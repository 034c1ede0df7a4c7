#include "restaurant/world/tips_ui.h"

#include "platform/engine/log.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/economy/tips_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/panel_parts.h"

namespace Tovu::Restaurant {

void TipsUI::OnFirstFrame() {
  PanelParts parts;
  if (!parts.Take(entity())) return;
  panel = parts.panel;
  _mainView = parts.view;
  uiController = parts.Controller("c1");
  button_tips = parts.Child<ui::Button>("button_tips");
  if (!button_tips) return;
  engine::Ref<TipsUI> self(this);
  button_tips->onClick().Add([self] {
    if (TipsUI* me = self.getLive()) me->OnTips();
  });
}

void TipsUI::OnTips() {
  if (!AskProgress().firstGuideFinished()) return;
  engine::log::Info("tips ", "TipsUI");
  const double amount = TipsDataMGR::Instance().Claim();
  if (DyUIMGR* ui = DyUIMGR::Instance()) ui->EarnMoneyTips(amount);
  if (uiController) uiController->setSelectedIndex(1);
  // Each claim sets the normal look back 30 s later; a panel gone by then is skipped.
  engine::Ref<TipsUI> self(this);
  engine::timers::Once(FlushTimespan, [self] {
    TipsUI* me = self.getLive();
    if (me && me->uiController && me->_mainView && !me->_mainView->isDisposed()) me->uiController->setSelectedIndex(0);
  });
}

}  // namespace Tovu::Restaurant
