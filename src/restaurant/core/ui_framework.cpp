#include "restaurant/core/ui_framework.h"

#include "view/fgui_frame_work.h"
#include "platform/ui/root.h"
#include "restaurant/core/scene_objects.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/core/view_skin_initializer.h"

namespace Tovu::Restaurant {

void UIFrameWork::Initialize() {
  ui::SetDefaultFont(UIMGR::kDefaultFont);
  StartViewFramework(kConfigPath);
}

void UIFrameWork::Clear() { ClearViewFramework(); }

void UIFrameWork::CheckCameraStackForOverlay() { SceneObjects::PrepareCameraStack(false); }

void UIFrameWork::StartViewFramework(std::string_view configPath) {
  FGUI::FGUIFrameWork::Initialize(configPath);
  ViewSkinInitializer::Initialize();
}

void UIFrameWork::ClearViewFramework() { FGUI::FGUIFrameWork::Clear(); }

}  // namespace Tovu::Restaurant
