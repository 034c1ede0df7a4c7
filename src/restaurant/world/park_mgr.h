#pragma once
// The places customers and their cars occupy: surface parking stalls (ParkMGR), the
// underground car park (UndergroundParkMGR) and the dining seats with the dining queue
// (DinnigMGR). Stalls and seats are those of the current path network, in network
// order; only the first N are in use, N being the parking or dining department's
// current count. Main thread only.
#include <string>
#include <vector>

#include "restaurant/core/instances.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

struct StallData {
  const StallConf* conf = nullptr;  // entry `index` of the network's parkStalls
  bool empty = true;
  int index = 0;
  std::string vicID;  // the car that holds or last held the stall
};

struct SeatData {
  const PathConf* conf = nullptr;  // entry `index` of the network's seats
  bool empty = true;
  int index = 0;
};

class ParkMGR {
 public:
  static constexpr Lifetime kLifetime = Lifetime::Restaurant;
  // The stalls of one restaurant's path network.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Stalls;
  static ParkMGR& Instance();

  std::vector<StallData> datas;  // list position = index

  // One empty stall per stall of the current network.
  void InitPath();
  void Reset() { InitPath(); }
  // A random free stall among those in use; false (index untouched) when none.
  bool TryGetValidData(int& index);
  // Taken stalls among those in use.
  int GetOccupiedNum() const;
  // Out-of-range indices are logged and change nothing.
  void Occupy(int index, const std::string& vicID);
  void Empty(int index);
  // The stall at `index`, or none.
  const StallData* Get(int index) const;

 private:
  friend class Instances;
  ParkMGR() { InitPath(); }
};

class UndergroundParkMGR {
 public:
  static constexpr Lifetime kLifetime = Lifetime::Restaurant;
  // The cars of one restaurant's underground car park.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Underground;
  static UndergroundParkMGR& Instance();

  int occupyNum = 0;  // cars parked or driving underground

  // One more car fits: the lots beyond the surface stalls are the capacity.
  bool IsValid() const;
  int GetOccupiedNum() const { return occupyNum; }
  void AddCar() { ++occupyNum; }
  // Never below 0.
  void RemoveCar();
  void Reset() { occupyNum = 0; }

 private:
  friend class Instances;
  UndergroundParkMGR() = default;
};

class DinnigMGR {
 public:
  static constexpr Lifetime kLifetime = Lifetime::Restaurant;
  // The seats and dining queue of one restaurant's path network.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Seats;
  static DinnigMGR& Instance();

  int queueNum = 0;  // customers holding a place in the dining queue
  std::vector<SeatData> datas;

  // One empty seat per seat path of the current network; the queue count to 0.
  void InitPath();
  void Reset() { InitPath(); }
  bool isQueueValid() const;
  void AddToQueue() { ++queueNum; }
  // Never below 0.
  void RemoveFromQueue();
  // A random free seat among those in use; false (index untouched) when none.
  bool TryGetValidData(int& index);
  int GetOccupiedNum() const;
  void Occupy(int index);
  void Empty(int index);
  const SeatData* Get(int index) const;

 private:
  friend class Instances;
  DinnigMGR() { InitPath(); }
};

}  // namespace Tovu::Restaurant
