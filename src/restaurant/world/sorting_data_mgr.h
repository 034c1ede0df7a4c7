#pragma once
// Packing: every order taken (a customer at a cashier counter, a car at the order
// window) queues its customer's or car's id. Every 0.1 s a dispatcher on the global
// routine host hands the oldest order to the first free packer; the packer works for
// the packing service time and the packed order joins the ready list, from which the
// waiting customer or car takes it (GetPackage).
//
// Jobs belong to the restaurant they started in: a restaurant change (Reset) empties the
// queues and starts a new epoch, and a job of an older epoch ends without touching the
// new restaurant's lists, counters or staff.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class SortingDataMGR {
 public:
  // The dispatcher runs for the run; a restaurant's end empties the queues.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Packing;
  static SortingDataMGR& Instance();

  std::deque<std::string> forSorting;  // orders waiting to be packed, oldest first
  std::vector<std::string> sorted;     // packed orders not yet picked up, in packing order

  // Takes the packed order `id` (its first occurrence) when it is ready.
  bool GetPackage(const std::string& id);
  // Launches the dispatcher (once; a second call only warns). Its first pass runs now.
  void Start();
  // Restaurant change: both lists emptied, jobs in flight dropped.
  void Reset();

  // Changes at every Reset and is never repeated within a run.
  uint64_t epoch() const { return epoch_; }

 private:
  friend class Instances;
  SortingDataMGR();
  static engine::Routine Dispatcher();
  static engine::Routine Pack(int packer, uint64_t epoch);
  uint64_t epoch_;
  engine::RoutineHandle dispatcher_;
};

}  // namespace Tovu::Restaurant
