#pragma once
// What the guide asks of the screens, which are built on top of it: the screens a step
// opens, the overlays it lays and the on-screen rectangle of a mask target. Answered by
// the wiring (flow/layer_wiring.cpp).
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
  Answer<void(const std::string& des)> pushDialog{"AskGuideScreens().pushDialog"};
  // Pushes a new pointer overlay (UIMode NONE).
  Answer<void(GuidePointer which)> pushPointer{"AskGuideScreens().pushPointer"};
  // Pushes a new TaskUI (HIDE), a new MainUI (with `mode`), a new resource bar (HIDE).
  Answer<void()> pushTask{"AskGuideScreens().pushTask"};
  Answer<void(UIMode mode)> pushMain{"AskGuideScreens().pushMain"};
  Answer<void()> pushResourceBar{"AskGuideScreens().pushResourceBar"};
  // The rectangle of the target of `type` on `screen` (the screen the mask type names),
  // in the mask screen's coordinates; none when the screen has no such target now.
  Answer<std::optional<engine::Rect>(MaskType type, BaseUI& screen)> targetRect{"AskGuideScreens().targetRect"};
};

inline GuideScreenAnswers& AskGuideScreens() { return AnswerTable<GuideScreenAnswers>(); }

// The screen on which a mask type's target lies ("MachineUI"...); "" for NONE,
// BUTTON_UNLOCK_RESTARANT and values outside the type.
const char* MaskScreenName(MaskType type);

}  // namespace Tovu::Restaurant
