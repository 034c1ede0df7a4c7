#pragma once
// The view framework's start-up and clean-up.
//
//   FGUIFrameWork::Initialize();   // settings, content scale, the three root layers,
//                                  // then the skin library, view cache and view stack
//   FGUIFrameWork::Clear();        // every skin forgotten, every view destroyed
//
// Initialize may run again: the settings are read again and the content scale applied
// again; the layers and the cached views stay. Clear keeps the layers, the content scale
// and the settings. Main thread only.
#include <string_view>

namespace Tovu::FGUI {

class FGUIFrameWork {
 public:
  static constexpr const char* kDefaultConfigPath = "UIConfig/UIFrameworkConfig";

  // The UI settings at `configPath` (when there are some; else those in force or the
  // defaults), the layer manager with their design size and match mode, then the inner
  // start-up.
  static void Initialize(std::string_view configPath = kDefaultConfigPath);
  static void Clear();
};

}  // namespace Tovu::FGUI

namespace Tovu::Inner::FGUI {

class UIFrameWork {
 public:
  // The skin library, the view cache (which takes the UI layer) and the view stack.
  static void Initialize();
};

}  // namespace Tovu::Inner::FGUI
