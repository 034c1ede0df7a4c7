#include "restaurant/world/drive_vic_data_mgr.h"

#include <cmath>

#include "platform/engine/log.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/economy_links.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/vic_check.h"
#include "restaurant/world/vic_control.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Vic";
}

bool SpawnWait(float flow, float& seconds) {
  if (!(flow > 0) || !std::isfinite(flow)) return false;
  seconds = 60.0f / flow;
  return std::isfinite(seconds);
}

DriveVicDataMGR* DriveVicDataMGR::Instance() { return instance_.getLive(); }

void DriveVicDataMGR::OnCreate() { instance_ = this; }

void DriveVicDataMGR::OnDestroyed() {
  if (instance_.raw() == this) instance_.reset();
}

void DriveVicDataMGR::OnFirstFrame() {
  CreateCheck();
  StartRoutine(GenerateLoop(), "GenerateLoop");
}

void DriveVicDataMGR::CreateCheck() {
  vicCheck = PlaceVicCheck(entity(), vicCheck, PathDBMGR::Instance().GetPathsConf().drivePath.nodeList);
}

VicControl* DriveVicDataMGR::Generate() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  engine::Vector3 pos;
  engine::Quaternion rot;
  if (!VicUtils::GetDirFromPath(net.drivePath, pos, rot)) return nullptr;
  VicControl* car = DyModelMGR::Instance().CreateCar<VicControl>(pos, rot);
  car->vicType = VicType::DRIVE;
  car->id = "drive_" + std::to_string(curIndex);
  car->AddPath(net.drivePath);
  ++curIndex;
  controls.emplace_back(car);
  return car;
}

void DriveVicDataMGR::RemoveControl(const std::string& id) {
  for (auto it = controls.begin(); it != controls.end(); ++it)
    if (const VicControl* c = it->get(); c && c->id == id) {
      controls.erase(it);
      return;
    }
  engine::log::Error("DriveVicDataMGR::RemoveControl id error: " + id, kTag);
}

engine::Transform* DriveVicDataMGR::GetFirstVicTr() {
  for (const auto& c : controls)
    if (VicControl* car = c.getLive()) return &car->transform();
  return nullptr;
}

void DriveVicDataMGR::Reset() {
  autoGenerate = false;
  controls.clear();
  curIndex = 0;
  // The new network may spawn elsewhere; a probe left at the old spot would never hold
  // a spawn back (or hold them all).
  if (vicCheck) CreateCheck();
}

engine::Routine DriveVicDataMGR::GenerateLoop() {
  bool reported = false;
  for (;;) {
    if (!autoGenerate) {
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    const float flow = Economy().driveTrafficFlow ? Economy().driveTrafficFlow() : 0.0f;
    float wait = 0;
    if (!SpawnWait(flow, wait)) {
      if (!reported) engine::log::Warning("drive-through traffic flow " + std::to_string(flow) + ": no cars", kTag);
      reported = true;
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    reported = false;
    co_await engine::WaitSeconds{wait};
    // Switched off meanwhile (a restaurant change): that spawn is dropped.
    if (!autoGenerate) continue;
    const VicCheck* probe = vicCheck.getLive();
    if (!probe || !probe->isChecked) Generate();
  }
}

}  // namespace Tovu::Restaurant
