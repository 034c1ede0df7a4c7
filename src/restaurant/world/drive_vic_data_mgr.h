#pragma once
// The drive-through car spawner, a component of the restaurant's logic object. While
// autoGenerate is set it spawns a car at the start of drivePath every 60 / flow seconds
// (flow: drive-through cars per minute, taken when the wait starts), unless its entrance
// probe sees a car standing within 10 units of the spawn point: that spawn is skipped,
// not delayed. A flow of 0 or one that is not a number spawns nothing and is looked at
// again every 0.2 s, so spawning resumes as soon as the flow is positive.
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/routine.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class VicControl;
class VicCheck;

class DriveVicDataMGR : public engine::Component {
  ENGINE_COMPONENT(DriveVicDataMGR)

 public:
  // A restaurant's end resets it (the logic object stays).
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::DriveThrough;

  static DriveVicDataMGR* Instance();

  std::vector<engine::Ref<VicControl>> controls;  // living drive-through cars, spawn order
  engine::Ref<VicCheck> vicCheck;                  // made on the first frame
  int curIndex = 0;
  bool autoGenerate = false;

  void StartAutoGenerate() { autoGenerate = true; }
  // One car now; none when drivePath has no spawn pose.
  VicControl* Generate();
  // An unknown id is logged.
  void RemoveControl(const std::string& id);
  // The first car's transform, or none.
  engine::Transform* GetFirstVicTr();
  // Restaurant change: spawning off, no cars, numbers from 0, the probe at the new
  // network's spawn point.
  void Reset();
  void CreateCheck();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
};

}  // namespace Tovu::Restaurant
