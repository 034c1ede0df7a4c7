#include "restaurant/world/employee_mgr.h"

#include "restaurant/core/fx_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

// The particle systems of the model, which is the first child.
void EmployeeControl::OnFirstFrame() {
  psList.clear();
  if (engine::Transform* first = transform().GetChild(0)) psList = ParticlesUnder(first->entity(), false);
}

void EmployeeControl::PlayParticle() { FxMGR::Instance().PlayFx(psList); }

EmployeeMGR& EmployeeMGR::Instance() { return Instances::Get<EmployeeMGR>(); }

void EmployeeMGR::GenerateEmployee(DeptType type, int index) {
  if (EmployeeControl* c = DyModelMGR::Instance().GenerateEmployee(type, index)) controls.emplace_back(c);
}

void EmployeeMGR::PlayFx(DeptType type) {
  for (const auto& c : controls)
    if (EmployeeControl* e = c.getLive(); e && e->deptType == type) e->PlayParticle();
}

EmployeeControl* EmployeeMGR::FirstIdle(DeptType type) const {
  for (const auto& c : controls)
    if (EmployeeControl* e = c.getLive(); e && e->deptType == type && !e->isWorking) return e;
  return nullptr;
}

EmployeeControl* EmployeeMGR::Find(DeptType type, int index) const {
  for (const auto& c : controls)
    if (EmployeeControl* e = c.getLive(); e && e->deptType == type && e->index == index) return e;
  return nullptr;
}

}  // namespace Tovu::Restaurant
