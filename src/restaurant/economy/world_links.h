#pragma once
// What the economy asks of the world: scene models, staff, occupancy, the bus, the tips
// pop-up and panel, particle effects. The world installs each hook when the object that
// answers it exists; a hook that is not installed gives the result written beside it,
// which is what the game does when that world object is absent. Hooks are cleared when
// the engine shuts down.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"

namespace engine {
class Entity;
}

namespace Tovu::Restaurant {

class MachineControl;

// The world-space tips panel as TipsUI uses it.
class TipsPanelView {
 public:
  virtual ~TipsPanelView() = default;
  // Page of the panel's controller "c1": 0 normal, 1 claimed.
  virtual void SetPage(int page) = 0;
  // Replaces the click handler of the child "button_tips".
  virtual void SetOnClick(std::function<void()> handler) = 0;
};

struct WorldLinks {
  // DyModelMGR::LoadDyModel(type, num, isAdd). Absent: no scenery is placed.
  std::function<void(ControlType type, int num, bool isAdd)> loadDyModel;
  // DyModelMGR::GenerateMachine(id): the MachineControl of the placed model, or null
  // when none could be placed. Absent: null.
  std::function<MachineControl*(const std::string& id)> generateMachine;
  // EmployeeMGR::GenerateEmployee(type, index). Absent: no staff model.
  std::function<void(DeptType type, int index)> generateEmployee;
  // EmployeeMGR::PlayFx(type). Absent: nothing plays.
  std::function<void(DeptType type)> playEmployeeFx;

  // Occupied places: ParkMGR (surface stalls), UndergroundParkMGR and DinnigMGR
  // (seats) GetOccupiedNum. Absent: 0.
  std::function<int()> parkingOccupied;
  std::function<int()> undergroundOccupied;
  std::function<int()> diningOccupied;

  // BusDataMGR::Generate, a bus of extra guests. Absent: no bus (a warning).
  std::function<void()> generateBus;
  // DyUIMGR::EarnMoneyTips(v), the pop-up of a tips reward. Absent: none shows.
  std::function<void(double v)> earnMoneyTips;

  // Starts one particle system each: every particle system on `root` and below it.
  // Absent: none, so nothing plays.
  std::function<std::vector<std::function<void()>>(engine::Entity& root)> particlesUnder;
  // The tips panel behind the entity TipsUI sits on. Absent: none; a claim then still
  // pays, but no page changes.
  std::function<std::unique_ptr<TipsPanelView>(engine::Entity& panel)> tipsPanel;
};

WorldLinks& World();

}  // namespace Tovu::Restaurant
