#include "restaurant/world/sorting_data_mgr.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "restaurant/world/agent_util.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/core/instances.h"
#include "services/coroutine_utils.h"

namespace Tovu::Restaurant {

namespace {
constexpr float kDispatchPeriod = 0.1f;
uint64_t g_nextEpoch = 1;
}  // namespace

SortingDataMGR& SortingDataMGR::Instance() { return Instances::Get<SortingDataMGR>(); }

SortingDataMGR::SortingDataMGR() : epoch_(g_nextEpoch++) {}

bool SortingDataMGR::GetPackage(const std::string& id) {
  const auto it = std::find(sorted.begin(), sorted.end(), id);
  if (it == sorted.end()) return false;
  sorted.erase(it);
  return true;
}

void SortingDataMGR::Start() {
  if (dispatcher_.IsRunning()) {
    engine::log::Warning("SortingDataMGR::Start called again; the dispatcher runs already", "Sorting");
    return;
  }
  dispatcher_ = CoroutineUtils::LaunchCoroutine(Dispatcher(), "SortingDispatcher");
}

void SortingDataMGR::Reset() {
  forSorting.clear();
  sorted.clear();
  epoch_ = g_nextEpoch++;
}

engine::Routine SortingDataMGR::Dispatcher() {
  for (;;) {
    SortingDataMGR& self = Instance();
    if (EmployeeControl* packer = EmployeeMGR::Instance().FirstIdle(DeptType::DT_SORTING);
        packer && !self.forSorting.empty())
      CoroutineUtils::LaunchCoroutine(Pack(packer->index, self.epoch_), "SortingJob");
    co_await engine::WaitSeconds{kDispatchPeriod};
  }
}

engine::Routine SortingDataMGR::Pack(int packer, uint64_t epoch) {
  SortingDataMGR& self = Instance();
  if (self.forSorting.empty()) co_return;
  const std::string id = self.forSorting.front();
  self.forSorting.pop_front();
  // A handle: the packer's model may be gone (a restaurant change) when the job ends.
  engine::Ref<EmployeeControl> worker(EmployeeMGR::Instance().Find(DeptType::DT_SORTING, packer));
  if (EmployeeControl* w = worker.getLive()) w->isWorking = true;
  SendGuideAction(GuideMessage::SORTING_BEGIN);
  co_await WaitService([] { return DeptServiceTime(DeptType::DT_SORTING); },
                       [packer](float t) {
                         if (DyUIMGR* ui = DyUIMGR::Instance()) ui->DeptTimer(DeptType::DT_SORTING, t, packer);
                       },
                       "packing");
  if (!Instances::Exists<SortingDataMGR>() || Instance().epoch_ != epoch) co_return;
  if (EmployeeControl* w = worker.getLive()) w->isWorking = false;
  Instance().sorted.push_back(id);
  WorldAsksEconomy().addFastCustomerOrder();
  SendGuideAction(GuideMessage::SORTING_END);
}

}  // namespace Tovu::Restaurant
