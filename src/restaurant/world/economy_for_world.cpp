#include "restaurant/world/economy_for_world.h"

#include "restaurant/core/instances.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/machine_control.h"
#include "restaurant/economy/push_ad_data_mgr.h"

namespace Tovu::Restaurant {

EconomyForWorld& WorldAsksEconomy() { return Instances::Get<EconomyForWorld>(); }

// The lazily built department and machine managers are asked directly, so a service
// time is there from the first customer on, whoever builds the manager first.
namespace economy_calls {

int DeptNum(DeptType type) { return DeptDataMGR::Instance().GetNum(type); }
float DeptTime(DeptType type) { return DeptDataMGR::Instance().GetDeptTime(type); }
float DinningUnitTime() { return DeptDataMGR::Instance().GetDinningUnitTime(); }
void AddFastCustomerOrder() { DeptDataMGR::Instance().AddFastCustomerOrder(); }
void AddDiningCustomerOrder() { DeptDataMGR::Instance().AddDiningCustomerOrder(); }
float DriveTrafficFlow() { return DeptDataMGR::Instance().GetDriveTrafficFlow(); }
float DiningTrafficFlow() { return DeptDataMGR::Instance().GetDiningTrafficFlow(); }
int ExtraNum() { return PushAdDataMGR::Exists() ? PushAdDataMGR::Instance().GetExtraCustomerNum() : 0; }

// Machines unlock in table order, so the unlocked ones are the rows up to the first that
// is not.
std::vector<std::string> UnlockedMachines() {
  std::vector<std::string> ids;
  for (const auto& m : MachineDataMGR::Instance().datas) {
    if (m.lockMode != LockMode::UNLOCKED) break;
    ids.push_back(m.conf->ID);
  }
  return ids;
}

// The scene-model manager puts a control on every machine model it places.
MachineControl* AddMachineControl(engine::Entity& model, const std::string& id) {
  auto* control = model.AddComponent<MachineControl>();
  control->id = id;
  return control;
}

}  // namespace economy_calls

}  // namespace Tovu::Restaurant
