#pragma once
// The side items of the pushed offers, which the main screen lists while an offer is on
// show: the acceleration (MainUIAccItem), the extra bus (MainUIExtraItem) and the VIP
// investor (MainUIVIPItem). An item plays "in" when built; the first two show the offer's
// display time left on "pb", every 0.05 s. A tap opens the offer's dialog over the main
// screen and withdraws the offer, which rebuilds the side list without the item.
//
//   ui::Package::CreateObjectFromURL(MainUIVIPItem::kURL);  // the registered class
#include <memory>

#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_list_item.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/economy/push_ad_data_mgr.h"

namespace Tovu::Restaurant {

class PushAdItem : public BaseListItem {
 public:
  std::shared_ptr<ui::Button> button_acc;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  FGUI_BINDINGS(PushAdItem, FGUI_FIELD(button_acc, ""), FGUI_FIELD(trans_in, "in"), FGUI_FIELD(trans_out, "out"))

  PushADType type() const { return type_; }
  void onClick();

 protected:
  explicit PushAdItem(PushADType type) : type_(type) {}
  void OnConstructFromPackage() override;
  virtual std::shared_ptr<BaseUI> NewDialog() const = 0;

 private:
  PushADType type_;
};

// An item whose offer leaves after its display time, shown on "pb".
class TimedPushAdItem : public PushAdItem {
 public:
  static constexpr float kRefreshSeconds = 0.05f;

  std::shared_ptr<ui::ProgressBar> pb;
  FGUI_BINDINGS_FROM(TimedPushAdItem, PushAdItem, FGUI_FIELD(pb, ""))

  engine::TimerHandle timer;

 protected:
  using PushAdItem::PushAdItem;
  void OnConstructFromPackage() override;
};

class MainUIAccItem : public TimedPushAdItem {
 public:
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Acceleration";
  MainUIAccItem() : TimedPushAdItem(PushADType::ACCELEARTE) {}

 protected:
  std::shared_ptr<BaseUI> NewDialog() const override;
};

class MainUIExtraItem : public TimedPushAdItem {
 public:
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_ExtraCustomers";
  MainUIExtraItem() : TimedPushAdItem(PushADType::EXTRACT) {}
  void TransOut() {}

 protected:
  std::shared_ptr<BaseUI> NewDialog() const override;
};

class MainUIVIPItem : public PushAdItem {
 public:
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_VipInvestor";
  MainUIVIPItem() : PushAdItem(PushADType::VIP) {}
  void TransOut() {}

 protected:
  std::shared_ptr<BaseUI> NewDialog() const override;
};

}  // namespace Tovu::Restaurant
