#pragma once
// The improvements screen: one ImproveListItem row per row of the improvement table,
// each with its icon, name, description, level out of its maximum and the diamond price
// of the next level, bought with its button. A purchase sends "REFRESH_IMPROVE_LIST",
// which rebuilds every row; nothing else refreshes them (diamonds won meanwhile enable
// no button until then). Leaving plays "out" and pops the topmost screen.
#include <memory>
#include <string>

#include "restaurant/core/base_list_item.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class ImproveListItem : public BaseListItem {
 public:
  static constexpr const char* kComponent = "UI_ListItem_Improve";
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Improve";

  std::string ID;  // the improvement of the row
  std::shared_ptr<ui::TextField> text_name, text_des, text_level, text_progress, text_upCost;
  std::shared_ptr<ui::ProgressBar> progbar;
  std::shared_ptr<ui::Button> button_up;
  std::shared_ptr<ui::Loader> loader_icon;
  std::shared_ptr<ui::Controller> uiController;  // "c1": page 1 at the maximum level
  FGUI_BINDINGS(ImproveListItem, FGUI_FIELD(text_name, ""), FGUI_FIELD(text_des, ""), FGUI_FIELD(text_level, ""),
                FGUI_FIELD(text_progress, "progbar.text_progress"), FGUI_FIELD(text_upCost, "button_up.text_upCost"),
                FGUI_FIELD(progbar, ""), FGUI_FIELD(button_up, ""), FGUI_FIELD(loader_icon, ""),
                FGUI_FIELD(uiController, "c1"))

  void InitItem(const std::string& id);
  // Buys a level when the diamonds and the cap allow, then rebuilds the list.
  void onClick();

 protected:
  void OnConstructFromPackage() override;
};

class ImproveUI : public BaseUI {
 public:
  static constexpr const char* kName = "ImproveUI";
  static constexpr const char* kComponent = "UI_FullScreen_Improve";

  ImproveUI();

  std::shared_ptr<ui::Button> button_exit;
  std::shared_ptr<ui::List> list;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  FGUI_BINDINGS(ImproveUI, FGUI_FIELD(button_exit, ""), FGUI_FIELD(list, ""), FGUI_FIELD(trans_in, "in"),
                FGUI_FIELD(trans_out, "out"))

  // Rebuilds the rows, in table order. Also the handler of "REFRESH_IMPROVE_LIST".
  void UpdateList();
  std::shared_ptr<ImproveListItem> GetItem(const std::string& id);
  void OnBtnExitClick();
  void PopUI();

 private:
  void Init();
};

}  // namespace Tovu::Restaurant
