#include "restaurant/screens/main_ui.h"

namespace Tovu::Restaurant {

MainUI::MainUI() : StandInUI(kName, kComponent) {}

}  // namespace Tovu::Restaurant
