/*
 * Runs the two boosts as countdowns. A take adds seconds to awardTimer, and the one-second timer
 * takes them off and sets the multiple from what remains. FillTimers and the constructor carry the
 * timers and the take count across a restart. The multiple and totalWatchTimes are not restored,
 * so a restored boost has multiple 1 until its first tick.
 */
#include "restaurant/economy/ad_data_mgr.h"

#include <algorithm>

#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/offline_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
using C = APP_CONSTANT_VALUE;

const char* EventStem(WatchADType t) { return t == WatchADType::CAR_RAT ? "watchad_car_x2" : "watchad_profit_x2"; }

// saved − away, kept within [0, cap]; in 64 bits, since years away overflow 32.
int32_t Restored(int32_t saved, int64_t away, int32_t cap) {
  const int64_t left = static_cast<int64_t>(saved) - away;
  // A boost with 3600 s saved and 4000 s away gives -400, which becomes 0. The inner max keeps the
  // upper bound from falling below 0, since clamp needs ordered bounds.
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(0, cap)));
}
}  // namespace

// --- AdData ---

void AdData::Update() {
  cdTimer = std::max(cdTimer - 1, 0);
  // The tick that uses up the last second also ends the boost: 2 becomes 1 with the multiple still
  // 2, then 1 becomes 0 with the multiple back at 1.
  if (awardTimer - 1 <= 0) {
    awardTimer = 0;
    multiple = 1.0;
  } else {
    awardTimer -= 1;
    multiple = C::AD_MULTIPLE;
  }
}

void AdData::WatchedAD() {
  LogAdEvent(std::string(EventStem(type)) + "_ad_impression");
  awardTimer = std::min(awardTimer + C::DELTA_AD_AWARD_TIME, C::MAX_AD_AWARD_TIME);
  if (cdTimer == 0) watchTimes = std::min(watchTimes + 1, C::MAX_WATCH_TIMES);
  ++totalWatchTimes;
}

void AdData::Claim() {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  // Takes made before the new cool-down runs out do not count, so the next claim starts from
  // nothing.
  watchTimes = 0;
  cdTimer = g.daily_task_cd;
  DataMGR::Instance().AddDiamond(g.daily_task_reward_num);
}

float AdData::getTimerProgress() const {
  return static_cast<float>(awardTimer) / static_cast<float>(C::MAX_AD_AWARD_TIME) * 100.0f;
}

// --- AdDataMGR ---

AdDataMGR::AdDataMGR() {
  const DatabaseMGR& db = DatabaseMGR::Instance();
  if (db.hasDB) {
    // Only the time since the snapshot: time away owed from before it was taken off at
    // the start that followed it.
    const int64_t away = OfflineDataMGR::Instance().sinceSnapshot.WholeSeconds();
    const int32_t cd = GlobalDataConf::Instance().daily_task_cd;
    // Same order as datas, profits first, and the same pairing as in FillTimers. The take count is
    // not reduced by time away.
    const ADTimer* saved[2] = {&db.sceneInfo.adProfitsTimer, &db.sceneInfo.adCarTimer};
    for (size_t i = 0; i < datas.size(); ++i) {
      datas[i].awardTimer = Restored(saved[i]->awardTimer, away, C::MAX_AD_AWARD_TIME);
      datas[i].cdTimer = Restored(saved[i]->cdTimer, away, cd);
      datas[i].watchTimes = std::clamp(saved[i]->watchTimes, 0, C::MAX_WATCH_TIMES);
    }
  }
  tick_ = engine::timers::Every(1.0f, [this] {
    for (auto& d : datas) d.Update();
  }, 0.0f);
}

void AdDataMGR::FillTimers(ADTimer& profits, ADTimer& car) const {
  for (auto [out, d] : {std::pair{&profits, &datas[0]}, std::pair{&car, &datas[1]}}) {
    out->awardTimer = d->awardTimer;
    out->cdTimer = d->cdTimer;
    out->watchTimes = d->watchTimes;
  }
}

void AdDataMGR::ShowAD(WatchADType type) {
  GetData(type).WatchedAD();
  LogAdEvent(std::string(EventStem(type)) + "_reward_no_ad");
}

bool AdDataMGR::IsActive() const {
  return std::any_of(datas.begin(), datas.end(), [](const AdData& d) { return d.awardTimer <= 0; });
}

}  // namespace Tovu::Restaurant
