#include "restaurant/economy/offline_data_mgr.h"

#include <algorithm>

#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/economy/machine_data_mgr.h"

namespace Tovu::Restaurant {

void OfflineDataMGR::UpdateData() {
  const OfflineTimer& saved = DatabaseMGR::Instance().sceneInfo.offlineTimer;
  double span = 0;
  const LocalDateTime now = LocalClock::Now();
  if (saved.IsValid() && LocalClock::IsValid(now)) span = LocalClock::SecondsBetween(saved.ToDateTime(), now);
  // A clock set back gives no time away, never negative time.
  offlineTimeSpan.seconds = std::max(0.0, span);
  profits = 0;
}

double OfflineDataMGR::GetProfits() {
  if (profits != 0) return profits;
  profits = GetMaxProfits();
  return profits;
}

double OfflineDataMGR::GetMaxProfits() const {
  const double m = std::min(offlineTimeSpan.TotalMinutes(), kMaxMinutes);
  const int32_t boostSeconds = DatabaseMGR::Instance().sceneInfo.adProfitsTimer.awardTimer;
  const double b = std::max(0, boostSeconds) / 60.0;
  const double w = m <= b ? 2 * m : 2 * b + (m - b);
  return MachineDataMGR::Instance().GetProfits(false) * w;
}

void OfflineDataMGR::AddProfits(double v) { DataMGR::Instance().AddDollar(v); }

bool OfflineDataMGR::CheckDiamond() const {
  return DataMGR::Instance().diamond >= GlobalDataConf::Instance().triple_profits_cost;
}

void OfflineDataMGR::CostDiamond() { DataMGR::Instance().AddDiamond(-GlobalDataConf::Instance().triple_profits_cost); }

}  // namespace Tovu::Restaurant
