// Routines: the coroutine glue, the awaitables, and the list of started routines that the
// frame loop resumes once their wait is over.
#include "platform/engine/routine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/object_arena.h"

namespace engine {

namespace detail {

enum class WaitKind { None, Seconds, Frame, Routine, Until };
// Where a waiting routine is queued (at most one place at a time).
enum class Queued : uint8_t { No, Timed, Frame, Polled };

struct RoutineTask {
  static void* operator new(std::size_t size) { return ObjectArena::New(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ObjectArena::Delete(p, size); }

  // What the scheduler reads for every due routine comes first.
  uint64_t id = 0;
  std::coroutine_handle<> leaf;  // innermost suspended frame
  Routine::Handle root;
  double due = 0;
  int64_t minFrame = 0;
  WaitKind wait = WaitKind::None;
  Queued queued = Queued::No;
  bool done = false;
  bool killed = false;
  bool running = false;
  bool ended = false;      // counted off its host
  bool hostGoing = false;  // its host was marked for destroy
  bool freeing = false;    // dropped by this cleanup
  bool hosted = false;
  Ref<Component> host;
  RoutineHandle waitFor;
  std::function<bool()> until;
  std::string name;
};

}  // namespace detail

namespace {
using detail::Queued;
using detail::RoutineTask;
using detail::WaitKind;

// Waiting routines are queued by what they wait for, so a frame touches only those that
// can be due: time waits by due time (one bucket per due time, in the order they began to
// wait), frame waits in a list, waits for a routine or a predicate in a list asked every
// frame. A frame resumes what is due in start order, as a walk over every routine would.
struct Scheduler {
  std::vector<std::unique_ptr<RoutineTask>> tasks;  // start order
  std::unordered_map<uint64_t, RoutineTask*> byId;
  uint64_t nextId = 1;
  std::map<double, std::vector<RoutineTask*>> timed;
  // The bucket the last time wait went to: routines that wait alike in one frame share it.
  std::vector<RoutineTask*>* lastBucket = nullptr;
  double lastDue = 0;
  std::vector<std::vector<RoutineTask*>> spare;  // emptied buckets, kept for their room
  std::vector<RoutineTask*> frameWaits;
  std::vector<RoutineTask*> polled;
  // Routines whose host was marked for destroy since the last frame: they end when
  // their turn comes, due or not.
  std::vector<RoutineTask*> going;
  std::vector<RoutineTask*> goingNext;  // marked during a frame's walk, behind its turn
  std::vector<RoutineTask*> dueNow, keep;  // reused by each frame
  bool anyEnded = false;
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
  if (g_scheduler) g_scheduler->anyEnded = true;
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

void Unqueue(Scheduler& s, RoutineTask* t) {
  switch (t->queued) {
    case Queued::No: return;
    case Queued::Timed:
      if (auto it = s.timed.find(t->due); it != s.timed.end()) {
        std::erase(it->second, t);
        if (it->second.empty()) {
          s.timed.erase(it);
          s.lastBucket = nullptr;
        }
      }
      break;
    case Queued::Frame: std::erase(s.frameWaits, t); break;
    case Queued::Polled: std::erase(s.polled, t); break;
  }
  t->queued = Queued::No;
}

// Queues a waiting routine by its wait. A stopped one waits for nothing.
void Enqueue(RoutineTask* t) {
  Scheduler& s = S();
  if (t->killed || t->done) return;
  switch (t->wait) {
    case WaitKind::Seconds:
      if (!s.lastBucket || s.lastDue != t->due) {
        auto [it, made] = s.timed.try_emplace(t->due);
        if (made && !s.spare.empty()) {
          it->second.swap(s.spare.back());
          s.spare.pop_back();
        }
        s.lastBucket = &it->second;
        s.lastDue = t->due;
      }
      s.lastBucket->push_back(t);
      t->queued = Queued::Timed;
      break;
    case WaitKind::None:
    case WaitKind::Frame:
      s.frameWaits.push_back(t);
      t->queued = Queued::Frame;
      break;
    case WaitKind::Routine:
    case WaitKind::Until:
      s.polled.push_back(t);
      t->queued = Queued::Polled;
      break;
  }
}

void ResumeTask(RoutineTask* t) {
  t->wait = WaitKind::None;
  if (t->until) t->until = nullptr;
  t->running = true;
  t->leaf.resume();
  t->running = false;
  if (t->killed) {
    FreeTask(t);
  } else if (!t->done && t->queued == Queued::No && t->wait == WaitKind::None) {
    Enqueue(t);  // suspended on an awaitable of its own: asked again every frame
  }
}

RoutineTask* TaskOf(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  if (!t) throw std::logic_error("a routine must be started by StartRoutine before it can wait");
  t->leaf = h;
  if (t->queued != Queued::No) Unqueue(S(), t);  // resumed by a hand other than ours
  return t;
}
}  // namespace

// ---------------------------------------------------------------- coroutine glue

void* Routine::promise_type::operator new(std::size_t size) { return detail::ObjectArena::New(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  detail::ObjectArena::Delete(p, size);
}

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
  Enqueue(t);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Frame;
  t->minFrame = detail::FrameLoop::WaitFrame();
  Enqueue(t);
}

void WaitFor::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Routine;
  t->waitFor = routine;
  t->minFrame = detail::FrameLoop::WaitFrame();
  Enqueue(t);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Until;
  t->until = predicate;
  t->minFrame = detail::FrameLoop::WaitFrame();
  Enqueue(t);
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
  Scheduler& s = *g_scheduler;
  auto tasks = std::move(s.tasks);
  s.tasks.clear();
  s.byId.clear();
  s.timed.clear();
  s.lastBucket = nullptr;
  s.frameWaits.clear();
  s.polled.clear();
  s.going.clear();
  s.goingNext.clear();
  for (auto& t : tasks) {
    t->killed = true;
    t->running = false;
    t->queued = Queued::No;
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

void Routines::HostMarked(Component* host) {
  if (!g_scheduler) return;
  for (RoutineTask* t : Hosted(*host)) {
    t->hostGoing = true;
    g_scheduler->going.push_back(t);
  }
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

namespace {
bool ByStart(const RoutineTask* a, const RoutineTask* b) { return a->id < b->id; }

constexpr size_t kAhead = 8;  // routines ahead a walk asks memory for

// What can be due this frame, in start order: time waits whose time has come, frame waits
// and polled waits whose first frame has come, and routines whose host goes.
void CollectDue(Scheduler& s, double now, int64_t frame) {
  auto& due = s.dueNow;
  due.clear();
  auto take = [&](RoutineTask* t) {
    t->queued = Queued::No;
    due.push_back(t);
  };
  while (!s.timed.empty() && s.timed.begin()->first <= now + 1e-9) {
    auto bucket = std::move(s.timed.begin()->second);
    s.timed.erase(s.timed.begin());
    s.lastBucket = nullptr;
    for (size_t i = 0; i < bucket.size(); ++i) {
      if (i + kAhead < bucket.size()) __builtin_prefetch(bucket[i + kAhead]);
      RoutineTask* t = bucket[i];
      if (frame < t->minFrame) {
        s.keep.push_back(t);  // waited no time, from inside this frame
        continue;
      }
      take(t);
    }
    bucket.clear();
    if (s.spare.size() < 4) s.spare.push_back(std::move(bucket));
  }
  if (!s.keep.empty()) {
    for (RoutineTask* t : s.keep) s.timed[t->due].push_back(t);
    s.keep.clear();
  }
  for (auto* list : {&s.frameWaits, &s.polled}) {
    size_t kept = 0;
    for (RoutineTask* t : *list) {
      if (frame < t->minFrame)
        (*list)[kept++] = t;
      else
        take(t);
    }
    list->resize(kept);
  }
  due.insert(due.end(), s.going.begin(), s.going.end());
  s.going.clear();
  if (!std::is_sorted(due.begin(), due.end(), ByStart)) std::sort(due.begin(), due.end(), ByStart);
  due.erase(std::unique(due.begin(), due.end()), due.end());
}

// Routines whose host was marked while the frame's routines ran: those that come later
// in start order end in their turn; the others end next frame (if their destroy has not
// ended them first).
void TakeGoing(Scheduler& s, size_t next, uint64_t boundary) {
  auto& due = s.dueNow;
  const uint64_t after = next > 0 ? due[next - 1]->id : 0;
  const size_t before = due.size();
  for (RoutineTask* t : s.going) {
    if (t->id > after && t->id < boundary)
      due.push_back(t);
    else
      s.goingNext.push_back(t);
  }
  s.going.clear();
  if (due.size() == before) return;
  std::sort(due.begin() + static_cast<std::ptrdiff_t>(next), due.end(), ByStart);
  due.erase(std::unique(due.begin() + static_cast<std::ptrdiff_t>(next), due.end()), due.end());
}

// Frees the routines that ended and takes them off every queue.
void DropEnded(Scheduler& s) {
  s.anyEnded = false;
  std::vector<double> buckets;
  bool any = false;
  for (auto& t : s.tasks) {
    if (!(t->done || t->killed)) continue;
    if (t->running) {
      s.anyEnded = true;  // dropped once it returns
      continue;
    }
    FreeTask(t.get());
    s.byId.erase(t->id);
    t->freeing = true;
    if (t->queued == Queued::Timed) buckets.push_back(t->due);
    any = true;
  }
  if (!any) return;
  auto freeing = [](const RoutineTask* t) { return t->freeing; };
  std::erase_if(s.frameWaits, freeing);
  std::erase_if(s.polled, freeing);
  std::erase_if(s.going, freeing);
  std::sort(buckets.begin(), buckets.end());
  buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
  for (double key : buckets)
    if (auto it = s.timed.find(key); it != s.timed.end()) {
      std::erase_if(it->second, freeing);
      if (it->second.empty()) {
        s.timed.erase(it);
        s.lastBucket = nullptr;
      }
    }
  std::erase_if(s.tasks, [](const auto& t) { return t->freeing; });
}
}  // namespace

void Routines::RunDue() {
  Scheduler& s = *g_scheduler;
  const double now = FrameLoop::Now();
  const int64_t frame = time::FrameCount();
  const uint64_t boundary = s.nextId;  // routines started from here on wait for the next frame
  CollectDue(s, now, frame);
  auto& due = s.dueNow;
  for (size_t i = 0;; ++i) {
    // Also after the last: the last one resumed may have marked a host of later ones.
    if (!s.going.empty()) TakeGoing(s, i, boundary);
    if (i >= due.size()) break;
    if (i + kAhead < due.size()) __builtin_prefetch(due[i + kAhead]);
    if (i + 2 < due.size() && due[i + 2]->leaf) __builtin_prefetch(due[i + 2]->leaf.address());
    RoutineTask* t = due[i];
    if (t->done || t->killed || !t->root) continue;
    if (t->hostGoing) {
      Kill(t->id);
      continue;
    }
    auto stillWaits = [t] {
      if (t->queued == Queued::No) Enqueue(t);  // back on the queue it was taken from
    };
    if (frame < t->minFrame) {
      stillWaits();
      continue;
    }
    switch (t->wait) {
      case WaitKind::Seconds:
        if (now + 1e-9 < t->due) {
          stillWaits();
          continue;
        }
        break;
      case WaitKind::Frame:
      case WaitKind::None:
        break;
      case WaitKind::Routine:
        if (TaskRunning(t->waitFor)) {
          stillWaits();
          continue;
        }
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
        if (!ready) {
          stillWaits();
          continue;
        }
        break;
      }
    }
    if (t->queued != Queued::No) Unqueue(s, t);
    ResumeTask(t);
  }
  due.clear();
  s.going.insert(s.going.end(), s.goingNext.begin(), s.goingNext.end());
  s.goingNext.clear();
  if (s.anyEnded) DropEnded(s);
}

}  // namespace detail
}  // namespace engine
