/*
 * Keeps the chain of restaurants and derives its answers from one position in it, curID. Init
 * builds a record for each table row, chooses curID, lets AddNextID lay out nextIDList and then
 * has UpdateLockMode set the lock states around curID. The queries read the row behind
 * GetCurrentData, whose fallback keeps them free of null checks. Unlock moves curID one step along
 * the chain, then saves and tells the economy, the listeners and the scene flow, in that order.
 */
#include "restaurant/core/restarant_data_mgr.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/ask_scene_flow.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "RestarantDataMGR";

// Static storage keeps the address valid for the life of the program, so empty_.conf can point
// here and callers may dereference it.
const RestarantConf& EmptyConf() {
  static const RestarantConf kEmpty;
  return kEmpty;
}
}  // namespace

RestarantDataMGR::RestarantDataMGR() {
  empty_.conf = &EmptyConf();
  Init();
}

void RestarantDataMGR::Init() {
  // Old entries have to go before a repeated Init: AddNextID would take an ID left in nextIDList
  // for a loop and stop at once.
  datas.clear();
  nextIDList.clear();
  curID.clear();
  const auto& rows = RestarantConfs::Instance().confs;
  for (const auto& row : rows) {
    if (datas.count(row.ID)) {
      engine::log::Error("RestaurantData.csv repeats the restaurant " + row.ID + "; the first row is kept", kTag);
      continue;
    }
    // The record points into the table instead of copying the row, so the rows must stay where
    // they are while datas is in use.
    datas.emplace(row.ID, RestarantData{&row, LockMode::LOCKED});
  }
  if (rows.empty()) {
    engine::log::Error("RestaurantData.csv has no restaurant", kTag);
    return;
  }
  // The first row is the fallback; a saved restaurant replaces it only if the table still has that
  // ID.
  curID = rows.front().ID;
  const DatabaseMGR& db = DatabaseMGR::Instance();
  if (db.hasDB) {
    if (datas.count(db.sceneInfo.restarantID))
      curID = db.sceneInfo.restarantID;
    else
      engine::log::Error("saved restaurant " + engine::log::Shorten(db.sceneInfo.restarantID) +
                             " is not in the table; starting at " + curID,
                         kTag);
  }
  // The chain starts at the first row, not at curID, because GetRatio and UpdateLockMode count
  // from the beginning.
  AddNextID(rows.front().ID);
  UpdateLockMode();
}

RestarantData* RestarantDataMGR::Find(const std::string& id) {
  const auto it = datas.find(id);
  return it == datas.end() ? nullptr : &it->second;
}

// The ID is taken by value because the loop overwrites it with each next. An empty next is the
// normal end. With A to B and B back to A, the chain becomes A, B and the second A is logged.
void RestarantDataMGR::AddNextID(std::string id) {
  while (!id.empty()) {
    const RestarantData* d = Find(id);
    if (!d) {
      engine::log::Error("restaurant chain: " + id + " names no restaurant", kTag);
      return;
    }
    if (std::find(nextIDList.begin(), nextIDList.end(), id) != nextIDList.end()) {
      engine::log::Error("restaurant chain: " + id + " comes round again", kTag);
      return;
    }
    nextIDList.push_back(id);
    id = d->conf->next;
  }
}

void RestarantDataMGR::UpdateLockMode() {
  const auto at = std::find(nextIDList.begin(), nextIDList.end(), curID);
  // The index is signed so that -1 can mean curID is not in the chain; then nothing is unlocked
  // here and the first entry becomes TO_UNLOCK. With chain A, B, C, D and curID B, a is 1: A and B
  // become UNLOCKED, C becomes TO_UNLOCK, and D keeps the mode it had.
  const long a = at == nextIDList.end() ? -1 : static_cast<long>(at - nextIDList.begin());
  for (long i = 0; i < static_cast<long>(nextIDList.size()); ++i) {
    RestarantData* d = Find(nextIDList[static_cast<size_t>(i)]);
    if (!d) continue;
    if (i <= a) d->lockMode = LockMode::UNLOCKED;
    else if (i == a + 1) d->lockMode = LockMode::TO_UNLOCK;
  }
}

RestarantData& RestarantDataMGR::GetCurrentData() {
  if (RestarantData* d = Find(curID)) return *d;
  return empty_;
}

// Null, after a log line, when no scene row matches; LoadScene then passes an empty inner scene
// name.
const SceneConf* RestarantDataMGR::GetSceneConf() const {
  const auto it = datas.find(curID);
  const std::string type = it == datas.end() ? std::string() : it->second.conf->scene_type;
  const SceneConf* c = SceneConfs::Instance().Find(type);
  if (!c) engine::log::Error("GetSceneConf: no scene row " + type, kTag);
  return c;
}

double RestarantDataMGR::GetRatio() const {
  double r = 1;
  for (const auto& id : nextIDList) {
    const auto it = datas.find(id);
    if (it != datas.end()) r *= it->second.conf->ratio;
    // The test comes after the multiplication, so the current ratio counts too: ratios 1, 2 and 5
    // with the third restaurant current give 10.
    if (id == curID) break;
  }
  return r;
}

