#include "restaurant/world/world_components.h"

#include "platform/engine/registry.h"
#include "restaurant/core/fx_mgr.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/path_tool.h"
#include "restaurant/world/scene_object.h"
#include "restaurant/world/tips_ui.h"
#include "restaurant/world/touch_manager.h"
#include "restaurant/world/ui_look_at_camera.h"
#include "restaurant/world/ux_mgr.h"
#include "services/sound_mgr.h"

namespace Tovu::Restaurant {

void RegisterWorldComponents() {
  engine::registry::Register<CustomerDataMGR>();
  engine::registry::Register<EmployeeControl>();
  engine::registry::Register<DriveVicDataMGR>();
  engine::registry::Register<ParkVicDataMGR>();
  engine::registry::Register<BusDataMGR>();
  engine::registry::Register<DyUIMGR>();
  engine::registry::Register<TipsUI>();
  engine::registry::Register<CameraMGR>();
  engine::registry::Register<FxControl>();
  engine::registry::Register<UILookAtCamera>();
  engine::registry::Register<UxMGR>();
  engine::registry::Register<SoundMGR>();
  engine::registry::Register<SceneObject>();
  engine::registry::Register<SceneObjectManager>();
  engine::registry::Register<TouchManager>();
  RegisterPathToolComponents();
}

}  // namespace Tovu::Restaurant
