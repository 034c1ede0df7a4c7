// Routines: the coroutine glue, the awaitables, and the list of started routines that the
// frame loop resumes once their wait is over.
#include "platform/engine/routine.h"

#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"

namespace engine {

namespace detail {

enum class WaitKind { None, Seconds, Frame, Routine, Until };

struct RoutineTask {
  uint64_t id = 0;
  Ref<Component> host;
  bool hosted = false;
  std::string name;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // innermost suspended frame
  WaitKind wait = WaitKind::None;
  double due = 0;
  int64_t minFrame = 0;
  RoutineHandle waitFor;
  std::function<bool()> until;
  bool done = false;
  bool killed = false;
  bool running = false;
  bool ended = false;  // counted off its host
};

}  // namespace detail

namespace {
using detail::RoutineTask;

struct Scheduler {
  std::vector<std::unique_ptr<RoutineTask>> tasks;  // start order
  std::unordered_map<uint64_t, RoutineTask*> byId;
  uint64_t nextId = 1;
};
std::unique_ptr<Scheduler> g_scheduler;

Scheduler& S() {
  detail::RequireStarted();
  return *g_scheduler;
}

bool HasHosted(Component* host) { return g_scheduler && !detail::Routines::Hosted(*host).empty(); }

RoutineTask* FindTask(uint64_t id) {
  if (!g_scheduler) return nullptr;
  auto it = g_scheduler->byId.find(id);
  return it == g_scheduler->byId.end() ? nullptr : it->second;
}

// None for a handle of an earlier run.
RoutineTask* FindTask(const RoutineHandle& h) {
  return h.generation() == detail::RunGeneration() ? FindTask(h.id()) : nullptr;
}

bool TaskRunning(const RoutineHandle& h) {
  RoutineTask* t = FindTask(h);
  if (!t || t->done || t->killed) return false;
  if (t->hosted) {
    Component* h = t->host.get();
    if (!h || h->isDestroying()) return false;
  }
  return true;
}

// A routine has finished or been stopped: its host no longer counts it.
void TaskEnded(RoutineTask* t) {
  if (t->ended) return;
  t->ended = true;
  if (Component* h = t->host.get()) std::erase(detail::Routines::Hosted(*h), t);
}

void FreeTask(RoutineTask* t) {
  if (t->running || !t->root) return;
  Routine::Handle h = t->root;
  t->root = {};
  t->leaf = {};
  h.destroy();
}

void Kill(uint64_t id) {
  RoutineTask* t = FindTask(id);
  if (!t || t->killed) return;
  t->killed = true;
  TaskEnded(t);
  FreeTask(t);
}

// Kills the host's live routines (those named `name`, when given) in start order.
void KillHostedTasks(Component* host, const std::string_view* name) {
  const std::vector<RoutineTask*> live = detail::Routines::Hosted(*host);  // Kill takes each off
  for (RoutineTask* t : live)
    if (!name || t->name == *name) Kill(t->id);
}

void ResumeTask(RoutineTask* t) {
  t->wait = detail::WaitKind::None;
  t->until = nullptr;
  t->running = true;
  t->leaf.resume();
  t->running = false;
  if (t->killed) FreeTask(t);
}

RoutineTask* TaskOf(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  if (!t) throw std::logic_error("a routine must be started by StartRoutine before it can wait");
  t->leaf = h;
  return t;
}
}  // namespace

// ---------------------------------------------------------------- coroutine glue

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) {
    p.task->done = true;
    TaskEnded(p.task);
    if (p.error) {
      std::string type = "global host";
      if (Component* c = p.task->host.get()) type = std::string(c->typeName());
      LogCallbackError("routine '" + p.task->name + "'", type, p.error);
    }
  }
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  child.promise().task = parent.promise().task;
  child.promise().continuation = parent;
  if (auto* t = parent.promise().task) t->leaf = child;
  return child;
}

void Routine::NestedAwaiter::await_resume() {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// ---------------------------------------------------------------- awaitables

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  const float s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  t->wait = detail::WaitKind::Seconds;
  t->due = detail::FrameLoop::Now() + s;
  t->minFrame = detail::FrameLoop::WaitFrame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Frame;
  t->minFrame = detail::FrameLoop::WaitFrame();
}

