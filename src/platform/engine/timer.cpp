// Main-thread timers and their handles.
#include "platform/engine/timer.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"

namespace engine {

namespace {
struct Timer {
  uint64_t id = 0;
  double due = 0;
  double period = 0;
  bool periodic = false;
  int64_t minFrame = 0;
  bool disposed = false;
  std::function<void()> action;
};

struct TimerList {
  std::vector<std::unique_ptr<Timer>> timers;  // start order
  std::unordered_map<uint64_t, Timer*> byId;
  uint64_t nextId = 1;
};
std::unique_ptr<TimerList> g_timers;

TimerHandle Add(double delay, double period, bool periodic, std::function<void()> fn) {
  detail::RequireStarted();
  TimerList& l = *g_timers;
  auto t = std::make_unique<Timer>();
  t->id = l.nextId++;
  t->due = detail::FrameLoop::Now() + delay;
  t->period = period;
  t->periodic = periodic;
  t->minFrame = detail::FrameLoop::WaitFrame();
  t->action = std::move(fn);
  l.byId[t->id] = t.get();
  l.timers.push_back(std::move(t));
  return TimerHandle(l.timers.back()->id, detail::RunGeneration());
}

Timer* Find(const TimerHandle& h) {
  if (!g_timers || h.generation() != detail::RunGeneration()) return nullptr;
  auto it = g_timers->byId.find(h.id());
  return it == g_timers->byId.end() ? nullptr : it->second;
}
}  // namespace

bool TimerHandle::IsActive() const {
  const Timer* t = Find(*this);
  return t && !t->disposed;
}

void TimerHandle::Dispose() {
  if (Timer* t = Find(*this)) t->disposed = true;
  *this = {};
}

namespace timers {
TimerHandle Once(float delay, std::function<void()> action) {
  const double d = std::isfinite(delay) && delay > 0 ? delay : 0.0;
  return Add(d, 0, false, std::move(action));
}
TimerHandle Every(float period, std::function<void()> action, float firstDelay) {
  const double p = std::isfinite(period) && period > 0 ? period : 0.0;
  const double first = firstDelay < 0 || !std::isfinite(firstDelay) ? p : firstDelay;
  return Add(first, p, true, std::move(action));
}
TimerHandle NextFrame(std::function<void()> action) { return Add(0, 0, false, std::move(action)); }
size_t ActiveCount() {
  if (!g_timers) return 0;
  size_t n = 0;
  for (const auto& t : g_timers->timers) n += !t->disposed;
  return n;
}
}  // namespace timers

namespace detail {

void Timers::Begin() { g_timers = std::make_unique<TimerList>(); }

void Timers::Clear() {
  if (!g_timers) return;
  auto old = std::move(g_timers->timers);
  g_timers->timers.clear();
  g_timers->byId.clear();
  old.clear();  // an action's captures may start or dispose timers as they go
}

void Timers::End() { g_timers.reset(); }

void Timers::RunDue() {
  TimerList& l = *g_timers;
  const double now = FrameLoop::Now();
  const int64_t frame = time::FrameCount();
  const size_t n = l.timers.size();
  for (size_t i = 0; i < n; ++i) {
    Timer* t = l.timers[i].get();
    if (t->disposed || frame < t->minFrame || now + 1e-9 < t->due) continue;
    if (t->periodic) {
      t->due += t->period;
      if (t->due <= now) t->due = now + t->period;
      t->minFrame = frame + 1;
    } else {
      t->disposed = true;
    }
    if (t->action) ENGINE_GUARD("timer", "Timers", t->action());
  }
  std::vector<std::unique_ptr<Timer>> spent;
  for (auto& t : l.timers)
    if (t->disposed) {
      l.byId.erase(t->id);
      spent.push_back(std::move(t));
    }
  if (!spent.empty()) std::erase_if(l.timers, [](const auto& t) { return !t; });
  // `spent` goes here: an action's captures may start or dispose timers as they go.
}

}  // namespace detail
}  // namespace engine
