#include "restaurant/core/ask_economy.h"

#include "restaurant/core/answers.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

namespace {
const SceneSaveInfo& Saved() { return DatabaseMGR::Instance().sceneInfo; }
}  // namespace

EconomyAnswers::EconomyAnswers() {
  machinePrice = [once = LogOnce{}](bool) {
    once.Warning("BuyFood: no machine manager to price the sale; it pays 0", "DataMGR");
    return 0.0;
  };
  multiCustomerProb = [] { return GlobalDataConf::Instance().expected_customer_num; };
  machineInfos = [](MachineInfos& out) {
    const auto& current = Saved().machineInfos.infos;
    out.infos = current.empty() ? DefaultMachineInfos().infos : current;
  };
  deptInfos = [](DeptInfos& out) {
    const auto& current = Saved().deptInfos.infos;
    out.infos = current.empty() ? DefaultDeptInfos().infos : current;
  };
  improveInfos = [](ImproveInfos& out) {
    out.infos = Saved().improveInfos.infos;
    if (out.infos.empty())
      for (const auto& row : ImproveConfs::Instance().confs) out.infos.push_back({row.ID, 0});
  };
  adTimers = [](ADTimer& profits, ADTimer& car) {
    profits = Saved().adProfitsTimer;
    car = Saved().adCarTimer;
  };
  owedOffline = [](OwedOfflineTimer& out) { out = Saved().owedOfflineTimer; };
  restaurantUnlocked = [](const std::string&) {};
}

EconomyAnswers& AskEconomy() { return AnswerTable<EconomyAnswers>(); }

}  // namespace Tovu::Restaurant
