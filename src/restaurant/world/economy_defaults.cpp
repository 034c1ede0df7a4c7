#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/machine_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "restaurant/world/economy_links.h"

namespace Tovu::Restaurant {

// The world asks the lazily built department and machine managers directly, so a
// service time is there from the first customer on, whoever builds the manager first.
// The pushed offers are asked only while they run: their manager starts timers.
void BindEconomyDefaults(EconomyLinks& links) {
  links.extraNum = [] { return PushAdDataMGR::Exists() ? PushAdDataMGR::Instance().GetExtraCustomerNum() : 0; };
  links.deptNum = [](DeptType t) { return DeptDataMGR::Instance().GetNum(t); };
  links.deptTime = [](DeptType t) { return DeptDataMGR::Instance().GetDeptTime(t); };
  links.dinningUnitTime = [] { return DeptDataMGR::Instance().GetDinningUnitTime(); };
  links.addFastCustomerOrder = [] { DeptDataMGR::Instance().AddFastCustomerOrder(); };
  links.addDiningCustomerOrder = [] { DeptDataMGR::Instance().AddDiningCustomerOrder(); };
  // Machines unlock in table order, so the unlocked ones are the rows up to the first
  // that is not.
  links.unlockedMachines = [] {
    std::vector<std::string> ids;
    for (const auto& m : MachineDataMGR::Instance().datas) {
      if (m.lockMode != LockMode::UNLOCKED) break;
      ids.push_back(m.conf->ID);
    }
    return ids;
  };
  // The scene-model manager puts a control on every machine model it places.
  links.addMachineControl = [](engine::Entity& model, const std::string& id) {
    auto* control = model.AddComponent<MachineControl>();
    control->id = id;
    return control;
  };
}

}  // namespace Tovu::Restaurant
