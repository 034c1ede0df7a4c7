#pragma once
// The minimal chain's tables on a fresh engine with the game event bus up; a test
// replaces the guide or task table with rows of its own, and may hand the managers a
// save as the save manager holds it after reading one at start.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/save_info.h"
#include "restaurant/core/table_fixture.h"

namespace progresstest {

namespace R = Tovu::Restaurant;

using Cells = std::map<std::string, std::string>;

inline std::vector<std::string> Keys(const std::string& keyRow) {
  std::vector<std::string> keys;
  for (size_t at = 0; at <= keyRow.size();) {
    const size_t comma = std::min(keyRow.find(',', at), keyRow.size());
    keys.push_back(keyRow.substr(at, comma - at));
    at = comma + 1;
  }
  return keys;
}

inline const std::vector<std::string> kGuideKeys = Keys(
    "ID,guideType,enableDuration,duration,trigger,triggerID,triggerNum,enableDialog,des,"
    "clickToNext,clickToClose,enableCamera,lookAtPos,cameraSize,moveSmoothTime,fallowType,"
    "enableArrow,arrowPos,enableTask,closeTask,enableMainUI,enableMask,maskType,enableHighlight,"
    "highlightSize,enableFinger,enableToggle,closeAD");
inline const std::vector<std::string> kTaskKeys =
    Keys("ID,des,type,relateID,goal,reward_type,reward_num,reward_prestige");

// A table row in the order of `keys`; cells not given are empty, cells with a comma quoted.
inline std::string Row(const std::vector<std::string>& keys, const Cells& cells) {
  std::string row;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto it = cells.find(keys[i]);
    const std::string cell = it == cells.end() ? "" : it->second;
    row += (i ? "," : "") + (cell.find(',') == std::string::npos ? cell : "\"" + cell + "\"");
  }
  return row;
}

inline std::string Join(const std::vector<std::string>& keys) {
  std::string s;
  for (const auto& k : keys) s += (s.empty() ? "" : ",") + k;
  return s;
}

// The save as read at start, of a player at the table defaults in R1: the managers
// restore from it when they are built.
inline R::SceneSaveInfo& LoadedSave() {
  R::DatabaseMGR& db = R::DatabaseMGR::Instance();
  db.hasDB = true;
  db.sceneInfo.restarantID = "R1";
  db.sceneInfo.machineInfos = R::DefaultMachineInfos();
  db.sceneInfo.deptInfos = R::DefaultDeptInfos();
  return db.sceneInfo;
}

class ProgressTest : public hmtest::TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    CopyMinimalChain();
    R::EventManager::Instance()->Initialize();
  }
  // A second run of the game on the same tables and persistent folder.
  void RestartGame() {
    Restart();
    R::EventManager::Instance()->Initialize();
  }

  void WriteRows(const std::string& table, const std::vector<std::string>& keys,
                 const std::vector<Cells>& rows) {
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(Row(keys, r));
    WriteTable(table, Join(keys), lines);
  }
  void WriteGuides(const std::vector<Cells>& rows) { WriteRows("GuideData", kGuideKeys, rows); }
  void WriteTasks(const std::vector<Cells>& rows) { WriteRows("TaskData", kTaskKeys, rows); }

  static R::SceneSaveInfo& LoadedSave() { return progresstest::LoadedSave(); }
};

}  // namespace progresstest
