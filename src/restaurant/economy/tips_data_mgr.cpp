#include "restaurant/economy/tips_data_mgr.h"

#include "framework/obj.h"
#include "platform/engine/log.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/draw.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/world_links.h"
#include "restaurant/screens/guide_data_mgr.h"
#include "restaurant/world/panel_parts.h"

namespace Tovu::Restaurant {

double TipsDataMGR::Claim() {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  const int s = economy_detail::DrawFromTable(g.tips_reward_min, g.tips_reward_max, false,
                                              "GlobalData tips_reward_min/tips_reward_max");
  const double amount = MachineDataMGR::Instance().GetProfits(true) * (s / 60.0) *
                        static_cast<double>(ImproveDataMGR::Instance().GetTipsProb());
  DataMGR::Instance().AddDollar(amount);
  ++claimTimes;
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(GuideMessage::CLAIM_TIPS)});
  return amount;
}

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
  const GuideDataMGR& guides = GuideDataMGR::Instance();
  if (!guides.firstData || !guides.firstData->finished) return;
  engine::log::Info("tips ", "TipsUI");
  const double amount = TipsDataMGR::Instance().Claim();
  if (WorldCalls().earnMoneyTips) WorldCalls().earnMoneyTips(amount);
  if (uiController) uiController->setSelectedIndex(1);
  // Each claim sets the normal look back 30 s later; a panel gone by then is skipped.
  engine::Ref<TipsUI> self(this);
  engine::timers::Once(FlushTimespan, [self] {
    TipsUI* me = self.getLive();
    if (me && me->uiController && me->_mainView && !me->_mainView->isDisposed()) me->uiController->setSelectedIndex(0);
  });
}

}  // namespace Tovu::Restaurant
