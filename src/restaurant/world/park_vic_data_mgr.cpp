/*
 * Runs two routines from the first frame on: the spawn loop, which makes cars through Generate,
 * and ChooseParkLoop, which hands a place to a waiting one. Both work on the shared controls list,
 * whose references can outlive their cars, so lookups here go through getLive and test the result.
 * Calls about a single car find it by the id that Generate gave it.
 */
#include "restaurant/world/park_vic_data_mgr.h"

#include "platform/engine/log.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/world/vic_check.h"
#include "restaurant/world/vic_control.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Vic";
}

ParkVicDataMGR* ParkVicDataMGR::Instance() { return Instances::Placed<ParkVicDataMGR>(); }

void ParkVicDataMGR::OnCreate() {
  Instances::Place(this);
}

void ParkVicDataMGR::OnDestroyed() {
  Instances::Unplace(this);
}

void ParkVicDataMGR::OnFirstFrame() {
  // The probe is placed before the spawn loop starts, because that loop is handed vicCheck.
  CreateCheck();
  // A callable rather than a number, so each call reads the traffic flow of that moment.
  auto flow = [] {
    return WorldAsksEconomy().diningTrafficFlow();
  };
  StartRoutine(car_spawning::Loop(autoGenerate, flow, "dining", vicCheck, controls, [this] { Generate(); }),
               "GenerateLoop");
  StartRoutine(ChooseParkLoop(), "ChooseParkLoop");
}

void ParkVicDataMGR::CreateCheck() {
  vicCheck = PlaceVicCheck(entity(), vicCheck, PathDBMGR::Instance().GetPathsConf().parkEnterPath.nodeList);
}

VicControl* ParkVicDataMGR::Generate() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  engine::Vector3 pos;
  engine::Quaternion rot;
  // Leaving before the car is created means a failed attempt uses up no number. AddPath further
  // down stores pointers into net, which is why net is a reference to the shared network and not a
  // local copy.
  if (!VicUtils::GetDirFromPath(net.parkEnterPath, pos, rot)) return nullptr;
  VicControl* car = DyModelMGR::Instance().CreateCar<VicControl>(pos, rot);
  car->vicType = VicType::PARK;
  car->id = "park_" + std::to_string(curIndex);
  car->AddPath(net.parkEnterPath);
  ++curIndex;
  controls.emplace_back(car);
  return car;
}

VicControl* ParkVicDataMGR::Find(const std::string& id) const {
  for (const auto& c : controls)
    if (VicControl* car = c.getLive(); car && car->id == id) return car;
  return nullptr;
}

void ParkVicDataMGR::LeavPark(const std::string& id) {
  if (VicControl* car = Find(id)) car->LeavePark();
  else engine::log::Error("LeavPark vic id error: " + id, kTag);
}

void ParkVicDataMGR::LeavUGPark(const std::string& id) {
  if (VicControl* car = Find(id)) car->LeaveUGPark();
  else engine::log::Error("LeavUGPark vic id error: " + id, kTag);
}

void ParkVicDataMGR::RemoveControl(const std::string& id) {
  if (!car_spawning::Remove(controls, id)) engine::log::Error("Remove vic id error: " + id, kTag);
}

engine::Transform* ParkVicDataMGR::GetFirstVicTr() { return car_spawning::FirstTransform(controls); }

void ParkVicDataMGR::Reset() {
  autoGenerate = false;
  enableChoisePark = false;
  controls.clear();
  curIndex = 0;
  // Before the first frame there is no probe to move; OnFirstFrame then creates it.
  if (vicCheck) CreateCheck();
}

engine::Routine ParkVicDataMGR::ChooseParkLoop() {
  for (;;) {
    // With the flag off the routine keeps polling instead of ending, so setting it again takes
    // effect within about 0.1 s and needs no new routine.
    if (!enableChoisePark) {
      co_await engine::WaitSeconds{kPlacePeriod};
      continue;
    }
    VicControl* waiting = nullptr;
    for (const auto& c : controls)
      if (VicControl* car = c.getLive(); car && car->parkState == OccupyState::TO_SELECT) {
        waiting = car;
        break;
      }
    // The raw pointer was checked in this same pass, so keep co_await out of the stretch between
    // the search and its last use. If neither car park has room, nothing is done to the car here,
    // and the next pass looks for a waiting car afresh.
    if (waiting) {
      int stall = -1;
      if (ParkMGR::Instance().TryGetValidData(stall)) {
        ParkMGR::Instance().Occupy(stall, waiting->id);
        waiting->SelectPark(stall);
      } else if (UndergroundParkMGR::Instance().IsValid()) {
        UndergroundParkMGR::Instance().AddCar();
        waiting->SelectUndergroundPark();
      }
    }
    co_await engine::WaitSeconds{kPlacePeriod};
  }
}

}  // namespace Tovu::Restaurant
