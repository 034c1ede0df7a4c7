#pragma once
// The alternative UI start-up (the view framework's) and the camera-stack check used
// after scene loads.
#include <string_view>

namespace Tovu::Restaurant {

class UIFrameWork {
 public:
  static constexpr const char* kConfigPath = "UIConfig/UIFrameworkConfig";

  // Default font "Font/impact", then the view framework from the UI settings resource,
  // then the view-skin registration hook.
  static void Initialize();
  // The view framework's clean-up.
  static void Clear();
  // As SceneObjects::InitCameraStack, without the error line and without keeping the stage
  // camera across scene loads.
  static void CheckCameraStackForOverlay();

 private:
  // The view framework's start (FGUIFrameWork::Initialize with the settings at
  // `configPath`) and the skin registration (ViewSkinInitializer::Initialize) join here.
  static void StartViewFramework(std::string_view configPath);
  static void ClearViewFramework();
};

}  // namespace Tovu::Restaurant
