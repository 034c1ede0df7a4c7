#include "restaurant/screens/new_scene_ui.h"

namespace Tovu::Restaurant {

NewSceneUI::NewSceneUI() : StandInUI(kName, kComponent) {}

}  // namespace Tovu::Restaurant
