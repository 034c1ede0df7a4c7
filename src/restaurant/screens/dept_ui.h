#pragma once
// The department screen: one department of the current restaurant, with its level, the
// next level's cost and, for dining, parking and staff, its figure with a traffic-light
// grade (free seats or places out of all of them, refreshed every 0.5 s; the staff's
// efficiency). The upgrade button buys a level a tap and repeats while held
// (UpgradeUI). The world's tap input pushes it with HIDE; the end of "in" sends
// DEPT_UI_OPEN unless an exit was pressed meanwhile; leaving plays "out", pops it by
// name and sends DEPT_UI_CLOSE.
#include "platform/engine/timer.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/screens/upgrade_ui.h"

namespace Tovu::Restaurant {

class DeptUI : public UpgradeUI {
 public:
  static constexpr const char* kName = "DeptUI";
  static constexpr const char* kComponent = "UI_FullScreen_Dept";
  static constexpr float kRefreshPeriod = 0.5f;  // seconds between refreshes of the free count

  // Pages of "c3", the kind of figure shown.
  static constexpr int kFigureStaff = 1, kFigureParking = 2, kFigureSeats = 3;

  explicit DeptUI(DeptType type);

  DeptType deptType;  // the department shown
  engine::TimerHandle timer;
  std::shared_ptr<ui::TextField> text_level, text_attr;
  std::shared_ptr<ui::Controller> levelController, colorController, deptController;  // "c1", "c2", "c3"
  FGUI_BINDINGS_FROM(DeptUI, UpgradeUI, FGUI_FIELD(text_level, ""), FGUI_FIELD(text_attr, ""),
                     FGUI_FIELD(levelController, "c1"), FGUI_FIELD(colorController, "c2"),
                     FGUI_FIELD(deptController, "c3"))

  // Redraws level, cost, grade, figure and the maximum-level page.
  void Update();
  // The free seats or places, live.
  void UpdateFree();
  void UpGrade() override;
  void PopUI() override;
  void InitFinished();

 protected:
  bool IsUpgradeValid() const override;

 private:
  void Init();
};

}  // namespace Tovu::Restaurant
