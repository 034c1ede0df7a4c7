#include "restaurant/screens/guide_target.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kMaskScreen = "GuideMaskUI";
constexpr const char* kMaskSpace = "n0";
}  // namespace

engine::Rect GuideTargetRect(const ui::Object& target) {
  std::shared_ptr<ui::Object> space;
  // Looked up quietly: no mask on the stack is the usual case, not a fault.
  for (const auto& screen : UIMGR::Instance().uilist())
    if (screen->name == kMaskScreen && screen->view) {
      space = screen->view->GetChild(kMaskSpace);
      break;
    }
  const engine::Vector2 at = target.TransformPoint(engine::Vector2{0, 0}, space.get());
  return {at.x, at.y, target.width(), target.height()};
}

}  // namespace Tovu::Restaurant
