#include "restaurant/economy/offline_data_mgr.h"

#include <algorithm>
#include <cmath>

#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/economy/machine_data_mgr.h"

namespace Tovu::Restaurant {

OfflineDataMGR::OfflineDataMGR() { UpdateData(); }

void OfflineDataMGR::UpdateData() {
  const SceneSaveInfo& saved = DatabaseMGR::Instance().sceneInfo;
  // A clock set back gives no time away, never negative time.
  sinceSnapshot.seconds = std::max(0.0, saved.offlineTimer.SecondsUntil(LocalClock::Now()));
  kept_ = saved.owedOfflineTimer;
  offlineTimeSpan.seconds = kept_.awayTimer + sinceSnapshot.seconds;
  profits = 0;
}

double OfflineDataMGR::GetProfits() {
  if (profits != 0) return profits;
  profits = GetMaxProfits();
  return profits;
}

double OfflineDataMGR::GetMaxProfits() const {
  return MachineDataMGR::Instance().GetProfits(false) * ProfitMinutes();
}

double OfflineDataMGR::ProfitMinutes() const {
  // The owed time comes first under the cap; the rest of it is left to the time since.
  const double keptMinutes = std::min(kept_.awayTimer / 60.0, kMaxMinutes);
  const double m = std::min(sinceSnapshot.TotalMinutes(), kMaxMinutes - keptMinutes);
  const int32_t boostSeconds = DatabaseMGR::Instance().sceneInfo.adProfitsTimer.awardTimer;
  const double b = std::max(0, boostSeconds) / 60.0;
  const double w = m <= b ? 2 * m : 2 * b + (m - b);
  return kept_.profitTimer / 60.0 + w;
}

void OfflineDataMGR::Collected() {
  owed_ = false;
  DatabaseMGR::Instance().sceneInfo.owedOfflineTimer = {};
}

OwedOfflineTimer OfflineDataMGR::Owed() const {
  if (!owed_) return {};
  OwedOfflineTimer o;
  o.awayTimer = static_cast<int32_t>(std::min<int64_t>(offlineTimeSpan.WholeSeconds(), INT32_MAX));
  // Whole seconds both: the profit never more than the away time's, boosted, within the cap.
  const auto most = 2 * std::min<int64_t>(o.awayTimer, static_cast<int64_t>(kMaxMinutes * 60));
  o.profitTimer = static_cast<int32_t>(std::clamp<int64_t>(std::llround(ProfitMinutes() * 60), 0, most));
  return o;
}

void OfflineDataMGR::AddProfits(double v) { DataMGR::Instance().AddDollar(v); }

bool OfflineDataMGR::CheckDiamond() const {
  return DataMGR::Instance().diamond >= GlobalDataConf::Instance().triple_profits_cost;
}

void OfflineDataMGR::CostDiamond() { DataMGR::Instance().AddDiamond(-GlobalDataConf::Instance().triple_profits_cost); }

}  // namespace Tovu::Restaurant
