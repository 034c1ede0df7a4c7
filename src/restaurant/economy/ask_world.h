#pragma once
// What the economy asks of the world built on top of it: scenery and machine models,
// staff, occupied places, the extra bus. Answered by the wiring (flow/layer_wiring.cpp):
// the world's managers answer once the world is there (its scene models, the first thing
// the scene flow builds), the bus manager while it lives; before that each answer is the
// one written beside it, which is what the game does without that part of the world (a
// missing part that hides a fault warns once).
#include <string>

#include "restaurant/core/answers.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

class MachineControl;

struct WorldAnswers {
  // DyModelMGR::LoadDyModel(type, num, isAdd). Without a world: no scenery is placed (a
  // warning).
  Answer<void(ControlType type, int num, bool isAdd)> loadDyModel{"AskWorld().loadDyModel"};
  // DyModelMGR::GenerateMachine(id): the MachineControl of the placed model, or null when
  // none could be placed. Without a world: no model (a warning).
  Answer<MachineControl*(const std::string& id)> generateMachine{"AskWorld().generateMachine"};
  // EmployeeMGR::GenerateEmployee(type, index). Without a world: no staff model (a
  // warning).
  Answer<void(DeptType type, int index)> generateEmployee{"AskWorld().generateEmployee"};
  // EmployeeMGR::PlayFx(type). Without a world: nothing plays.
  Answer<void(DeptType type)> playEmployeeFx{"AskWorld().playEmployeeFx"};

  // Occupied places: ParkMGR (surface stalls), UndergroundParkMGR and DinnigMGR (seats)
  // GetOccupiedNum. Without a world: 0.
  Answer<int()> parkingOccupied{"AskWorld().parkingOccupied"};
  Answer<int()> undergroundOccupied{"AskWorld().undergroundOccupied"};
  Answer<int()> diningOccupied{"AskWorld().diningOccupied"};

  // BusDataMGR::Generate, a bus of extra guests. Without the bus manager: the reward
  // counts, no bus comes (a warning).
  Answer<void()> generateBus{"AskWorld().generateBus"};
};

inline WorldAnswers& AskWorld() { return AnswerTable<WorldAnswers>(); }

}  // namespace Tovu::Restaurant
