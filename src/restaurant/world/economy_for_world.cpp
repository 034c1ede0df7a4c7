#include "restaurant/world/economy_for_world.h"

#include "restaurant/core/answers.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/machine_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"

namespace Tovu::Restaurant {

// The lazily built department and machine managers are asked directly, so a service
// time is there from the first customer on, whoever builds the manager first.
EconomyForWorld::EconomyForWorld() {
  deptNum = [](DeptType t) { return DeptDataMGR::Instance().GetNum(t); };
  deptTime = [](DeptType t) { return DeptDataMGR::Instance().GetDeptTime(t); };
  dinningUnitTime = [] { return DeptDataMGR::Instance().GetDinningUnitTime(); };
  addFastCustomerOrder = [] { DeptDataMGR::Instance().AddFastCustomerOrder(); };
  addDiningCustomerOrder = [] { DeptDataMGR::Instance().AddDiningCustomerOrder(); };
  driveTrafficFlow = [] { return DeptDataMGR::Instance().GetDriveTrafficFlow(); };
  diningTrafficFlow = [] { return DeptDataMGR::Instance().GetDiningTrafficFlow(); };
  extraNum = [] { return PushAdDataMGR::Exists() ? PushAdDataMGR::Instance().GetExtraCustomerNum() : 0; };
  // Machines unlock in table order, so the unlocked ones are the rows up to the first
  // that is not.
  unlockedMachines = [] {
    std::vector<std::string> ids;
    for (const auto& m : MachineDataMGR::Instance().datas) {
      if (m.lockMode != LockMode::UNLOCKED) break;
      ids.push_back(m.conf->ID);
    }
    return ids;
  };
  // The scene-model manager puts a control on every machine model it places.
  addMachineControl = [](engine::Entity& model, const std::string& id) {
    auto* control = model.AddComponent<MachineControl>();
    control->id = id;
    return control;
  };
}

EconomyForWorld& WorldAsksEconomy() { return AnswerTable<EconomyForWorld>(); }

}  // namespace Tovu::Restaurant
