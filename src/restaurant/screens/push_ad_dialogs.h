#pragma once
// The dialogs of the pushed offers, opened by a tap on the offer's side item: the
// acceleration (AccelerateUI), the extra bus of guests (ExtraUI, showing the guests drawn
// when it opens) and the VIP investor (VipUI, showing the payout drawn when it opens).
// "button_ad" claims the offer at once (the drawn number is what it grants) and
// "button_cancel" leaves without a reward; either closes the dialog (the topmost screen),
// and once one was pressed neither acts again.
#include <memory>
#include <string>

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

// A dialog that shows the number it drew on opening as "num" of "text_profits".
class DrawingPushAdDialog : public PushAdDialog {
 public:
  std::shared_ptr<ui::TextField> text_profits;
  FGUI_BINDINGS_FROM(DrawingPushAdDialog, PushAdDialog, FGUI_FIELD(text_profits, ""))

 protected:
  using PushAdDialog::PushAdDialog;
  void DrawReward() override;
  // Draws the number and returns its text.
  virtual std::string Draw() = 0;
};

class ExtraUI : public DrawingPushAdDialog {
 public:
  static constexpr const char* kName = "ExtraUI";
  static constexpr const char* kComponent = "UI_Dialog_ExtraCustomers";
  ExtraUI();

 protected:
  std::string Draw() override;  // the guests
};

class VipUI : public DrawingPushAdDialog {
 public:
  static constexpr const char* kName = "VipUI";
  static constexpr const char* kComponent = "UI_Dialog_VipInvestor";
  VipUI();

 protected:
  std::string Draw() override;  // the payout
};

}  // namespace Tovu::Restaurant
