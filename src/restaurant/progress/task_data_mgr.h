#pragma once
// Tasks: at most three enabled at a time, in table order. Every half second each enabled
// task measures its progress against the simulation's levels and counters; a finished
// task is claimed by the player, which pays its reward and enables the next one. Modes
// and counts go into the save; the counter baselines do not (the counters start from 0
// at every start). The save takes their records through AskProgress.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/timer.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/progress_records.h"
#include "restaurant/progress/task_confs.h"

namespace Tovu::Restaurant {

class TaskData {
 public:
  explicit TaskData(TaskConf row) : conf(std::move(row)) {}

  TaskConf conf;
  TaskMode mode = TaskMode::DISABLE;
  int32_t taskNum = 0;
  // Each counter's value at the last check or at enabling.
  int32_t preCutomerOrder = 0;  // dine-in + fast orders
  int32_t preFastCustomerOrder = 0;
  int32_t preDiningCustomerOrder = 0;
  int32_t preWatchADTimes = 0;  // boost and offer claims
  int32_t preWatchVIPTimes = 0;
  int32_t preClaimTipsTimes = 0;

  // ENABLE, with the baseline of its counter taken now.
  void Enable();
  // One progress check.
  void UpdateTask();
  // FINISHED; "TASK_FINISHED" goes out on the change from ENABLE only.
  void TaskFinished();
  // CLAIM, paying the reward; checks nothing.
  void Claim();
  // Percent of the goal; a goal of 0 or less shows 100 once finished, else 0.
  float GetProg() const;

 private:
  // The baseline of the type's counter; null for the level and unlock types.
  int32_t* Baseline();
};

class TaskDataMGR {
 public:
  static TaskDataMGR& Instance() { return Instances::Get<TaskDataMGR>(); }

  static constexpr size_t maxTaskNum = 3;

  // One task per table row, in table order.
  std::vector<TaskData> datas;
  // The enabled tasks (ENABLE or FINISHED), in the order they were enabled.
  std::vector<std::string> enableList;

  // Builds the tasks from the table and the save and starts the half-second check;
  // called once by the scene start, before the guides.
  void Init();
  // One progress check of every enabled task.
  void CheckTask();
  // Claims the task and enables the next one still DISABLE.
  void Claim(std::string id);

  // Null when no task has that ID.
  TaskData* Find(const std::string& id);
  // The save's records of every task.
  void FillInfos(TaskInfos& out) const;

 private:
  friend class Instances;
  TaskDataMGR();

  engine::TimerHandle check_;
};

}  // namespace Tovu::Restaurant
