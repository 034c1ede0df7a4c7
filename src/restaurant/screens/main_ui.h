#pragma once
// The home screen over the running restaurant: the enabled tasks, the pushed offers on
// show, the clocks of the double-profits boost and of the acceleration offer, and the
// buttons to the other screens. While a machine or the next restaurant can be unlocked,
// or a boost can be taken, that button breathes and carries its highlight; for the two
// unlocks it also sends its guide message once a second (UNLOCK_MACHINE_VALID,
// UNLOCK_RESTARANT_VALID), which starts the guides that teach them. The one-second
// tick is idle while the screen is hidden; the lists follow their refresh events always.
//
//   UIMGR::Instance().Push(std::make_shared<MainUI>(), UIMode::NONE);
//
// The three button rectangles are in the guide mask's coordinates (GuideTargetRect).
#include <memory>
#include <string>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/math.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class TaskData;

class MainUI : public BaseUI {
 public:
  static constexpr const char* kName = "MainUI";
  static constexpr const char* kComponent = "UI_FullScreen_Main";
  static constexpr int kSortingOrder = 101;

  MainUI();
  void Init();

  void Show() override;
  void Hide() override;

  // Handlers of "REFRESH_TASK_LIST" and "REFRESH_SLIDEAD_LIST": rebuild the list.
  void UpdateTaskList(const std::vector<Obj>* args = nullptr);
  void UpdateSlideList(const std::vector<Obj>* args = nullptr);
  // The row of one task ("UI_ListItem_Task").
  std::shared_ptr<ui::Object> GetTaskItem(const TaskData& task);

  // The one-second tick's three parts.
  void UpdateGoldenBB();
  void UpdateAccTimer();
  void UpdateValidButton();

  engine::Rect GetButtonADRect() const;
  engine::Rect GetButtonManageRect() const;
  engine::Rect GetButtonExpandRect() const;

  bool isHide = false;
  engine::TimerHandle updateTimer;

  std::shared_ptr<ui::Button> button_manage, button_improve, button_expand, button_ad, button_setting;
  std::shared_ptr<ui::List> tasklist, slidelist;
  std::shared_ptr<ui::TextField> text_timer, timer;
  std::shared_ptr<ui::Controller> uiControllerC1, uiControllerC2;
  std::shared_ptr<ui::Transition> trans_in, trans_out;
  std::shared_ptr<ui::MovieClip> highlight_manage, highlight_expand, highlight_watchAD;
  std::shared_ptr<ui::Transition> trans_manage_breath, trans_expand_breath, trans_watchAD_breath;
  FGUI_BINDINGS(MainUI, FGUI_FIELD(button_manage, ""), FGUI_FIELD(button_improve, ""),
                FGUI_FIELD(button_expand, ""), FGUI_FIELD(button_ad, ""), FGUI_FIELD(button_setting, ""),
                FGUI_FIELD(tasklist, ""), FGUI_FIELD(slidelist, ""), FGUI_FIELD(text_timer, ""),
                FGUI_FIELD(timer, "accTimer.timer"), FGUI_FIELD(uiControllerC1, "c1"),
                FGUI_FIELD(uiControllerC2, "c2"), FGUI_FIELD(trans_in, "in"), FGUI_FIELD(trans_out, "out"),
                FGUI_FIELD(highlight_manage, "button_manage.highlight"),
                FGUI_FIELD(highlight_expand, "button_expand.highlight"),
                FGUI_FIELD(highlight_watchAD, "button_ad.highlight"))
};

}  // namespace Tovu::Restaurant
