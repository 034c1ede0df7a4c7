#include "restaurant/progress/task_confs.h"

#include <set>

#include "restaurant/core/design_table.h"

namespace Tovu::Restaurant {

TaskConfs::TaskConfs() {
  DesignTable table("TaskData");
  Load(table);
}

void TaskConfs::Load(DesignTable& table) {
  std::set<std::string> ids;
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    TaskConf c;
    c.ID = r.Text("ID");
    c.des = r.Text("des");
    c.type = r.Enum<TaskType>("type");
    c.relateID = r.Text("relateID");
    c.goal = r.Int("goal");
    c.reward_type = r.Enum<MoneyType>("reward_type");
    c.reward_num = r.Big("reward_num");
    c.reward_prestige = r.Int("reward_prestige");
    if (!ids.insert(c.ID).second) r.Reject("ID", "a new ID", c.ID);
    confs.push_back(std::move(c));
  }
  if (table.Refused("no task is read")) confs.clear();
}

}  // namespace Tovu::Restaurant
