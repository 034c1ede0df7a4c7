#include "restaurant/screens/push_ad_items.h"

#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/push_ad_dialogs.h"

namespace Tovu::Restaurant {

void PushAdItem::OnConstructFromPackage() {
  BaseListItem::OnConstructFromPackage();
  if (button_acc) button_acc->onClick().Add([this] { onClick(); });
  if (trans_in) trans_in->Play();
}

void PushAdItem::onClick() {
  if (isDisposed()) return;
  UIMGR::Instance().Push(NewDialog(), UIMode::HIDE);
  // The side list is rebuilt without this item: it is disposed from here on.
  PushAdDataMGR::Instance().GetData(type_).Disable();
}

void TimedPushAdItem::OnConstructFromPackage() {
  PushAdItem::OnConstructFromPackage();
  timer = Every(kRefreshSeconds, [this] {
    if (pb) pb->setValue(PushAdDataMGR::Instance().GetDisableProgress(type()));
  }, 0.0f);
}

std::shared_ptr<BaseUI> MainUIAccItem::NewDialog() const { return std::make_shared<AccelerateUI>(); }

std::shared_ptr<BaseUI> MainUIExtraItem::NewDialog() const { return std::make_shared<ExtraUI>(); }

std::shared_ptr<BaseUI> MainUIVIPItem::NewDialog() const { return std::make_shared<VipUI>(); }

}  // namespace Tovu::Restaurant
