#include "restaurant/world/world_context.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "restaurant/economy/ask_world.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/park_mgr.h"

namespace Tovu::Restaurant {

namespace {

// The economy's questions that the context's managers answer, each manager built on the
// first question that reaches it.
void AnswerTheEconomy() {
  WorldAnswers& w = AskWorld();
  w.loadDyModel = [](ControlType t, int num, bool isAdd) { DyModelMGR::Instance().LoadDyModel(t, num, isAdd); };
  w.generateMachine = [](const std::string& id) { return DyModelMGR::Instance().GenerateMachine(id); };
  w.generateEmployee = [](DeptType t, int index) { EmployeeMGR::Instance().GenerateEmployee(t, index); };
  w.playEmployeeFx = [](DeptType t) { EmployeeMGR::Instance().PlayFx(t); };
  w.parkingOccupied = [] { return ParkMGR::Instance().GetOccupiedNum(); };
  w.undergroundOccupied = [] { return UndergroundParkMGR::Instance().GetOccupiedNum(); };
  w.diningOccupied = [] { return DinnigMGR::Instance().GetOccupiedNum(); };
}
}  // namespace

World::World() { AnswerTheEconomy(); }

World::~World() {
  // Reverse creation order: later managers may refer to earlier ones.
  while (!slots_.empty()) slots_.pop_back();
}

World& World::Current() {
  if (World* w = instance_.Peek()) return *w;
  return instance_.Set(std::unique_ptr<World>(new World()));
}

void World::Enter(std::type_index type) {
  if (std::find(building_.begin(), building_.end(), type) != building_.end())
    throw std::logic_error(std::string("world manager built re-entrantly: ") + type.name());
  building_.push_back(type);
}

void World::ResetForTests() { instance_.Reset(); }

}  // namespace Tovu::Restaurant
