/*
 * Shows the improvements as rows and lets each row buy its own next level. A row is filled once by
 * InitItem and keeps only its id, through which a tap finds the data again. After the tap the row
 * sends the refresh message, and the screen answers by disposing its rows and building new ones
 * from ImproveDataMGR.
 */
#include "restaurant/screens/improve_ui.h"

#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

// ---------------------------------------------------------------- ImproveListItem

void ImproveListItem::OnConstructFromPackage() {
  BaseListItem::OnConstructFromPackage();
  if (button_up) button_up->onClick().Add([this] { onClick(); });
  if (progbar) progbar->setValue(0);
}

void ImproveListItem::InitItem(const std::string& id) {
  // Kept before the lookup. For an id without data the fields stay untouched, and a tap finds
  // nothing to buy and only sends the refresh.
  ID = id;
  const ImproveData* d = ImproveDataMGR::Instance().GetData(id);
  if (!d) return;
  if (loader_icon) loader_icon->setUrl(ItemURL(d->conf->icon));
  if (text_name) text_name->setText(d->conf->name);
  if (text_des) text_des->setText(d->conf->des);
  SetTextVar(text_level, "lv", ScreenText::Int(d->level));
  if (text_progress) text_progress->SetVar("lv", ScreenText::Int(d->level));
  SetTextVar(text_progress, "maxlv", ScreenText::Int(d->conf->max_level));
  // A cap of 0 or less reads as full: the level is at it already.
  if (progbar) progbar->setValue(d->GetProgress());
  if (text_upCost) text_upCost->setText(ScreenText::Int(d->GetUpCost()));
  // Neither this page nor the disabled button below is ever set back here; GetItem fills a newly
  // created row each time, so there is no earlier state to undo.
  if (d->level >= d->conf->max_level) SelectPage(uiController, 1);
  if (!d->isValid() && button_up) button_up->setEnabled(false);
}

void ImproveListItem::onClick() {
  // The outcome of UpLevel isn't looked at: the refresh goes out even if no level was bought.
  if (ImproveData* d = ImproveDataMGR::Instance().GetData(ID)) d->UpLevel();
  // The rebuild disposes this row; nothing of it is used after the send.
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::REFRESH_IMPROVE_LIST);
}

// ---------------------------------------------------------------- ImproveUI

ImproveUI::ImproveUI() { Init(); }

void ImproveUI::Init() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (button_exit) button_exit->onClick().Add([this] { OnBtnExitClick(); });
  On(MESSAGE_ID::REFRESH_IMPROVE_LIST, [this](const std::vector<Obj>*) { UpdateList(); });
  if (trans_in) trans_in->Play();
  UpdateList();
}

void ImproveUI::UpdateList() {
  if (!list) return;
  // Disposes the old rows as well as detaching them. After a purchase this includes the row whose
  // tap is still being handled.
  list->RemoveChildren(0, -1, true);
  for (const ImproveData& d : ImproveDataMGR::Instance().datas)
    if (auto row = GetItem(d.conf->ID)) list->AddChild(row);
}

std::shared_ptr<ImproveListItem> ImproveUI::GetItem(const std::string& id) {
  // A component that can't be created gives a null row, which UpdateList leaves out.
  auto row = ui::Package::CreateObjectAs<ImproveListItem>(UIMGR::packgeName, ImproveListItem::kComponent);
  if (row) row->InitItem(id);
  return row;
}

void ImproveUI::OnBtnExitClick() {
  // PopUI removes whatever is on top, so the exit may run only once; a second tap during "out"
  // finds no handler.
  if (button_exit) button_exit->onClick().Clear();
  PlayThen(trans_out, [this] { PopUI(); });
}

void ImproveUI::PopUI() { UIMGR::Instance().Pop(); }

}  // namespace Tovu::Restaurant
