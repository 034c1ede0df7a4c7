#include "restaurant/core/ask_economy.h"

#include "restaurant/core/database_mgr.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

namespace {
const SceneSaveInfo& Saved() { return DatabaseMGR::Instance().sceneInfo; }
}  // namespace

EconomyAnswers& AskEconomy() { return AnswerTable<EconomyAnswers>(); }

void SavedMachineInfos(MachineInfos& out) {
  const auto& current = Saved().machineInfos.infos;
  out.infos = current.empty() ? DefaultMachineInfos().infos : current;
}

void SavedDeptInfos(DeptInfos& out) {
  const auto& current = Saved().deptInfos.infos;
  out.infos = current.empty() ? DefaultDeptInfos().infos : current;
}

void SavedImproveInfos(ImproveInfos& out) {
  out.infos = Saved().improveInfos.infos;
  if (out.infos.empty())
    for (const auto& row : ImproveConfs::Instance().confs) out.infos.push_back({row.ID, 0});
}

void SavedAdTimers(ADTimer& profits, ADTimer& car) {
  profits = Saved().adProfitsTimer;
  car = Saved().adCarTimer;
}

void SavedOwedOffline(OwedOfflineTimer& out) { out = Saved().owedOfflineTimer; }

}  // namespace Tovu::Restaurant
