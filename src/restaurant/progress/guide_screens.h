#pragma once
// What the guide asks of the screens, which are built on top of it: the screens a step
// opens, the overlays it lays and the on-screen rectangle of a mask target. The screens
// fill these when they are registered (RegisterScreens); until then a step opens nothing
// (the first attempt logs the fault) and no target has a rectangle. The table is rebuilt
// with its defaults for every run of the engine.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "restaurant/core/answers.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/core/progress_records.h"
#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

// The three pointers a step lays over its target.
enum class GuidePointer { Mask, Highlight, Finger };

// A pointer overlay places itself on a target rectangle (UI root coordinates).
class GuidePointerUI : public BaseUI {
 public:
  virtual void SetRect(const engine::Rect& rect) = 0;
};

struct GuideScreenAnswers {
  // Pushes a new dialog GuideUI showing `des` (UIMode NONE).
  std::function<void(const std::string& des)> pushDialog = [once = LogOnce{}](const std::string&) {
    once.Error("no screens registered: a guide step cannot show its dialog", "Guide");
  };
  // Pushes a new pointer overlay (UIMode NONE).
  std::function<void(GuidePointer which)> pushPointer = [once = LogOnce{}](GuidePointer) {
    once.Error("no screens registered: a guide step cannot lay its pointers", "Guide");
  };
  // Pushes a new TaskUI (HIDE), a new MainUI (with `mode`), a new resource bar (HIDE).
  std::function<void()> pushTask = [once = LogOnce{}] {
    once.Error("no screens registered: a guide step cannot open the task screen", "Guide");
  };
  std::function<void(UIMode mode)> pushMain = [once = LogOnce{}](UIMode) {
    once.Error("no screens registered: a guide step cannot open the main screen", "Guide");
  };
  std::function<void()> pushResourceBar = [once = LogOnce{}] {
    once.Error("no screens registered: the guide cannot open the resource bar", "Guide");
  };
  // The rectangle of the target of `type` on `screen` (the screen the mask type names),
  // in the mask screen's coordinates; none when the screen has no such target now.
  std::function<std::optional<engine::Rect>(MaskType type, BaseUI& screen)> targetRect =
      [](MaskType, BaseUI&) -> std::optional<engine::Rect> { return std::nullopt; };
};

inline GuideScreenAnswers& AskGuideScreens() { return AnswerTable<GuideScreenAnswers>(); }

// The screen on which a mask type's target lies ("MachineUI"...); "" for NONE,
// BUTTON_UNLOCK_RESTARANT and values outside the type.
const char* MaskScreenName(MaskType type);

}  // namespace Tovu::Restaurant
