#pragma once
// The service timer of a world panel: Show(v) switches "c1" to page 1 and counts v
// seconds down, the remaining time in "timer" with one decimal and "pb" filling from 0
// to 100, then back to page 0. A Show while counting restarts it; a time that is not
// above 0 (or not finite) ends the count at once.
#include <memory>

#include "platform/engine/entity.h"
#include "platform/ui/toolkit.h"

namespace Tovu::Restaurant {

class DeptTimerUI : public engine::Component {
  ENGINE_COMPONENT(DeptTimerUI)

 public:
  void Show(float v);
  // Ends a running count: page 0.
  void Reset();
  bool running() const { return remaining_ > 0; }
  float remaining() const { return remaining_; }

  void OnFirstFrame() override { TakeParts(); }
  void OnFrame() override;

 private:
  void TakeParts();
  std::shared_ptr<ui::TextField> timer_;
  std::shared_ptr<ui::ProgressBar> pb_;
  std::shared_ptr<ui::Controller> c1_;
  float remaining_ = 0;
  float total_ = 0;
  bool taken_ = false;
};

}  // namespace Tovu::Restaurant
