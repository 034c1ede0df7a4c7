#pragma once
// Watch-ad boosts: PROFITS doubles every price, CAR_RAT doubles the car arrivals. Each
// take adds an hour, up to six; the boost runs (multiple 2) from the next 1 s tick until
// its time is used up. Takes outside a cool-down also count toward a daily claim of
// diamonds (three at most), which starts the cool-down. Rewards are granted at once.
//
// At a fresh start the time spent away is taken off the saved timers (a clock set back
// takes nothing off), within 0..21600 s and 0..daily_task_cd.
#include <array>
#include <cstdint>

#include "platform/engine/timer.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

struct ADTimer;

enum class WatchADType : int32_t { PROFITS = 0, CAR_RAT = 1 };

struct APP_CONSTANT_VALUE {
  static constexpr int32_t DELTA_AD_AWARD_TIME = 3600;  // seconds per take
  static constexpr int32_t MAX_AD_AWARD_TIME = 21600;   // most seconds a boost holds
  static constexpr double AD_MULTIPLE = 2.0;            // while a boost runs
  static constexpr int32_t MAX_WATCH_TIMES = 3;         // takes toward the daily claim
};

class AdData {
 public:
  explicit AdData(WatchADType t) : type(t) {}

  WatchADType type;
  double multiple = 1.0;
  int32_t watchTimes = 0;
  int32_t cdTimer = 0;     // seconds of claim cool-down left
  int32_t awardTimer = 0;  // seconds of boost left
  int32_t totalWatchTimes = 0;

  // The 1 s step.
  void Update();
  // A take: an hour more (capped) and a count toward the claim outside a cool-down.
  void WatchedAD();
  // Pays the daily diamonds and starts the cool-down; checks nothing.
  void Claim();
  // Boost time left, percent of six hours.
  float getTimerProgress() const;
};

class AdDataMGR {
 public:
  static AdDataMGR& Instance() { return Instances::Get<AdDataMGR>(); }
  static bool Exists() { return Instances::Exists<AdDataMGR>(); }

  std::array<AdData, 2> datas{AdData(WatchADType::PROFITS), AdData(WatchADType::CAR_RAT)};

  AdData& GetData(WatchADType type) { return datas[Index(type)]; }
  const AdData& GetData(WatchADType type) const { return datas[Index(type)]; }
  void ShowAD(WatchADType type);
  void claim(WatchADType type) { GetData(type).Claim(); }
  float getTimerProgress(WatchADType type) const { return GetData(type).getTimerProgress(); }
  // Whether a boost has no time left, so one can be taken.
  bool IsActive() const;
  // The save's records of the two boosts.
  void FillTimers(ADTimer& profits, ADTimer& car) const;

 private:
  friend class Instances;
  AdDataMGR();
  static size_t Index(WatchADType type) { return type == WatchADType::CAR_RAT ? 1 : 0; }
  engine::TimerHandle tick_;
};

}  // namespace Tovu::Restaurant
