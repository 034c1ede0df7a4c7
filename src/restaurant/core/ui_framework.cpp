#include "restaurant/core/ui_framework.h"

#include "platform/ui/root.h"
#include "restaurant/core/scene_mgr.h"
#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

void UIFrameWork::Initialize() {
  ui::SetDefaultFont(UIMGR::kDefaultFont);
  StartViewFramework(kConfigPath);
}

void UIFrameWork::Clear() { ClearViewFramework(); }

void UIFrameWork::CheckCameraStackForOverlay() { detail::PrepareCameraStack(false); }

// The view framework (root layers, skins, view cache and stack) is not built yet:
// nothing to start or clear.
void UIFrameWork::StartViewFramework(std::string_view) {}

void UIFrameWork::ClearViewFramework() {}

}  // namespace Tovu::Restaurant
