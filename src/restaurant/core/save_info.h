#pragma once
// The save record: the player's whole progress, written as one JSON object. Members
// are written in the order of the fields below; when reading, unknown members are
// ignored and missing ones keep these defaults.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "restaurant/core/game_enums.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

struct RestarantConf;

// The wallet's record.
struct Data {
  std::string dollar;  // the money, as text NumTool::ToDouble reads
  int32_t diamond = 0;
  int32_t prestige = 0;
  // Copies the wallet. The money is written exactly ("1234567.5"), so a restore gives
  // back the same amount; ToDouble still reads older "1.23M" texts.
  void Update();
};

// Local date and time of the snapshot, whole seconds.
struct OfflineTimer {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  void Update();  // now, from the local clock
  LocalDateTime ToDateTime() const;
  bool IsValid() const { return LocalClock::IsValid(ToDateTime()); }
  // Seconds from this time to `now` (negative for a clock set back); 0 when either is no
  // valid date.
  double SecondsUntil(const LocalDateTime& now) const;
};

// Time away that a return screen showed and nobody collected yet (a pause, a resume or a
// quit came first): it is owed on top of the time since the snapshot. None when both are 0.
struct OwedOfflineTimer {
  int32_t awayTimer = 0;    // seconds away
  int32_t profitTimer = 0;  // seconds of profit they are worth: at most 600 minutes of them,
                            // those the profits boost ran in counted twice
  bool IsNone() const { return awayTimer == 0 && profitTimer == 0; }
};

// One watch-ad boost.
struct ADTimer {
  int32_t awardTimer = 0;  // seconds of boost left
  int32_t cdTimer = 0;     // seconds of claim cool-down left
  int32_t watchTimes = 0;  // takes counted toward the daily claim
};

struct MachineInfo {
  std::string id;
  int32_t level = 1;
  int32_t segLevel = 1;
  LockMode lockMode = LockMode::LOCKED;
};

struct MachineInfos {
  std::vector<MachineInfo> infos;
  void UpdateData();  // one record per machine, in machine-table order
};

struct DeptInfo {
  DeptType type = DeptType::DT_NONE;
  int32_t level = 1;
  int32_t employees = 1;  // always 1
};

struct DeptInfos {
  std::vector<DeptInfo> infos;
  void UpdateData();  // one record per department, in department-table order
};

struct ImproveInfo {
  std::string ID;
  int32_t level = 0;
};

struct ImproveInfos {
  std::vector<ImproveInfo> infos;
  void UpdateData();  // one record per improvement, in improvement-table order
};

struct SceneSaveInfo {
  std::string version;
  std::string restarantID;
  bool firstGuideFinished = false;
  GuideInfos multiGuideInfos;
  Data data;
  OfflineTimer offlineTimer;
  ADTimer adProfitsTimer;
  ADTimer adCarTimer;
  MachineInfos machineInfos;
  DeptInfos deptInfos;
  TaskInfos taskInfos;
  ImproveInfos improveInfos;
  OwedOfflineTimer owedOfflineTimer;  // written only when some is owed

  // Fills the record from the live managers. Records of managers that are not there
  // yet keep the entries of the current save record.
  void UpdateData();
  // The state in which `conf` is entered: its starting cash, every machine at its
  // table default and every department at level 1. Everything else carries over.
  void ApplyRestaurantStart(const RestarantConf& conf);

  // Pretty-printed JSON, 4-space indents, members in field order.
  std::string ToJson() const;
  // Reads a record. False, with the reason in `error`, when the text is not a JSON
  // object or a listed member has the wrong type (a text where a number belongs, a
  // fraction or a number beyond 32 bits for an integer, a money text that is no
  // number); `out` is then unchanged.
  static bool FromJson(std::string_view text, SceneSaveInfo& out, std::string& error);
};

// The lock mode machine-table row `row` starts with: the first unlocked, the second to
// unlock, the others locked.
LockMode DefaultLockMode(size_t row);
// Default machine records of the table: first row unlocked, second to unlock.
MachineInfos DefaultMachineInfos();
// Default department records: every row at level 1.
DeptInfos DefaultDeptInfos();

}  // namespace Tovu::Restaurant
