#include "restaurant/screens/push_ad_dialogs.h"

#include <string>

#include "restaurant/core/num_tool.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/analytics_mgr.h"

namespace Tovu::Restaurant {

namespace {
void SetNum(const std::shared_ptr<ui::TextField>& text, std::string value) {
  if (!text) return;
  text->SetVar("num", std::move(value));
  text->FlushVars();
}
}  // namespace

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

AccelerateUI::AccelerateUI() : PushAdDialog(PushADType::ACCELEARTE, kName) { Init(kComponent, "acc_02_click_push"); }

ExtraUI::ExtraUI() : PushAdDialog(PushADType::EXTRACT, kName) { Init(kComponent, "bus_02_click_push"); }

void ExtraUI::DrawReward() { SetNum(text_profits, ScreenText::Int(PushAdDataMGR::Instance().GenerateExtraNum())); }

VipUI::VipUI() : PushAdDialog(PushADType::VIP, kName) { Init(kComponent, "vip_02_click_push"); }

void VipUI::DrawReward() { SetNum(text_profits, NumTool::ToStr(PushAdDataMGR::Instance().ComputeVipProfits(), 1)); }

}  // namespace Tovu::Restaurant
