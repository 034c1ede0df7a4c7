#pragma once
// Offline earnings: what the restaurant made while the game was closed. The time since
// the last save snapshot, at most 600 minutes, is paid at the current profit per minute
// (without the profits boost), the minutes during which the saved profits boost still
// ran counting double.
//
// What a return screen shows stays owed until it is collected: a snapshot taken while it
// is open (a pause, a quit) keeps it in the save, and the next return screen owes it and
// the time since that snapshot, the 600 minutes counted over both, each counting the
// boost that ran in it.
//
// Times are local wall-clock readings (LocalClock). A clock set back, or a snapshot
// time that is no valid date, counts as no time away.
#include <cstdint>

#include "restaurant/core/instances.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

// A length of time, never negative here.
struct TimeSpan {
  double seconds = 0;
  double TotalSeconds() const { return seconds; }
  double TotalMinutes() const { return seconds / 60.0; }
  // Whole seconds, truncated.
  int64_t WholeSeconds() const { return static_cast<int64_t>(seconds); }
};

class OfflineDataMGR {
 public:
  // Created on first use, which measures the span.
  static OfflineDataMGR& Instance() { return Instances::Get<OfflineDataMGR>(); }

  static constexpr double kMaxMinutes = 600;

  // As of the last UpdateData: the whole time away (what the save still owes, then the
  // time since its snapshot), and the time since the snapshot alone.
  TimeSpan offlineTimeSpan;
  TimeSpan sinceSnapshot;
  double profits = 0;  // the cached earnings; 0 = not computed yet

  // Measures the spans again from the current save record and forgets the cached earnings.
  void UpdateData();
  // The earnings, computed once per UpdateData (a result of 0 is computed again).
  double GetProfits();
  // The same computation without the cache.
  double GetMaxProfits() const;
  void AddProfits(double v);
  // Enough diamonds for the tripled collect.
  bool CheckDiamond() const;
  void CostDiamond();

  // The return screen shows the measured time away: it is owed until Collected.
  void Owe() { owed_ = true; }
  // Paid: nothing is owed any more, in the current save record either.
  void Collected();
  // What a snapshot keeps: the measured time away while it is owed, else none.
  OwedOfflineTimer Owed() const;

 private:
  friend class Instances;
  OfflineDataMGR();
  // Minutes of profit the time away is worth: at most 600 of them, the boosted ones twice.
  double ProfitMinutes() const;

  OwedOfflineTimer kept_;  // what the save owed at the last UpdateData
  bool owed_ = false;
};

}  // namespace Tovu::Restaurant
