#include "restaurant/screens/push_ad_dialogs.h"

#include <string>

#include "restaurant/core/num_tool.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

void PushAdDialog::Init(const char* component, const char* openEvent) {
  BuildView(UIMGR::packgeName, component);
  if (button_cancel) button_cancel->onClick().Add([this] { OnBtnExitClick(); });
  if (button_ad) button_ad->onClick().Add([this] { OnBtnAdClick(); });
  DrawReward();
  LogAdEvent(openEvent);
}

bool PushAdDialog::Answer() {
  // Pop closes the topmost screen, which need not be this one: a second press must not
  // claim again.
  if (destroyed() || answered_) return false;
  answered_ = true;
  return true;
}

void PushAdDialog::OnBtnExitClick() {
  if (Answer()) UIMGR::Instance().Pop();
}

void PushAdDialog::OnBtnAdClick() {
  if (!Answer()) return;
  PushAdDataMGR::Instance().WatchAd(type_);
  UIMGR::Instance().Pop();
}

void DrawingPushAdDialog::DrawReward() {
  // Drawn even without the text: the claim grants what was drawn.
  SetTextVar(text_profits, "num", Draw());
}

AccelerateUI::AccelerateUI() : PushAdDialog(PushADType::ACCELEARTE, kName) { Init(kComponent, "acc_02_click_push"); }

ExtraUI::ExtraUI() : DrawingPushAdDialog(PushADType::EXTRACT, kName) { Init(kComponent, "bus_02_click_push"); }

std::string ExtraUI::Draw() { return ScreenText::Int(PushAdDataMGR::Instance().GenerateExtraNum()); }

VipUI::VipUI() : DrawingPushAdDialog(PushADType::VIP, kName) { Init(kComponent, "vip_02_click_push"); }

std::string VipUI::Draw() { return NumTool::ToStr(PushAdDataMGR::Instance().ComputeVipProfits(), 1); }

}  // namespace Tovu::Restaurant
