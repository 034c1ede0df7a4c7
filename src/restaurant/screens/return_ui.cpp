#include "restaurant/screens/return_ui.h"

namespace Tovu::Restaurant {

ReturnUI::ReturnUI() : StandInUI(kName, kComponent) {}

}  // namespace Tovu::Restaurant
