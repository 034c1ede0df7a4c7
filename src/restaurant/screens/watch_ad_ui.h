#pragma once
// The boost screen: one tab per watch-ad boost (c2: 0 profits, 1 car rate). For the
// selected boost it shows the boost time left as a bar and a clock, and either the boosts
// taken toward the daily diamond reward (c1 pages 0 to 3) or, while the reward cools down,
// the cool-down clock (page 4). "button_watchAd" grants an hour of the boost at once while
// an advertisement is loaded; "button_claim" pays the daily reward, and only on page 3 (no
// cool-down, three boosts taken). Redrawn every second and on every press; "GUIDE_ACTION"
// AD_UI_OPEN goes out each time "in" has played. The exit plays "out" and pops the screen
// by its name.
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/economy/ad_data_mgr.h"

namespace Tovu::Restaurant {

class WatchAdUI : public BaseUI {
 public:
  static constexpr const char* kName = "WatchAdUI";
  static constexpr const char* kComponent = "UI_FullScreen_WatchAd";
  static constexpr int kCoolDownPage = 4;

  WatchAdUI();

  std::shared_ptr<ui::Button> button_exit, button_watchAd, button_claim, button_tab_profits, button_tab_carrate;
  std::shared_ptr<ui::ProgressBar> pb;
  std::shared_ptr<ui::TextField> text_timer, text_cdTimer, text_taskInfo;
  std::shared_ptr<ui::Controller> uiController, uiTableController;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  FGUI_BINDINGS(WatchAdUI, FGUI_FIELD(button_exit, ""), FGUI_FIELD(button_watchAd, ""), FGUI_FIELD(button_claim, ""),
                FGUI_FIELD(button_tab_profits, ""), FGUI_FIELD(button_tab_carrate, ""), FGUI_FIELD(pb, ""),
                FGUI_FIELD(text_timer, ""), FGUI_FIELD(text_cdTimer, ""), FGUI_FIELD(text_taskInfo, ""),
                FGUI_FIELD(uiController, "c1"), FGUI_FIELD(uiTableController, "c2"), FGUI_FIELD(trans_in, "in"),
                FGUI_FIELD(trans_out, "out"))

  engine::TimerHandle timer;

  // The boost of the selected tab.
  WatchADType SelectedType() const;
  void Update();
  void OnBtnWatchAdClick();
  void OnBtnClaimClick();
  void OnBtnExitClick();
  void PopUI();
  void InitFinished();

  // The tab buttons, for the guide's pointers (GuideTargetRect).
  engine::Rect GetTableProfitsRect() const;
  engine::Rect GetTableCarRect() const;
};

}  // namespace Tovu::Restaurant
