#pragma once
// What the economy asks of the world built on top of it: scenery and machine models,
// staff, occupied places, the extra bus. The world fills each answer when the owner that
// answers it is created: the world context for its managers (DyModelMGR, EmployeeMGR,
// ParkMGR, UndergroundParkMGR, DinnigMGR), BusDataMGR for the bus; tests fill their own.
// Until then each answer is the default written beside it, which is what the game does
// without that part of the world; a default that hides a fault warns once. The table is
// rebuilt with its defaults for every run of the engine.
#include <functional>
#include <string>

#include "restaurant/core/answers.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

class MachineControl;

struct WorldAnswers {
  // DyModelMGR::LoadDyModel(type, num, isAdd). Default: no scenery is placed (a warning).
  std::function<void(ControlType type, int num, bool isAdd)> loadDyModel =
      [once = LogOnce{}](ControlType type, int num, bool) {
        once.Warning("no world: the models of " + EnumName(type) + " " + std::to_string(num) + " are not placed",
                     "DyModelMGR");
      };
  // DyModelMGR::GenerateMachine(id): the MachineControl of the placed model, or null
  // when none could be placed. Default: no model (a warning).
  std::function<MachineControl*(const std::string& id)> generateMachine =
      [once = LogOnce{}](const std::string& id) -> MachineControl* {
    once.Warning("no world: the machine " + id + " is not placed", "DyModelMGR");
    return nullptr;
  };
  // EmployeeMGR::GenerateEmployee(type, index). Default: no staff model (a warning).
  std::function<void(DeptType type, int index)> generateEmployee = [once = LogOnce{}](DeptType type, int) {
    once.Warning("no world: the staff of " + EnumName(type) + " is not placed", "EmployeeMGR");
  };
  // EmployeeMGR::PlayFx(type). Default: nothing plays.
  std::function<void(DeptType type)> playEmployeeFx = [](DeptType) {};

  // Occupied places: ParkMGR (surface stalls), UndergroundParkMGR and DinnigMGR
  // (seats) GetOccupiedNum. Default: 0.
  std::function<int()> parkingOccupied = [] { return 0; };
  std::function<int()> undergroundOccupied = [] { return 0; };
  std::function<int()> diningOccupied = [] { return 0; };

  // BusDataMGR::Generate, a bus of extra guests. Default: the reward counts, no bus
  // comes (a warning).
  std::function<void()> generateBus = [once = LogOnce{}] {
    once.Warning("ClaimExtra: no bus spawner, the extra guests do not come", "PushAdDataMGR");
  };
};

inline WorldAnswers& AskWorld() { return AnswerTable<WorldAnswers>(); }

}  // namespace Tovu::Restaurant
