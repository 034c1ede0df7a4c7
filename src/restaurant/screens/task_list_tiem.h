#pragma once
// A task row of the task lists (the main screen's and the task screen's): the task's text,
// its reward, its progress as "num"/"goal" with a bar. Every 0.5 s it redraws; when the
// task has become finished it plays "2", turns "n0.c1" to its finished page and plays
// "3". A tap claims a finished task (then "REFRESH_TASK_LIST" rebuilds the lists, this row
// gone, and "GUIDE_ACTION" CLAIM_TASK goes out); on a task in progress it leads to where
// the task is advanced: the machine, manage, department or expansion screen, or the tips.
// Taps are taken only while no animation plays.
//
//   list->AddChild(TaskListTiem::Create(id));  // none (logged) without the component
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_list_item.h"

namespace Tovu::Restaurant {

class TaskData;

class TaskListTiem : public BaseListItem {
 public:
  static constexpr const char* kComponent = "UI_ListItem_Task";
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Task";
  static constexpr float kRefreshSeconds = 0.5f;

  // A row for task `id`, built from the package and filled.
  static std::shared_ptr<TaskListTiem> Create(const std::string& id);

  std::string ID;
  bool enableClick = true;
  engine::TimerHandle timer;

  std::shared_ptr<ui::Button> n0;  // fills the row
  std::shared_ptr<ui::RichTextField> text_reward, text_prestige;
  std::shared_ptr<ui::TextField> title, text_progress;
  std::shared_ptr<ui::ProgressBar> progbar;
  std::shared_ptr<ui::Controller> uiController;  // "c1" of n0: 1 = finished look
  std::shared_ptr<ui::Transition> transition_1, transition_2, transition_3;
  FGUI_BINDINGS(TaskListTiem, FGUI_FIELD(n0, ""), FGUI_FIELD(text_reward, "n0.text_reward"),
                FGUI_FIELD(text_prestige, "n0.text_prestige"), FGUI_FIELD(title, "n0.title"),
                FGUI_FIELD(progbar, "n0.progbar"), FGUI_FIELD(text_progress, "n0.progbar.text_progress"),
                FGUI_FIELD(uiController, "n0.c1"), FGUI_FIELD(transition_1, "1"), FGUI_FIELD(transition_2, "2"),
                FGUI_FIELD(transition_3, "3"))

  // Shows task `id` (a task the manager lacks is logged and shows nothing).
  void InitItem(const std::string& id);
  void ObserveTask();
  void onClick();
  // "n0" for the guide's pointers (GuideTargetRect).
  engine::Rect GetRect() const;

 protected:
  void OnConstructFromPackage() override;

 private:
  TaskData* Task() const;
  void Route(const TaskData& task);
  // Taps wait for the animations.
  void UpdateClick() { enableClick = !appearing_ && !finishing_; }

  bool appearing_ = false;  // "1" plays
  bool finishing_ = false;  // "2", then "3", play
};

}  // namespace Tovu::Restaurant
