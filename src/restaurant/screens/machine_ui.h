#pragma once
// The machine screen: one unlocked machine of the current restaurant, with its icon,
// name and description, the price of one sale, the profit per minute, the level within
// its segment, the segment's price multiple and the next level's cost. The upgrade
// button buys a level a tap and repeats while held (UpgradeUI); left and right step to
// the previous or next unlocked machine while the camera glides there. The world's tap
// input pushes it with HIDE; leaving plays "out", pops it by name and sends
// MACHINE_UI_CLOSE. During the first guide, the end of "in" sends MACHINE_UI_OPEN, unless
// an exit was pressed meanwhile.
#include <string>

#include "platform/engine/timer.h"
#include "restaurant/screens/upgrade_ui.h"

namespace Tovu::Restaurant {

class MachineUI : public UpgradeUI {
 public:
  static constexpr const char* kName = "MachineUI";
  static constexpr const char* kComponent = "UI_FullScreen_Machine";
  static constexpr float kRefreshPeriod = 0.2f;  // seconds between refreshes of the button

  explicit MachineUI(std::string id);

  std::string ID;  // the machine shown
  engine::TimerHandle updateTimer;
  std::shared_ptr<ui::Controller> uiController;  // "c1": page 1 at the maximum level
  FxList progFx;
  std::shared_ptr<ui::Button> button_left, button_right;
  std::shared_ptr<ui::ProgressBar> progBar;
  std::shared_ptr<ui::TextField> text_machineName, text_machineDes, text_level, text_maxLevel;
  std::shared_ptr<ui::RichTextField> text_price, text_profits, text_multiple;
  std::shared_ptr<ui::Loader> loader_icon;
  std::shared_ptr<ui::Graph> fx_ui_pbIncrease;
  FGUI_BINDINGS_FROM(MachineUI, UpgradeUI, FGUI_FIELD(uiController, "c1"), FGUI_FIELD(button_left, ""),
                     FGUI_FIELD(button_right, ""), FGUI_FIELD(progBar, ""), FGUI_FIELD(text_machineName, ""),
                     FGUI_FIELD(text_machineDes, ""), FGUI_FIELD(text_level, "progBar.text_level"),
                     FGUI_FIELD(text_maxLevel, "progBar.text_maxLevel"), FGUI_FIELD(text_price, ""),
                     FGUI_FIELD(text_profits, ""), FGUI_FIELD(text_multiple, ""), FGUI_FIELD(loader_icon, ""),
                     FGUI_FIELD(fx_ui_pbIncrease, "progBar.fx_ui_pbIncrease"))

  // Redraws every field for the machine ID.
  void Update();
  void UpGrade() override;
  // To the previous (false) or next (true) unlocked machine of the restaurant.
  void Move(bool forward);
  void PopUI() override;
  void InitFinished();

 protected:
  bool IsUpgradeValid() const override;

 private:
  void Init();
};

}  // namespace Tovu::Restaurant
