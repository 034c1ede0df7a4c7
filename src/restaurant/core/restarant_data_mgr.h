#pragma once
// The chain of restaurants: each row of the restaurant table names the next one. The
// chain knows the current restaurant and each restaurant's lock state, answers what
// depends on the current restaurant, and unlocks the next one.
#include <map>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

struct RestarantData {
  const RestarantConf* conf = nullptr;  // never null
  LockMode lockMode = LockMode::LOCKED;
};

class RestarantDataMGR {
 public:
  static RestarantDataMGR& Instance() { return Instances::Get<RestarantDataMGR>(); }

  std::map<std::string, RestarantData> datas;  // by ID, one per table row
  std::string curID;
  std::vector<std::string> nextIDList;  // the chain from the first row along `next`

  void Init();
  // Appends `id` and the restaurants after it to the chain. A `next` that names no
  // row, or one already in the chain, ends the chain there (logged).
  void AddNextID(std::string id);
  void UpdateLockMode();

  // The current restaurant (an empty one, logged, when the table has no rows).
  RestarantData& GetCurrentData();
  const SceneConf* GetSceneConf() const;
  // The product of the ratios from the first restaurant up to the current one.
  double GetRatio() const;
  // Hands the current restaurant's scenes to the scene flow.
  void LoadScene();
  int GetUnlockPrestige();
  bool isUnlockValid();
  bool isUnlockValid(const std::string& id);
  bool hasUnlocked(const std::string& id) const;
  // Pays for the next restaurant, makes it current, saves and starts the switch.
  void Unlock();
  bool TryGetMachineIDByToggle(const std::string& name, std::string& machineID);
  bool TryGetMachineToggle(const std::string& id, std::string& toggleName);
  int GetCashierNum();
  int GetSorterNum();
  float GetCashierRat();

  // From an Unlock until the wallet is reset for the new restaurant, the live levels
  // still belong to the restaurant left behind; saves then record the new one's start.
  bool IsSwitching() const { return switching_; }
  void SwitchDone() { switching_ = false; }

 private:
  friend class Instances;
  RestarantDataMGR();
  RestarantData* Find(const std::string& id);
  bool switching_ = false;
  RestarantData empty_;
};

}  // namespace Tovu::Restaurant
