#pragma once
// Where a screen's widget lies for the guide's pointers (mask, highlight, finger), which
// are laid in the space of the mask screen's graph "n0" while the mask screen is on the
// stack, else in the UI root's space (a full-screen view's own space).
#include "platform/engine/math.h"
#include "platform/ui/toolkit.h"

namespace Tovu::Restaurant {

// The top-left corner of `target` taken into that space, and its size.
engine::Rect GuideTargetRect(const ui::Object& target);

}  // namespace Tovu::Restaurant
