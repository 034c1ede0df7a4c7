#include "restaurant/progress/task_data_mgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/obj.h"
#include "platform/engine/log.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "restaurant/economy/tips_data_mgr.h"

namespace Tovu::Restaurant {

namespace {

constexpr const char* kTag = "Task";
constexpr float kCheckPeriod = 0.5f;

// The simulation's counters, all from 0 at start-up. A manager not built yet has
// counted nothing, so it is not built here.
int32_t FastOrders() {
  return DeptDataMGR::Exists() ? DeptDataMGR::Instance().fastCustomerOrder : 0;
}
int32_t DiningOrders() {
  return DeptDataMGR::Exists() ? DeptDataMGR::Instance().diningCustomerOrder : 0;
}
int32_t VipClaims() {
  return PushAdDataMGR::Exists() ? PushAdDataMGR::Instance().watchVipTimes : 0;
}
int32_t TipsClaims() {
  return Instances::Exists<TipsDataMGR>() ? TipsDataMGR::Instance().claimTimes : 0;
}
// The profits boost and the three pushed offers.
int32_t AdClaims() {
  int32_t n =
      AdDataMGR::Exists() ? AdDataMGR::Instance().GetData(WatchADType::PROFITS).totalWatchTimes : 0;
  if (PushAdDataMGR::Exists()) {
    const PushAdDataMGR& p = PushAdDataMGR::Instance();
    n += p.watchVipTimes + p.watchAccTimes + p.watchExtraTimes;
  }
  return n;
}

int32_t Counter(TaskType type) {
  switch (type) {
    case TaskType::TT_ADMIT_CUSTOMER: return DiningOrders() + FastOrders();
    case TaskType::TT_ADMIT_FAST_CUSTOMER: return FastOrders();
    case TaskType::TT_ADMIT_DINE_IN_CUSTOMER: return DiningOrders();
    case TaskType::TT_VIEW_AD: return AdClaims();
    case TaskType::TT_VIEW_SPECIAL_AD: return VipClaims();
    case TaskType::TT_COLLECT_TIPS: return TipsClaims();
    default: return 0;
  }
}

// A reward cell as whole diamonds, truncated toward zero and kept inside int32.
int32_t WholeDiamonds(double v) {
  const double t = std::trunc(v);
  if (std::isnan(t)) return 0;
  return static_cast<int32_t>(std::clamp(t,
                                         static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

void LogMissing(const std::string& relateID) {
  engine::log::Error("CheckTask relateID " + relateID, kTag);
}

}  // namespace

// --- TaskData ---

int32_t* TaskData::Baseline() {
  switch (conf.type) {
    case TaskType::TT_ADMIT_CUSTOMER: return &preCutomerOrder;
    case TaskType::TT_ADMIT_FAST_CUSTOMER: return &preFastCustomerOrder;
    case TaskType::TT_ADMIT_DINE_IN_CUSTOMER: return &preDiningCustomerOrder;
    case TaskType::TT_VIEW_AD: return &preWatchADTimes;
    case TaskType::TT_VIEW_SPECIAL_AD: return &preWatchVIPTimes;
    case TaskType::TT_COLLECT_TIPS: return &preClaimTipsTimes;
    default: return nullptr;
  }
}

void TaskData::Enable() {
  mode = TaskMode::ENABLE;
  if (int32_t* base = Baseline()) *base = Counter(conf.type);
}

void TaskData::UpdateTask() {
  switch (conf.type) {
    case TaskType::TT_MACHINE_LEVEL:
    case TaskType::TT_MACHINE_UNLOCK: {
      const MachineData* m = MachineDataMGR::Instance().Find(conf.relateID);
      if (!m) return LogMissing(conf.relateID);
      if (conf.type == TaskType::TT_MACHINE_LEVEL) {
        taskNum = m->level;
        if (taskNum >= conf.goal) TaskFinished();
      } else if (m->lockMode == LockMode::UNLOCKED) {
        TaskFinished();
      }
      return;
    }
    case TaskType::TT_DEPT_LEVEL:
    case TaskType::TT_DEPT_EMPLOYEE: {
      const DeptData* d =
          DeptDataMGR::Instance().Find(DeptsConfs::Instance().IDtoType(conf.relateID));
      if (!d) return LogMissing(conf.relateID);
      // An employee task keeps its stored count: the departments count no employees.
      if (conf.type == TaskType::TT_DEPT_LEVEL) taskNum = d->level;
      if (taskNum >= conf.goal) TaskFinished();
      return;
    }
    case TaskType::TT_RESTAURANT_UNLOCK:
      if (RestarantDataMGR::Instance().hasUnlocked(conf.relateID)) TaskFinished();
      return;
    default: {
      int32_t* base = Baseline();
      if (!base) return;
      const int32_t now = Counter(conf.type);
      taskNum += now - *base;
      *base = now;
      if (taskNum >= conf.goal) TaskFinished();
    }
  }
}

void TaskData::TaskFinished() {
  if (mode == TaskMode::ENABLE)
    EventManager::Instance()->SendEventMessage(MESSAGE_ID::TASK_FINISHED);
  mode = TaskMode::FINISHED;
}

void TaskData::Claim() {
  mode = TaskMode::CLAIM;
  DataMGR& wallet = DataMGR::Instance();
  if (conf.reward_type == MoneyType::MT_CASH) {
    wallet.AddDollar(conf.reward_num);
    return;
  }
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::FX_ACTION,
                                             {Obj(FxType::FT_GATHER_DIAMOND)});
  wallet.AddDiamond(WholeDiamonds(conf.reward_num));
  wallet.AddPrestige(conf.reward_prestige);
}

float TaskData::GetProg() const {
  if (conf.goal <= 0) return mode == TaskMode::FINISHED || mode == TaskMode::CLAIM ? 100.0f : 0.0f;
  return static_cast<float>(taskNum) / static_cast<float>(conf.goal) * 100.0f;
}

// --- TaskDataMGR ---

TaskDataMGR::TaskDataMGR() = default;

void TaskDataMGR::Init() {
  datas.clear();
  enableList.clear();
  const DatabaseMGR& db = DatabaseMGR::Instance();
  const std::vector<TaskInfo>& saved = db.sceneInfo.taskInfos.infos;
  const std::vector<TaskConf>& rows = TaskConfs::Instance().confs;
  datas.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    TaskData& task = datas.emplace_back(rows[i]);
    if (enableList.size() >= maxTaskNum) continue;
    // A row the save has no record of (a shorter list) starts as on a first start.
    if (!db.hasDB || i >= saved.size()) {
      task.Enable();
      enableList.push_back(task.conf.ID);
      continue;
    }
    const TaskInfo& record = saved[i];
    task.mode =
        IsEnumValue<TaskMode>(static_cast<int32_t>(record.mode)) ? record.mode : TaskMode::DISABLE;
    task.taskNum = record.taskNum;
    if (task.mode == TaskMode::ENABLE || task.mode == TaskMode::FINISHED)
      enableList.push_back(task.conf.ID);
  }
  check_.Dispose();
  check_ = engine::timers::Every(
      kCheckPeriod, [this] { CheckTask(); }, 0.0f);
}

void TaskDataMGR::CheckTask() {
  // A handler of "TASK_FINISHED" may claim and so change the list.
  const std::vector<std::string> ids = enableList;
  for (const auto& id : ids)
    if (TaskData* task = Find(id)) task->UpdateTask();
}

void TaskDataMGR::Claim(std::string id) {
  TaskData* task = Find(id);
  if (!task) {
    engine::log::Error("Claim: no task " + id, kTag);
    return;
  }
  task->Claim();
  std::erase(enableList, id);
  for (auto& t : datas)
    if (t.mode == TaskMode::DISABLE) {
      t.Enable();
      enableList.push_back(t.conf.ID);
      break;
    }
}

TaskData* TaskDataMGR::Find(const std::string& id) {
  for (auto& t : datas)
    if (t.conf.ID == id) return &t;
  return nullptr;
}

void TaskDataMGR::FillInfos(TaskInfos& out) const {
  for (const auto& t : datas) out.infos.push_back({t.conf.ID, t.mode, t.taskNum});
}

}  // namespace Tovu::Restaurant
