#pragma once
// The expansion screen: the restaurant chain from the first restaurant up to and including
// the first one still LOCKED, the farthest on top, the view resting on the second row from
// the top. The TO_UNLOCK row builds the next restaurant (ExpandListItem). Rebuilt whole on
// "REFRESH_EXPAND_LIST"; "GUIDE_ACTION" EXPAND_UI_OPEN goes out each time "in" has played.
// The exit plays "out" and pops the topmost screen.
//
//   UIMGR::Instance().Push(std::make_shared<ExpandUI>(), UIMode::HIDE);
#include <memory>
#include <string>
#include <vector>

#include "framework/obj.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/screens/expand_list_item.h"

namespace Tovu::Restaurant {

class ExpandUI : public BaseUI {
 public:
  static constexpr const char* kName = "ExpandUI";
  static constexpr const char* kComponent = "UI_FullScreen_Expand";

  ExpandUI();

  std::shared_ptr<ui::Button> button_exit;
  std::shared_ptr<ui::List> scroll;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  FGUI_BINDINGS(ExpandUI, FGUI_FIELD(button_exit, ""), FGUI_FIELD(scroll, ""), FGUI_FIELD(trans_in, "in"),
                FGUI_FIELD(trans_out, "out"))

  void UpdateList(const std::vector<Obj>* args = nullptr);
  std::shared_ptr<ExpandListItem> GetItem(const std::string& id);
  void OnBtnExitClick();
  void PopUI();
  void InitFinished();
};

}  // namespace Tovu::Restaurant
