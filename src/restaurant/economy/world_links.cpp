#include "restaurant/economy/world_links.h"

#include <memory>

#include "platform/engine/engine.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/park_mgr.h"

namespace Tovu::Restaurant {

namespace {
WorldLinks BoundToTheWorld() {
  WorldLinks w;
  w.loadDyModel = [](ControlType t, int num, bool isAdd) { DyModelMGR::Instance().LoadDyModel(t, num, isAdd); };
  w.generateMachine = [](const std::string& id) { return DyModelMGR::Instance().GenerateMachine(id); };
  w.generateEmployee = [](DeptType t, int index) { EmployeeMGR::Instance().GenerateEmployee(t, index); };
  w.playEmployeeFx = [](DeptType t) { EmployeeMGR::Instance().PlayFx(t); };
  w.parkingOccupied = [] { return ParkMGR::Instance().GetOccupiedNum(); };
  w.undergroundOccupied = [] { return UndergroundParkMGR::Instance().GetOccupiedNum(); };
  w.diningOccupied = [] { return DinnigMGR::Instance().GetOccupiedNum(); };
  w.earnMoneyTips = [](double v) {
    if (DyUIMGR* indicators = DyUIMGR::Instance()) indicators->EarnMoneyTips(v);
  };
  return w;
}
}  // namespace

WorldLinks& WorldCalls() {
  static std::unique_ptr<WorldLinks> links;
  if (!links) {
    links = std::make_unique<WorldLinks>(BoundToTheWorld());
    engine::Engine::AddResetHook([] { links.reset(); });
  }
  return *links;
}

}  // namespace Tovu::Restaurant
