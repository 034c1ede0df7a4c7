#include "restaurant/world/bus_control.h"

#include "platform/engine/engine.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/customer_data_mgr.h"

namespace Tovu::Restaurant {

void BusControl::OnFrame() {
  if (!move || AtLastNode()) return;
  FollowStep(velocity, engine::time::Delta());
}

void BusControl::AttachNode(const NodeConf& node) {
  switch (node.nodeType) {
    case NodeType::END:
      if (BusDataMGR* mgr = BusDataMGR::Instance()) mgr->RemoveControl(id);
      engine::Destroy(&entity());
      break;
    case NodeType::BUS_STAND:
      StartRoutine(BusStand(), "BusStand");
      break;
    default:
      break;
  }
}

engine::Routine BusControl::BusStand() {
  move = false;
  if (CustomerDataMGR* customers = CustomerDataMGR::Instance()) customers->GenFromBus();
  co_await engine::WaitSeconds{kStandSeconds};
  move = true;
}

}  // namespace Tovu::Restaurant
