/*
 * Fills the list once in the constructor and again on each refresh message, through the same
 * UpdateList. The transitions gate the rest. InitFinished waits for "in" before it tells the
 * guide, and PopUI waits for "out".
 */
#include "restaurant/screens/expand_ui.h"

#include "restaurant/core/message_id.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/screen_util.h"
#include "restaurant/world/send_guide_action.h"

namespace Tovu::Restaurant {

ExpandUI::ExpandUI() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (button_exit) button_exit->onClick().Add([this] { OnBtnExitClick(); });
  On(MESSAGE_ID::REFRESH_EXPAND_LIST, [this](const std::vector<Obj>* args) { UpdateList(args); });
  UpdateList();
  PlayThen(trans_in, [this] { InitFinished(); });
}

void ExpandUI::UpdateList(const std::vector<Obj>*) {
  if (destroyed() || !scroll) return;
  scroll->RemoveChildren(0, -1, true);
  RestarantDataMGR& chain = RestarantDataMGR::Instance();
  for (const std::string& id : chain.nextIDList) {
    // Inserting at index 0 turns the order round: ids A, B, C stand as C, B, A.
    if (auto row = GetItem(id)) scroll->AddChildAt(row, 0);
    const auto it = chain.datas.find(id);
    // Tested after the insert, so the first LOCKED row is still shown.
    if (it != chain.datas.end() && it->second.lockMode == LockMode::LOCKED) break;
  }
  // A chain of one restaurant has no second row to rest on.
  if (scroll->numChildren() >= 2) scroll->ScrollToView(1);
}

std::shared_ptr<ExpandListItem> ExpandUI::GetItem(const std::string& id) { return ExpandListItem::Create(id); }

void ExpandUI::OnBtnExitClick() {
  if (destroyed()) return;
  // With its handler gone, a second tap during "out" can't start another pop, which would take the
  // next screen.
  if (button_exit) button_exit->onClick().Clear();
  PlayThen(trans_out, [this] { PopUI(); });
}

void ExpandUI::PopUI() { UIMGR::Instance().Pop(); }

void ExpandUI::InitFinished() { SendGuideAction(GuideMessage::EXPAND_UI_OPEN); }

}  // namespace Tovu::Restaurant
