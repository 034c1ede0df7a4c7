#pragma once
// The screens' start-up (RegisterScreens: every screen whose component is authored, with
// the screen registry, and the list rows' classes by their components' URLs; once per
// run, by the launcher) and what the folders below ask of the screens: the tap input
// opening a machine or department screen, the guide opening its screens and overlays and
// finding its mask targets. The wiring (flow/layer_wiring.cpp) hands these to them.
#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/progress_records.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/guide_screens.h"

namespace Tovu::Restaurant {

void RegisterScreens();

// MachineUI for machine `id` / DeptUI for department `type`, hiding the screen below.
void OpenMachineScreen(const std::string& id);
void OpenDeptScreen(DeptType type);
// The guide's screens: a dialog GuideUI and a pointer overlay (NONE), TaskUI (HIDE),
// MainUI (with `mode`), the resource bar (HIDE).
void PushGuideDialog(const std::string& des);
void PushGuidePointer(GuidePointer which);
void PushTaskScreen();
void PushMainScreen(UIMode mode);
void PushResourceBar();
// The target of a mask type on the screen the type names, in the mask screen's
// coordinates; none when the screen has no such target now.
std::optional<engine::Rect> GuideTargetRect(MaskType type, BaseUI& screen);

}  // namespace Tovu::Restaurant
