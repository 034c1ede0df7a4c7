#include "restaurant/core/instances.h"

#include <algorithm>
#include <vector>

namespace Tovu::Restaurant {

namespace {
struct Step {
  RestaurantEnd step;
  void (*end)();
};
// In joining order; EndRestaurant takes them in step order.
engine::PerRun<std::vector<Step>> g_steps;
}  // namespace

void Instances::JoinEnd(RestaurantEnd step, EndFn end) {
  std::vector<Step>& steps = *g_steps;
  if (std::none_of(steps.begin(), steps.end(), [end](const Step& s) { return s.end == end; }))
    steps.push_back({step, end});
}

void Instances::LeaveEnd(EndFn end) {
  if (std::vector<Step>* steps = g_steps.Peek())
    std::erase_if(*steps, [end](const Step& s) { return s.end == end; });
}

void Instances::EndRestaurant() {
  // A copy: a step may free an instance (it leaves the list) or make one (it joins).
  std::vector<Step> steps = *g_steps;
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.step < b.step; });
  for (const Step& s : steps) s.end();
}

}  // namespace Tovu::Restaurant
