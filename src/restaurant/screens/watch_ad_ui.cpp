#include "restaurant/screens/watch_ad_ui.h"

#include <algorithm>

#include "restaurant/core/global_tables.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/screens/guide_target.h"
#include "restaurant/screens/screen_util.h"
#include "restaurant/world/send_guide_action.h"
#include "services/rewarded_ad_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr float kRefreshSeconds = 1.0f;

bool AdLoaded() {
  const AdmobMGR* ads = AdmobMGR::Instance();
  return ads && ads->IsLoaded();
}

void SetTimer(const std::shared_ptr<ui::TextField>& text, int64_t seconds) {
  SetTextVar(text, "timer", ScreenText::HoursMinutesSeconds(seconds, ScreenText::Hours::InDay));
}

engine::Rect RectOf(const std::shared_ptr<ui::Button>& button) {
  return button ? GuideTargetRect(*button) : engine::Rect{};
}
}  // namespace

WatchAdUI::WatchAdUI() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  const auto click = [](const std::shared_ptr<ui::Button>& b, std::function<void()> f) {
    if (b) b->onClick().Add(std::move(f));
  };
  click(button_exit, [this] { OnBtnExitClick(); });
  click(button_watchAd, [this] { OnBtnWatchAdClick(); });
  click(button_claim, [this] { OnBtnClaimClick(); });
  // The package switches "c2" before these run.
  click(button_tab_profits, [this] { Update(); });
  click(button_tab_carrate, [this] { Update(); });
  if (button_watchAd) button_watchAd->setEnabled(AdLoaded());
  timer = Every(kRefreshSeconds, [this] { Update(); }, 0.0f);
  SetTextVar(text_taskInfo, "num", ScreenText::Int(GlobalDataConf::Instance().daily_task_reward_num));
  Update();
  PlayThen(trans_in, [this] { InitFinished(); });
  LogAdEvent("watchad_click");
}

WatchADType WatchAdUI::SelectedType() const {
  return uiTableController && uiTableController->selectedIndex() != 0 ? WatchADType::CAR_RAT : WatchADType::PROFITS;
}

void WatchAdUI::Update() {
  if (destroyed()) return;
  if (button_watchAd) button_watchAd->setEnabled(AdLoaded());
  const AdData& d = AdDataMGR::Instance().GetData(SelectedType());
  const int page = d.cdTimer != 0 ? kCoolDownPage : std::clamp(d.watchTimes, 0, APP_CONSTANT_VALUE::MAX_WATCH_TIMES);
  if (uiController && uiController->selectedIndex() != page) uiController->setSelectedIndex(page);
  if (pb) pb->setValue(d.getTimerProgress());
  SetTimer(text_timer, d.awardTimer);
  if (uiController && uiController->selectedIndex() == kCoolDownPage) SetTimer(text_cdTimer, d.cdTimer);
}

void WatchAdUI::OnBtnWatchAdClick() {
  if (destroyed()) return;
  AdDataMGR::Instance().ShowAD(SelectedType());
  Update();
}

void WatchAdUI::OnBtnClaimClick() {
  if (destroyed()) return;
  // Only a full count outside the cool-down pays; the claim itself checks nothing.
  AdData& d = AdDataMGR::Instance().GetData(SelectedType());
  if (d.cdTimer != 0 || d.watchTimes < APP_CONSTANT_VALUE::MAX_WATCH_TIMES) return;
  AdDataMGR::Instance().claim(SelectedType());
  Update();
}

void WatchAdUI::OnBtnExitClick() {
  if (destroyed()) return;
  if (button_exit) button_exit->onClick().Clear();
  PlayThen(trans_out, [this] { PopUI(); });
}

void WatchAdUI::PopUI() { UIMGR::Instance().SafePop(kName); }

void WatchAdUI::InitFinished() { SendGuideAction(GuideMessage::AD_UI_OPEN); }

engine::Rect WatchAdUI::GetTableProfitsRect() const { return RectOf(button_tab_profits); }

engine::Rect WatchAdUI::GetTableCarRect() const { return RectOf(button_tab_carrate); }

}  // namespace Tovu::Restaurant
