#pragma once
// The new-restaurant screen as a restaurant unlock opens it: named "NewSceneUI", built
// from the package component "UI_FullScreen_NewScene". Until the screen itself is built
// it stands on the stack (without a view while the package lacks the component) and
// plays no fades: whoever drives the switch calls SceneMGR::UpdateScene and, on
// "UI_FADE_OUT", SceneMGR::ReLoadUI.
#include "restaurant/screens/stand_in_ui.h"

namespace Tovu::Restaurant {

class NewSceneUI : public StandInUI {
 public:
  static constexpr const char* kName = "NewSceneUI";
  static constexpr const char* kComponent = "UI_FullScreen_NewScene";

  NewSceneUI();
};

}  // namespace Tovu::Restaurant
