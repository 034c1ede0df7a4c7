#include "restaurant/screens/machine_ui.h"

namespace Tovu::Restaurant {

MachineUI::MachineUI(std::string id) : StandInUI(kName, kComponent), ID(std::move(id)) {}

}  // namespace Tovu::Restaurant
