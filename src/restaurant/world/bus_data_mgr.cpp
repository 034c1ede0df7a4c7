#include "restaurant/world/bus_data_mgr.h"

#include <string>

#include "platform/engine/log.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/world/bus_control.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/path_conf_mgr.h"

namespace Tovu::Restaurant {

BusDataMGR* BusDataMGR::Instance() { return instance_.getLive(); }

void BusDataMGR::OnCreate() {
  instance_ = this;
  // The extra-guests offer sends its bus through this.
  AskWorld().generateBus = [] {
    if (BusDataMGR* m = Instance()) m->Generate();
    else engine::log::Warning("generateBus: no bus manager", "Bus");
  };
}

void BusDataMGR::OnDestroyed() {
  if (instance_.raw() == this) instance_.reset();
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
