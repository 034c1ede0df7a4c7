#pragma once
// The manage screen: five live figures of the current restaurant (profit and customers
// per minute, staff efficiency, free and total parking places and seats, the last three
// with a traffic-light grade), refreshed every 0.5 s, and one ManageListItem row per
// machine of the restaurant, through which the next machine is unlocked. Rebuilt on
// "REFRESH_MANAGE_LIST". The end of "in" sends MAMAGE_UI_OPEN; leaving plays "out",
// pops it by name and sends MACHINE_UI_CLOSE (it has no closing message of its own).
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/timer.h"
#include "restaurant/core/base_list_item.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class MachineData;

// One machine of the manage list. Its "c1" page tells the machine's state:
//   0 unlocked (neither the dearest nor the cheapest, or the only one), 1 unlocked and the
//   dearest, 2 unlocked and the cheapest, 3 to unlock with rating and money enough,
//   4 locked, 5 to unlock with too low a rating, 6 to unlock with too little money.
// Pages 3, 5 and 6 are checked again every 0.3 s.
class ManageListItem : public BaseListItem {
 public:
  static constexpr const char* kComponent = "UI_ListItem_Manage";
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Manage";
  static constexpr float kRefreshPeriod = 0.3f;
  enum Page { kNormal = 0, kBest = 1, kLeast = 2, kToUnlock = 3, kLocked = 4, kRatingShort = 5, kMoneyShort = 6 };

  std::string machineId;
  engine::TimerHandle updateTimer;
  std::shared_ptr<ui::TextField> text_name, text_des, text_level, text_rating, text_unlockCost;
  std::shared_ptr<ui::RichTextField> text_price, text_profits;
  std::shared_ptr<ui::Loader> loader_icon1, loader_icon2;
  std::shared_ptr<ui::ProgressBar> rating;
  std::shared_ptr<ui::Button> button_unlock;
  std::shared_ptr<ui::Controller> uiController;
  FGUI_BINDINGS(ManageListItem, FGUI_FIELD(text_name, ""), FGUI_FIELD(text_des, ""), FGUI_FIELD(text_level, ""),
                FGUI_FIELD(text_rating, ""), FGUI_FIELD(text_unlockCost, "button_unlock.text_cost"),
                FGUI_FIELD(text_price, ""), FGUI_FIELD(text_profits, ""), FGUI_FIELD(loader_icon1, ""),
                FGUI_FIELD(loader_icon2, ""), FGUI_FIELD(rating, ""), FGUI_FIELD(button_unlock, ""),
                FGUI_FIELD(uiController, "c1"))

  void Init(const std::string& id);
  // Pages 5, 3 or 6 of a machine to unlock.
  void UpdateValideButton(const MachineData& data);
  // The same while the row's machine is the one to unlock; else nothing.
  void UpdateValideButton();
  // Buys the row's machine, when it is the one to unlock and both its rating and its
  // cost are met, and rebuilds the list.
  void Unlock();
  // The unlock button for the guide mask, in the mask's space (GuideTargetRect).
  engine::Rect GetRect() const;

 protected:
  void OnConstructFromPackage() override;
};

class ManageUI : public BaseUI {
 public:
  static constexpr const char* kName = "ManageUI";
  static constexpr const char* kComponent = "UI_FullScreen_Manage";
  static constexpr float kRefreshPeriod = 0.5f;
  static constexpr int kGuideRow = 1;  // the row whose unlock button the guide points at

  ManageUI();

  std::shared_ptr<ui::Button> button_exit;
  std::shared_ptr<ui::List> ScrollList;
  std::shared_ptr<ui::TextField> text_profits, text_customers, text_staffs, text_parking, text_dining;
  std::shared_ptr<ui::Controller> controller_staffs, controller_parking, controller_dining;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  engine::TimerHandle timer;
  FGUI_BINDINGS(ManageUI, FGUI_FIELD(button_exit, ""), FGUI_FIELD(ScrollList, ""),
                FGUI_FIELD(text_profits, "profits.text_attr"), FGUI_FIELD(text_customers, "customers.text_attr"),
                FGUI_FIELD(text_staffs, "staffs.text_attr"), FGUI_FIELD(text_parking, "parking.text_attr"),
                FGUI_FIELD(text_dining, "dining.text_attr"), FGUI_FIELD(controller_staffs, "staffs.c2"),
                FGUI_FIELD(controller_parking, "parking.c2"), FGUI_FIELD(controller_dining, "dining.c2"),
                FGUI_FIELD(trans_in, "in"), FGUI_FIELD(trans_out, "out"))

  // The five figures and the three grades.
  void UpdateRanking();
  // Rebuilds the rows: the restaurant's machines in its order, at most as many as it
  // lists. Also the handler of "REFRESH_MANAGE_LIST".
  void UpdateList();
  std::shared_ptr<ManageListItem> GetItem(const MachineData& data);
  void OnBtnExitClick();
  void PopUI();
  void InitFinished();

  // For the guide mask: the exit button in the view, and the unlock button of the
  // second row (none when there is no second row).
  engine::Rect GetButtonExitRect() const;
  std::optional<engine::Rect> GetRect() const;

 private:
  void Init();
};

}  // namespace Tovu::Restaurant
