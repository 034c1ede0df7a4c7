#include "restaurant/world/dept_timer_ui.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/world/panel_parts.h"

namespace Tovu::Restaurant {

void DeptTimerUI::TakeParts() {
  if (taken_) return;
  taken_ = true;
  PanelParts parts;
  parts.Take(entity());
  timer_ = parts.Child<ui::TextField>("timer");
  pb_ = parts.Child<ui::ProgressBar>("pb");
  c1_ = parts.Controller("c1");
}

void DeptTimerUI::Show(float v) {
  TakeParts();
  if (!(v > 0) || !std::isfinite(v)) {
    // Nothing to count: a page-1 panel would otherwise stand for ever.
    remaining_ = 0;
    if (c1_) c1_->setSelectedIndex(0);
    return;
  }
  if (c1_) c1_->setSelectedIndex(1);
  remaining_ = total_ = v;
}

void DeptTimerUI::Reset() {
  if (!running()) return;
  remaining_ = 0;
  if (c1_) c1_->setSelectedIndex(0);
}

void DeptTimerUI::OnFrame() {
  if (!running()) return;
  if (timer_) timer_->setText(ScreenText::Fixed(remaining_, 1));
  if (pb_) pb_->setValue((1.0 - remaining_ / total_) * 100.0);
  remaining_ -= engine::time::Delta();
  if (remaining_ <= 0) {
    remaining_ = 0;
    if (c1_) c1_->setSelectedIndex(0);
  }
}

}  // namespace Tovu::Restaurant
