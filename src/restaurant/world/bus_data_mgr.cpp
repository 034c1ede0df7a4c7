#include "restaurant/world/bus_data_mgr.h"

#include <string>

#include "platform/engine/log.h"
#include "restaurant/world/bus_control.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/path_db_mgr.h"

namespace Tovu::Restaurant {

BusDataMGR* BusDataMGR::Instance() { return Instances::Placed<BusDataMGR>(); }

void BusDataMGR::OnCreate() { Instances::Place(this); }

void BusDataMGR::OnDestroyed() {
  Instances::Unplace(this);
}

BusControl* BusDataMGR::Generate() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  engine::Vector3 pos;
  engine::Quaternion rot;
  if (!VicUtils::GetDirFromPath(net.busPath, pos, rot)) return nullptr;
  BusControl* bus = DyModelMGR::Instance().CreateBus<BusControl>(pos, rot);
  bus->id = curIndex;
  bus->AddPath(net.busPath);
  ++curIndex;
  controls.emplace_back(bus);
  return bus;
}

void BusDataMGR::RemoveControl(int id) {
  for (auto it = controls.begin(); it != controls.end(); ++it)
    if (const BusControl* b = it->get(); b && b->id == id) {
      controls.erase(it);
      return;
    }
  engine::log::Error("BusDataMGR::RemoveControl id error: " + std::to_string(id), "Bus");
}

void BusDataMGR::Reset() {
  controls.clear();
  curIndex = 0;
}

}  // namespace Tovu::Restaurant
