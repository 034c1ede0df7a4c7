#include "restaurant/economy/tips_data_mgr.h"

#include "framework/obj.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/draw.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"

namespace Tovu::Restaurant {

double TipsDataMGR::Claim() {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  const int s = economy_detail::DrawFromTable(g.tips_reward_min, g.tips_reward_max, false,
                                              "GlobalData tips_reward_min/tips_reward_max");
  const double amount = MachineDataMGR::Instance().GetProfits(true) * (s / 60.0) *
                        static_cast<double>(ImproveDataMGR::Instance().GetTipsProb());
  DataMGR::Instance().AddDollar(amount);
  ++claimTimes;
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(GuideMessage::CLAIM_TIPS)});
  return amount;
}

}  // namespace Tovu::Restaurant
