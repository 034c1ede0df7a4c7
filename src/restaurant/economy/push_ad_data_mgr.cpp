#include "restaurant/economy/push_ad_data_mgr.h"

#include <algorithm>

#include "framework/obj.h"
#include "platform/engine/random.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/draw.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
void SendListChanged() { EventManager::Instance()->SendEventMessage(MESSAGE_ID::REFRESH_SLIDEAD_LIST); }
}  // namespace

// --- PushAdData ---

void PushAdData::Enable() {
  enable = true;
  exitDuration = kShowSeconds;
  SendListChanged();
}

void PushAdData::Disable() {
  enable = false;
  exitDuration = -1;
  SendListChanged();
}

void PushAdData::UpateDisable() {
  if (!enable) return;
  exitDuration -= kStep;
  if (exitDuration < 0) {
    enable = false;
    SendListChanged();
  }
}

float PushAdData::GetDisableProgress() const { return exitDuration > 0 ? exitDuration / kShowSeconds * 100.0f : 0.0f; }

// --- PushAdDataMGR ---

PushAdDataMGR::PushAdDataMGR() {
  // The acceleration and the extra bus count down while on show; the VIP waits.
  for (size_t i = 0; i < countdowns_.size(); ++i)
    countdowns_[i] = engine::timers::Every(PushAdData::kStep, [this, i] { datas[i].UpateDisable(); }, 0.0f);
  roll_ = engine::timers::Every(kRollSeconds, [this] { Roll(); }, 0.0f);
  accClock_ = engine::timers::Every(1.0f, [this] { UpdateAcc(); }, 0.0f);
}

void PushAdDataMGR::Roll() {
  PushAdData& offer = datas[static_cast<size_t>(engine::random::Range(0, 3))];
  if (!offer.enable) offer.Enable();
}

double PushAdDataMGR::ComputeVipProfits() {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  const int s = economy_detail::DrawFromTable(g.vipAd_reward_min, g.vipAd_reward_max, false,
                                              "GlobalData vipAd_reward_min/vipAd_reward_max");
  vipProfits = MachineDataMGR::Instance().GetProfits(true) * (s / 60.0) *
               static_cast<double>(ImproveDataMGR::Instance().GetVipProb());
  return vipProfits;
}

int32_t PushAdDataMGR::GenerateExtraNum() {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  extraNum = economy_detail::DrawFromTable(g.extra_guests_min, g.extra_guests_max, true,
                                           "GlobalData extra_guests_min/extra_guests_max");
  return extraNum;
}

void PushAdDataMGR::WatchAd(PushADType type) {
  curPushADType = type;
  ClaimReward();
}

void PushAdDataMGR::ClaimReward() {
  switch (curPushADType) {
    case PushADType::ACCELEARTE:
      LogAdEvent("acc_05_reward_no_ad");
      accTime = kAccelerationSeconds;
      ++watchAccTimes;
      break;
    case PushADType::EXTRACT:
      LogAdEvent("bus_05_reward_no_ad");
      ClaimExtra();
      break;
    case PushADType::VIP:
      LogAdEvent("vip_05_reward_no_ad");
      ClaimVip();
      break;
  }
}

void PushAdDataMGR::ClaimVip() {
  DataMGR::Instance().AddDollar(vipProfits);
  ++watchVipTimes;
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::FX_ACTION, {Obj(FxType::FT_EXPLODE_MONEY_BIG)});
}

void PushAdDataMGR::ClaimExtra() {
  AskWorld().generateBus();
  ++watchExtraTimes;
}

void PushAdDataMGR::ClaimAccelerate() {
  accTime = kAccelerationSeconds;
  ++watchAccTimes;
}

void PushAdDataMGR::UpdateAcc() { accTime = std::max(accTime - 1, 0); }

}  // namespace Tovu::Restaurant
