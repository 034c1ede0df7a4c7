#pragma once
// Offline earnings: what the restaurant made while the game was closed. The time since
// the last save snapshot, at most 600 minutes, is paid at the current profit per minute
// (without the profits boost), the minutes during which the saved profits boost still
// ran counting double.
//
// Times are local wall-clock readings (LocalClock). A clock set back, or a snapshot
// time that is no valid date, counts as no time away.
#include <cstdint>

#include "restaurant/core/lazy_singleton.h"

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
  static OfflineDataMGR& Instance() { return LazySingleton<OfflineDataMGR>::Instance(); }

  static constexpr double kMaxMinutes = 600;

  // Now minus the current save record's snapshot time, as of the last UpdateData.
  TimeSpan offlineTimeSpan;
  double profits = 0;  // the cached earnings; 0 = not computed yet

  // Measures the span again and forgets the cached earnings.
  void UpdateData();
  // The earnings, computed once per UpdateData (a result of 0 is computed again).
  double GetProfits();
  // The same computation without the cache.
  double GetMaxProfits() const;
  void AddProfits(double v);
  // Enough diamonds for the tripled collect.
  bool CheckDiamond() const;
  void CostDiamond();

 private:
  friend class LazySingleton<OfflineDataMGR>;
  OfflineDataMGR() { UpdateData(); }
};

}  // namespace Tovu::Restaurant