void RestarantDataMGR::LoadScene() {
  const SceneConf* scene = GetSceneConf();
  const std::string inner = scene ? scene->inner_scene : std::string();
  const std::string& outer = GetCurrentData().conf->outer_scene;
  AskSceneFlow().loadScene(inner, outer);
}

int RestarantDataMGR::GetUnlockPrestige() {
  const std::string& n = GetCurrentData().conf->next;
  // 0 also stands for the end of the chain, not just for a restaurant that needs no prestige.
  if (n.empty()) return 0;
  const RestarantData* next = Find(n);
  if (!next || next->lockMode != LockMode::TO_UNLOCK) {
    engine::log::Error("Unlock restarant: " + curID, kTag);
    return 0;
  }
  return next->conf->unlock_prestige;
}

bool RestarantDataMGR::isUnlockValid() {
  const std::string& n = GetCurrentData().conf->next;
  if (n.empty()) return false;
  const RestarantData* next = Find(n);
  if (!next || next->lockMode != LockMode::TO_UNLOCK) {
    engine::log::Error("Unlock restarant: " + curID, kTag);
    return false;
  }
  const DataMGR& w = DataMGR::Instance();
  // Having exactly the required amounts is enough. Prestige is a threshold that Unlock does not
  // spend; it deducts the cost alone.
  return next->conf->cost <= w.dollar && next->conf->unlock_prestige <= w.prestige;
}

// Unlike the version without an argument, this one ignores the lock mode and looks only at the
// price and the prestige.
bool RestarantDataMGR::isUnlockValid(const std::string& id) {
  const RestarantData* d = Find(id);
  if (!d) return false;
  const DataMGR& w = DataMGR::Instance();
  return d->conf->cost <= w.dollar && d->conf->unlock_prestige <= w.prestige;
}

bool RestarantDataMGR::hasUnlocked(const std::string& id) const {
  const auto it = datas.find(id);
  return it != datas.end() && it->second.lockMode == LockMode::UNLOCKED;
}

void RestarantDataMGR::Unlock() {
  RestarantData& cur = GetCurrentData();
  const std::string n = cur.conf->next;
  if (n.empty()) return;
  RestarantData* next = Find(n);
  if (!next || next->lockMode != LockMode::TO_UNLOCK) {
    engine::log::Error("Unlock restarant: " + curID, kTag);
    return;
  }
  DataMGR& wallet = DataMGR::Instance();
  const double cost = next->conf->cost;
  // Nothing has been changed up to here, so a refused unlock leaves wallet and chain as they were.
  if (cost > wallet.dollar) return;
  wallet.AddDollar(-cost);
  cur.lockMode = LockMode::UNLOCKED;
  curID = n;
  // Has to follow the change of curID, since the modes are worked out from its position.
  UpdateLockMode();
  // Set before the save below, because the live levels still belong to the old restaurant while
  // curID already names the new one.
  switching_ = true;
  DatabaseMGR::Instance().SaveSceneInfo();
  AskEconomy().restaurantUnlocked(curID);
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::UNLOCKED, {Obj("restaurant"), Obj(curID)});
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(GuideMessage::UNLOCK_RESTARANT)});
  AskSceneFlow().startRestaurantSwitch(curID);
}

bool RestarantDataMGR::TryGetMachineIDByToggle(const std::string& name, std::string& machineID) {
  const RestarantConf& c = *GetCurrentData().conf;
  // The two lists are paired by index, and the shorter one bounds the search. On a miss the output
  // argument is left untouched.
  for (size_t i = 0; i < c.machineToglles.size() && i < c.machineIDs.size(); ++i)
    if (c.machineToglles[i] == name) {
      machineID = c.machineIDs[i];
      return true;
    }
  engine::log::Info("TryGetMachineIDByToggle failed: " + name, kTag);
  return false;
}

bool RestarantDataMGR::TryGetMachineToggle(const std::string& id, std::string& toggleName) {
  const RestarantConf& c = *GetCurrentData().conf;
  for (size_t i = 0; i < c.machineIDs.size() && i < c.machineToglles.size(); ++i)
    if (c.machineIDs[i] == id) {
      toggleName = c.machineToglles[i];
      return true;
    }
  engine::log::Info("TryGetMachineToggle failed: " + id, kTag);
  return false;
}

int RestarantDataMGR::GetCashierNum() { return GetCurrentData().conf->cashier; }

int RestarantDataMGR::GetSorterNum() { return GetCurrentData().conf->sorter; }

float RestarantDataMGR::GetCashierRat() {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  const int n = GetCashierNum();
  // Any count other than 1 or 2, including 0, gets the cashier3 value.
  return n == 1 ? g.cashier1 : (n == 2 ? g.cashier2 : g.cashier3);
}

}  // namespace Tovu::Restaurant
