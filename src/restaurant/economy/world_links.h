#pragma once
// What the economy asks of the world: scenery and machine models, staff, occupied
// places, the extra bus and the tips pop-up. The world installs each hook when the owner
// that answers it is created: the world context for its managers (DyModelMGR,
// EmployeeMGR, ParkMGR, UndergroundParkMGR, DinnigMGR), BusDataMGR and DyUIMGR for
// theirs; tests replace hooks with fakes. A hook still null gives the result written
// beside it, which is what the game does when that world object is absent. The links are
// cleared for every run of the engine.
#include <functional>
#include <string>

#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

class MachineControl;

struct WorldLinks {
  // DyModelMGR::LoadDyModel(type, num, isAdd). Null: no scenery is placed.
  std::function<void(ControlType type, int num, bool isAdd)> loadDyModel;
  // DyModelMGR::GenerateMachine(id): the MachineControl of the placed model, or null
  // when none could be placed. Null: no model.
  std::function<MachineControl*(const std::string& id)> generateMachine;
  // EmployeeMGR::GenerateEmployee(type, index). Null: no staff model.
  std::function<void(DeptType type, int index)> generateEmployee;
  // EmployeeMGR::PlayFx(type). Null: nothing plays.
  std::function<void(DeptType type)> playEmployeeFx;

  // Occupied places: ParkMGR (surface stalls), UndergroundParkMGR and DinnigMGR
  // (seats) GetOccupiedNum. Null: 0.
  std::function<int()> parkingOccupied;
  std::function<int()> undergroundOccupied;
  std::function<int()> diningOccupied;

  // BusDataMGR::Generate, a bus of extra guests. There is no bus spawner yet, so this
  // starts null: the reward counts, no bus comes (a warning).
  std::function<void()> generateBus;
  // DyUIMGR::EarnMoneyTips(v), the pop-up of a tips reward. Null: none shows.
  std::function<void(double v)> earnMoneyTips;
};

WorldLinks& WorldCalls();

}  // namespace Tovu::Restaurant
