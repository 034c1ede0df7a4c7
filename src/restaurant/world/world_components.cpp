#include "restaurant/world/world_components.h"

#include "platform/engine/registry.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/path_tool.h"

namespace Tovu::Restaurant {

void RegisterWorldComponents() {
  engine::registry::Register<CustomerDataMGR>();
  engine::registry::Register<EmployeeControl>();
  RegisterPathToolComponents();
}

}  // namespace Tovu::Restaurant
