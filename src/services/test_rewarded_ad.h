#pragma once
// Developer test component: shows the watch-ad screen of the game's UI package on a
// world-space panel of its own object.
#include "platform/engine/entity.h"

namespace Tovu {

class TestRewardedAd : public engine::Component {
  ENGINE_COMPONENT(TestRewardedAd)

 public:
  static constexpr const char* kPackagePath = "FGUI/Hollowmere";
  static constexpr const char* kPackageName = "Hollowmere";
  static constexpr const char* kComponentName = "UI_FullScreen_WatchAd";

  void OnFirstFrame() override;
};

}  // namespace Tovu