void WaitFor::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Routine;
  t->waitFor = routine;
  t->minFrame = detail::FrameLoop::WaitFrame();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Until;
  t->until = predicate;
  t->minFrame = detail::FrameLoop::WaitFrame();
}

// ---------------------------------------------------------------- handles

bool RoutineHandle::IsRunning() const { return Engine::IsStarted() && TaskRunning(*this); }

void RoutineHandle::Stop() const {
  if (Engine::IsStarted() && FindTask(*this)) Kill(id_);
}

// ---------------------------------------------------------------- the scheduler

namespace detail {

void Routines::Begin() { g_scheduler = std::make_unique<Scheduler>(); }

void Routines::Clear() {
  if (!g_scheduler) return;
  auto tasks = std::move(g_scheduler->tasks);
  g_scheduler->tasks.clear();
  g_scheduler->byId.clear();
  for (auto& t : tasks) {
    t->killed = true;
    t->running = false;
    TaskEnded(t.get());  // a host that outlives the clear keeps no pointer to it
    FreeTask(t.get());
  }
}

void Routines::End() {
  Clear();
  g_scheduler.reset();
}

std::vector<RoutineTask*>& Routines::Hosted(Component& host) { return host.liveRoutines_; }

RoutineHandle Routines::Launch(Component* host, Routine r, std::string name) {
  Scheduler& s = S();
  if (!r.valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  RoutineTask* t = task.get();
  t->id = s.nextId++;
  t->host = Ref<Component>(host);
  t->hosted = host != nullptr;
  t->name = std::move(name);
  t->root = r.release();
  t->root.promise().task = t;
  t->leaf = t->root;
  s.tasks.push_back(std::move(task));
  s.byId[t->id] = t;
  if (host) Hosted(*host).push_back(t);
  if (host && host->isDestroying()) {
    t->killed = true;
    TaskEnded(t);
    FreeTask(t);
    return RoutineHandle(t->id, RunGeneration());
  }
  ResumeTask(t);
  return RoutineHandle(t->id, RunGeneration());
}

void Routines::StopIfHostedBy(Component* host, const RoutineHandle& handle) {
  if (RoutineTask* t = FindTask(handle); t && t->host.raw() == host) Kill(t->id);
}

void Routines::KillHosted(Component* host) {
  if (HasHosted(host)) KillHostedTasks(host, nullptr);
}

void Routines::KillHosted(Component* host, std::string_view name) {
  if (HasHosted(host)) KillHostedTasks(host, &name);
}

void Routines::RunDue() {
  Scheduler& s = *g_scheduler;
  const double now = FrameLoop::Now();
  const int64_t frame = time::FrameCount();
  const size_t n = s.tasks.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = s.tasks[i].get();
    if (t->done || t->killed || !t->root) continue;
    if (t->hosted) {
      Component* h = t->host.get();
      if (!h || h->isDestroying()) {
        Kill(t->id);
        continue;
      }
    }
    if (frame < t->minFrame) continue;
    switch (t->wait) {
      case WaitKind::Seconds:
        if (now + 1e-9 < t->due) continue;
        break;
      case WaitKind::Frame:
      case WaitKind::None:
        break;
      case WaitKind::Routine:
        if (TaskRunning(t->waitFor)) continue;
        break;
      case WaitKind::Until: {
        bool ready = false;
        try {
          ready = !t->until || t->until();
        } catch (...) {
          LogCallbackError("routine '" + t->name + "' wait", "WaitUntil", std::current_exception());
          Kill(t->id);
          continue;
        }
        if (!ready) continue;
        break;
      }
    }
    ResumeTask(t);
  }
  // Drop ended routines; their frames go with them.
  bool any = false;
  for (auto& t : s.tasks)
    if ((t->done || t->killed) && !t->running) {
      FreeTask(t.get());
      s.byId.erase(t->id);
      any = true;
    }
  if (any) std::erase_if(s.tasks, [](const auto& t) { return (t->done || t->killed) && !t->running; });
}

}  // namespace detail
}  // namespace engine
