#include "restaurant/world/drive_vic_data_mgr.h"

#include <cmath>

#include "platform/engine/log.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/world/vic_check.h"
#include "restaurant/world/vic_control.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Vic";
}

DriveVicDataMGR* DriveVicDataMGR::Instance() { return Instances::Placed<DriveVicDataMGR>(); }

void DriveVicDataMGR::OnCreate() { Instances::Place(this); }

void DriveVicDataMGR::OnDestroyed() {
  Instances::Unplace(this);
}

void DriveVicDataMGR::OnFirstFrame() {
  CreateCheck();
  auto flow = [] {
    return WorldAsksEconomy().driveTrafficFlow();
  };
  StartRoutine(car_spawning::Loop(autoGenerate, flow, "drive-through", vicCheck, controls, [this] { Generate(); }),
               "GenerateLoop");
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
  if (!car_spawning::Remove(controls, id)) engine::log::Error("DriveVicDataMGR::RemoveControl id error: " + id, kTag);
}

engine::Transform* DriveVicDataMGR::GetFirstVicTr() { return car_spawning::FirstTransform(controls); }

void DriveVicDataMGR::Reset() {
  autoGenerate = false;
  controls.clear();
  curIndex = 0;
  // The new network may spawn elsewhere; a probe left at the old spot would never hold
  // a spawn back (or hold them all).
  if (vicCheck) CreateCheck();
}

}  // namespace Tovu::Restaurant
