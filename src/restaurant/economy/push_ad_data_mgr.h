#pragma once
// Pushed offers: every 20 s one of three offers may appear beside the main screen: an
// acceleration (services and meals twice as fast for 120 s), an extra bus of guests, or
// a VIP investor's lump of dollars. The acceleration and the bus stay on show for 10 s,
// the VIP until tapped. Taking an offer grants it at once. Nothing here is saved.
#include <array>
#include <cstdint>

#include "platform/engine/timer.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

enum class PushADType : int32_t { ACCELEARTE = 0, EXTRACT = 1, VIP = 2 };

class PushAdData {
 public:
  explicit PushAdData(PushADType t) : type(t) {}

  static constexpr float kShowSeconds = 10;
  static constexpr float kStep = 0.05f;  // seconds per countdown step

  PushADType type;
  float exitDuration = 0;  // seconds left on show; -1 once withdrawn
  bool enable = false;

  void Enable();
  void Disable();
  // The countdown step of an offer on show; it leaves when the time runs out.
  void UpateDisable();
  // Time left on show, percent of 10 s; 0 when none.
  float GetDisableProgress() const;
};

class PushAdDataMGR {
 public:
  static PushAdDataMGR& Instance() { return Instances::Get<PushAdDataMGR>(); }
  static bool Exists() { return Instances::Exists<PushAdDataMGR>(); }

  static constexpr float kRollSeconds = 20;
  static constexpr int32_t kAccelerationSeconds = 120;

  std::array<PushAdData, 3> datas{PushAdData(PushADType::ACCELEARTE), PushAdData(PushADType::EXTRACT),
                                  PushAdData(PushADType::VIP)};
  double vipProfits = 0;
  int32_t accTime = 0;   // seconds of acceleration left
  int32_t extraNum = 0;  // guests of the extra bus
  int32_t watchVipTimes = 0;
  int32_t watchAccTimes = 0;
  int32_t watchExtraTimes = 0;
  PushADType curPushADType = PushADType::ACCELEARTE;

  PushAdData& GetData(PushADType type) { return datas[Index(type)]; }
  float GetDisableProgress(PushADType type) const { return datas[Index(type)].GetDisableProgress(); }
  // 2 while the acceleration runs, else 1.
  float GetAcecelarteRat() const { return accTime > 0 ? 2.0f : 1.0f; }
  // Draws the VIP payout: seconds of profit (with the profits boost) times the VIP ratio.
  double ComputeVipProfits();
  // Draws the extra bus's guests, both bounds included.
  int32_t GenerateExtraNum();
  int32_t GetExtraCustomerNum() const { return extraNum; }
  // Grants the offer at once.
  void WatchAd(PushADType type);
  void ClaimReward();
  void ClaimVip();
  void ClaimExtra();
  void ClaimAccelerate();
  void UpdateAcc();

 private:
  friend class Instances;
  PushAdDataMGR();
  static size_t Index(PushADType type) { return static_cast<size_t>(type) < 3 ? static_cast<size_t>(type) : 2; }
  void Roll();
  std::array<engine::TimerHandle, 2> countdowns_;
  engine::TimerHandle roll_;
  engine::TimerHandle accClock_;
};

}  // namespace Tovu::Restaurant
