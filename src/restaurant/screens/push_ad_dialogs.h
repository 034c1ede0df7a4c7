#pragma once
// The dialogs of the pushed offers, opened by a tap on the offer's side item: the
// acceleration (AccelerateUI), the extra bus of guests (ExtraUI, showing the guests drawn
// when it opens) and the VIP investor (VipUI, showing the payout drawn when it opens).
// "button_ad" claims the offer at once (the drawn number is what it grants) and
// "button_cancel" leaves without a reward; either closes the dialog (the topmost screen),
// and once one was pressed neither acts again.
#include <memory>

#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/economy/push_ad_data_mgr.h"

namespace Tovu::Restaurant {

class PushAdDialog : public BaseUI {
 public:
  std::shared_ptr<ui::Button> button_cancel, button_ad;
  FGUI_BINDINGS(PushAdDialog, FGUI_FIELD(button_cancel, ""), FGUI_FIELD(button_ad, ""))

  PushADType type() const { return type_; }
  void OnBtnExitClick();
  void OnBtnAdClick();

 protected:
  PushAdDialog(PushADType type, const char* screenName) : type_(type) { name = screenName; }
  // The most derived constructor runs it: the view, the buttons, the drawn number, then
  // the analytics event of the opening ("cv_ad_" + openEvent).
  void Init(const char* component, const char* openEvent);
  virtual void DrawReward() {}

 private:
  // The first press of either button.
  bool Answer();
  PushADType type_;
  bool answered_ = false;
};

class AccelerateUI : public PushAdDialog {
 public:
  static constexpr const char* kName = "AccelerateUI";
  static constexpr const char* kComponent = "UI_Dialog_Acceleration";
  AccelerateUI();
};

class ExtraUI : public PushAdDialog {
 public:
  static constexpr const char* kName = "ExtraUI";
  static constexpr const char* kComponent = "UI_Dialog_ExtraCustomers";
  ExtraUI();

  std::shared_ptr<ui::TextField> text_profits;  // {num}: the guests
  FGUI_BINDINGS_FROM(ExtraUI, PushAdDialog, FGUI_FIELD(text_profits, ""))

 protected:
  void DrawReward() override;
};

class VipUI : public PushAdDialog {
 public:
  static constexpr const char* kName = "VipUI";
  static constexpr const char* kComponent = "UI_Dialog_VipInvestor";
  VipUI();

  std::shared_ptr<ui::TextField> text_profits;  // {num}: the payout
  FGUI_BINDINGS_FROM(VipUI, PushAdDialog, FGUI_FIELD(text_profits, ""))

 protected:
  void DrawReward() override;
};

}  // namespace Tovu::Restaurant
