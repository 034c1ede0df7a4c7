#include "restaurant/screens/return_ui.h"

#include <vector>

#include "framework/obj.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/fx_type.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/offline_data_mgr.h"
#include "restaurant/screens/main_ui.h"
#include "services/rewarded_ad_mgr.h"

namespace Tovu::Restaurant {

ReturnUI::ReturnUI() { Init(); }

void ReturnUI::Init() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  OfflineDataMGR::Instance().UpdateData();
  OfflineDataMGR::Instance().Owe();
  if (button_continue) button_continue->onClick().Add([this] { OnBtnContinueClick(); });
  if (button_double) button_double->onClick().Add([this] { OnBtnDoubleClick(); });
  UpdateAd();
  if (button_triple) {
    if (OfflineDataMGR::Instance().CheckDiamond())
      button_triple->onClick().Add([this] { OnBtnTripleClick(); });
    else
      button_triple->setEnabled(false);  // for the life of the screen
  }
  timer = Every(1.0f, [this] { UpdateAd(); }, 0);
  Update();
  LogAdEvent("return_01_show_ui");
}

void ReturnUI::Show() {
  BaseUI::Show();
  Update();
}

void ReturnUI::Update() {
  if (uiController1 && uiController1->pageCount() > 2) uiController1->setSelectedIndex(2);
  OfflineDataMGR& offline = OfflineDataMGR::Instance();
  if (text_offlineTimer) {
    text_offlineTimer->SetVar("timer", ScreenText::DaysHoursOrMinutes(offline.offlineTimeSpan.WholeSeconds()));
    text_offlineTimer->FlushVars();
  }
  ShowAmount(offline.GetProfits());
}

void ReturnUI::ShowAmount(double amount) {
  if (!text_offlineProfits) return;
  text_offlineProfits->SetVar("num", NumTool::ToStr(amount, 1));
  text_offlineProfits->FlushVars();
}

void ReturnUI::UpdateAd() {
  const AdmobMGR* ads = AdmobMGR::Instance();
  if (button_double) button_double->setEnabled(ads && ads->IsLoaded());
}

bool ReturnUI::TakeCollect() {
  if (collected || destroyed()) return false;
  collected = true;
  OfflineDataMGR::Instance().Collected();
  for (const auto& b : {button_continue, button_double, button_triple})
    if (b) b->onClick().Clear();
  return true;
}

void ReturnUI::OnBtnContinueClick() {
  if (!TakeCollect()) return;
  LogAdEvent("return_05_click_x1");
  OfflineDataMGR& offline = OfflineDataMGR::Instance();
  offline.AddProfits(offline.GetProfits());
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::FX_ACTION, {Obj(FxType::FT_EXPLODE_MONEY_BIG)});
  if (destroyed()) return;
  if (trans_out) trans_out->Play([this] { PopUI(); });
  else PopUI();
}

void ReturnUI::OnBtnDoubleClick() { DoubleReward(); }

void ReturnUI::DoubleReward() {
  if (!TakeCollect()) return;
  LogAdEvent("return_04_reward_no_ad");
  if (uiController2) uiController2->setSelectedIndex(1);
  OfflineDataMGR& offline = OfflineDataMGR::Instance();
  const double p = offline.GetProfits();
  offline.AddProfits(p + p);
  ShowAmount(p + p);
  AutoExit();
}

void ReturnUI::OnBtnTripleClick() {
  if (!TakeCollect()) return;
  LogAdEvent("return_06_click_x3");
  OfflineDataMGR& offline = OfflineDataMGR::Instance();
  offline.CostDiamond();
  if (uiController2) uiController2->setSelectedIndex(2);
  const double p = offline.GetProfits();
  offline.AddProfits(p * 3);
  ShowAmount(p * 3);
  AutoExit();
}

void ReturnUI::AutoExit() {
  exitTimer.Dispose();
  exitTimer = Once(kAutoExitSeconds, [this] {
    if (trans_out) trans_out->Play([this] { PopUI(); });
    else PopUI();
  });
}

void ReturnUI::PopUI() {
  if (destroyed()) return;
  UIMGR& screens = UIMGR::Instance();
  screens.Delete(kName);
  screens.ShowLast();
  screens.Push(std::make_shared<MainUI>(), UIMode::HIDE);
}

}  // namespace Tovu::Restaurant
