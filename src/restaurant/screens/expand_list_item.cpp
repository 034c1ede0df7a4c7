#include "restaurant/screens/expand_list_item.h"

#include "platform/engine/log.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "ExpandListItem";

int PageOf(LockMode mode) {
  switch (mode) {
    case LockMode::UNLOCKED: return 0;
    case LockMode::TO_UNLOCK: return 1;
    default: return 2;
  }
}
}  // namespace

std::shared_ptr<ExpandListItem> ExpandListItem::Create(const std::string& id) {
  auto row = ui::Package::CreateObjectAs<ExpandListItem>(UIMGR::packgeName, kComponent);
  if (row) row->InitItem(id);
  return row;
}

void ExpandListItem::OnConstructFromPackage() {
  BaseListItem::OnConstructFromPackage();
  if (button_build) button_build->onClick().Add([this] { onClick(); });
  updateTimer = Every(kRefreshSeconds, [this] { UpdateValideButton(); }, 0.0f);
}

void ExpandListItem::InitItem(const std::string& id) {
  id_ = id;
  const auto& chain = RestarantDataMGR::Instance().datas;
  const auto it = chain.find(id);
  if (it == chain.end()) {
    engine::log::Warning("InitItem: no restaurant " + id, kTag);
    return;
  }
  const RestarantConf& conf = *it->second.conf;
  if (loader_icon1) loader_icon1->setUrl(ItemURL(conf.icon1));
  if (text_name) text_name->setText(conf.name);
  if (text_des) text_des->setText(conf.des);
  SetTextVar(text_prestige, "num", ScreenText::Int(conf.unlock_prestige));
  if (text_unlockCost) text_unlockCost->setText(NumTool::ToStr(conf.cost, 1));
  SetTextVar(text_multiple, "num", ScreenText::Fixed(conf.ratio, 1));
  SelectPage(uiController, PageOf(it->second.lockMode));
  UpdateValideButton();
}

bool ExpandListItem::IsToUnlock() const {
  const auto& chain = RestarantDataMGR::Instance().datas;
  const auto it = chain.find(id_);
  return it != chain.end() && it->second.lockMode == LockMode::TO_UNLOCK;
}

void ExpandListItem::UpdateValideButton() {
  // Only the restaurant to be unlocked builds; the other rows' buttons stay off.
  if (button_build) button_build->setEnabled(IsToUnlock() && RestarantDataMGR::Instance().isUnlockValid(id_));
}

void ExpandListItem::onClick() {
  if (isDisposed() || !IsToUnlock()) return;
  RestarantDataMGR& chain = RestarantDataMGR::Instance();
  // The unlock itself checks only the money.
  if (!chain.isUnlockValid()) return;
  chain.Unlock();  // clears the screens: this row is disposed from here on
}

}  // namespace Tovu::Restaurant
