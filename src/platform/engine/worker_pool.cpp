/*
 * Runs jobs on a set of threads that share one queue, and lets repeated posts of a job collapse to
 * the latest. Submit queues under mutex_ and wakes one worker; each worker sits in Work, taking
 * jobs until the pool stops and the queue is empty. LatestJob owns no thread: Post hands a single
 * Drain to the schedule, and Drain takes jobs until none waits.
 */
#include "platform/engine/worker_pool.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
  if (threads < 1) threads = 1;
  workers_.reserve(threads);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, or a worker about to sleep could miss both the flag and the wake-up.
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : workers_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  cv_.notify_one();
}

size_t WorkerPool::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size() + running_;
}

// Held by shared_ptr because Drain still uses the mutex after a waiting destructor has been let
// go.
struct LatestJob::State {
  mutable std::mutex mutex;
  std::condition_variable idle;
  LatestJob::Job waiting;  // posted and not started
  bool draining = false;   // a worker runs the jobs
  size_t waiters = 0;
};

LatestJob::LatestJob(Schedule schedule) : state_(std::make_shared<State>()), schedule_(std::move(schedule)) {}

LatestJob::~LatestJob() { Wait(); }

void LatestJob::Post(Job job) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->waiting = std::move(job);
    if (state_->draining) return;  // the worker takes it after the one it runs
    state_->draining = true;
  }
  try {
    schedule_([state = state_] { Drain(state); });
  } catch (...) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->waiting = nullptr;
    state_->draining = false;
    state_->idle.notify_all();
    throw;
  }
}

void LatestJob::Drain(const std::shared_ptr<State>& state) {
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      // Checked and cleared under one lock: a Post comes either before, and its job is taken here,
      // or after, and it schedules a new Drain.
      if (!state->waiting) {
        state->draining = false;
        state->idle.notify_all();
        return;
      }
      job = std::move(state->waiting);
      state->waiting = nullptr;
    }
    try {
      job();
    } catch (const std::exception& e) {
      log::Error(std::string("worker job failed: ") + e.what(), "engine");
    } catch (...) {
      log::Error("worker job failed", "engine");
    }
    // What the job holds goes before anyone hears it is done.
    job = nullptr;
  }
}

void LatestJob::Wait() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  ++state_->waiters;
  // draining stays true between two jobs, so this covers the waiting one as well.
  state_->idle.wait(lock, [this] { return !state_->draining; });
  --state_->waiters;
}

bool LatestJob::Idle() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return !state_->draining;
}

size_t LatestJob::Waiters() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->waiters;
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Reached with an empty queue only when stopping, so queued jobs are run first.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    try {
      if (job) job();
    } catch (const std::exception& e) {
      log::Error(std::string("worker job failed: ") + e.what(), "engine");
    } catch (...) {
      log::Error("worker job failed", "engine");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    --running_;
  }
}

}  // namespace engine
