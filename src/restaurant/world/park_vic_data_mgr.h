#pragma once
// The parking cars' spawner and place-giver, a component of the restaurant's logic
// object. While autoGenerate is set it spawns a car at the start of parkEnterPath every
// 60 / dining traffic flow seconds unless its entrance probe sees a standing car (the
// spawn is skipped); a flow of 0 or one that is not a number spawns nothing and is looked
// at again every 0.2 s. While enableChoisePark is set, every 0.1 s the longest-living car
// waiting at the parking waiting point gets a random free surface stall, or else an
// underground place; at most one car per pass. A driver back at its car sends it off.
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/routine.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class VicControl;
class VicCheck;

class ParkVicDataMGR : public engine::Component {
  ENGINE_COMPONENT(ParkVicDataMGR)

 public:
  static constexpr float kPlacePeriod = 0.1f;

  // A restaurant's end resets it (the logic object stays).
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::ParkingCars;

  static ParkVicDataMGR* Instance();

  std::vector<engine::Ref<VicControl>> controls;  // living parking cars, spawn order
  engine::Ref<VicCheck> vicCheck;                  // made on the first frame
  int curIndex = 0;
  bool autoGenerate = false;
  bool enableChoisePark = false;

  void StartAutoGenerate() { autoGenerate = true; }
  void StopAutoGenerate() { autoGenerate = false; }
  void StartChiosePark() { enableChoisePark = true; }
  void StopChiosePark() { enableChoisePark = false; }
  // One car now; none when parkEnterPath has no spawn pose.
  VicControl* Generate();
  // The car `id` leaves its surface stall / the underground car park; an unknown id is
  // logged.
  void LeavPark(const std::string& id);
  void LeavUGPark(const std::string& id);
  // "Remove vic id error: " + id for an unknown id.
  void RemoveControl(const std::string& id);
  engine::Transform* GetFirstVicTr();
  // Restaurant change: spawning and place-giving off, no cars, numbers from 0, the probe
  // at the new network's spawn point.
  void Reset();
  void CreateCheck();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  engine::Routine ChooseParkLoop();
  VicControl* Find(const std::string& id) const;
};

}  // namespace Tovu::Restaurant
