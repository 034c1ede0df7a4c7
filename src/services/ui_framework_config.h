#pragma once
// The UI settings: design resolution, how the UI root fits the screen, and where the UI
// packages live. Shipped as the built-in resource "UIConfig/UIFrameworkConfig":
//   {"$type": "UIFrameworkConfig", "DesignResolutionX": 720, "DesignResolutionY": 1280,
//    "UIScreenMatchMode": 0, "UIPackage_FolderPath": "FGUI/",
//    "UIPackage_DefaultPackagePath": "FGUI/Hollowmere", "UIPackage_DefaultPackageName": "Hollowmere"}
// A member left out keeps its default. Without the resource the defaults apply
// (1136 x 640, match width or height, "FGUI/", "FGUI/_Example", "_Example"). A design
// size of zero or less would divide the content scale by zero: it is logged as an error
// and 1136 x 640 is used; an unknown match mode becomes 0 with a warning.
// Instance() logs "no config exist" and gives none when another kind of resource sits at
// the path (the next call tries again). Settings once loaded are kept until Initialize
// loads others, or the engine shuts down. Main thread.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/json.h"

namespace Tovu {

enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, MatchWidth = 1, MatchHeight = 2 };

class UIFrameworkConfig {
 public:
  static constexpr const char* DEFAULT_ASSET_PATH = "UIConfig/UIFrameworkConfig";
  static constexpr int kDefaultDesignX = 1136;
  static constexpr int kDefaultDesignY = 640;

  int DesignResolutionX = kDefaultDesignX;
  int DesignResolutionY = kDefaultDesignY;
  ScreenMatchMode UIScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  std::string UIPackage_FolderPath = "FGUI/";
  std::string UIPackage_DefaultPackagePath = "FGUI/_Example";
  std::string UIPackage_DefaultPackageName = "_Example";

  // The settings in force; loaded (or made with the defaults) on first use.
  static std::shared_ptr<UIFrameworkConfig> Instance();
  static std::string_view AssetPath() { return DEFAULT_ASSET_PATH; }
  // Loads the settings at configPath; when there are none there nothing changes.
  static void Initialize(std::string_view configPath);

  // The settings resource at path, checked; none when no settings resource is there.
  static std::shared_ptr<UIFrameworkConfig> Load(std::string_view path);
  static std::shared_ptr<UIFrameworkConfig> FromJson(const engine::Json& data);
};

}  // namespace Tovu
