#pragma once
// A fixed pool of worker threads with a first-in-first-out backlog. Submit never
// blocks; an error escaping a job is logged and the worker goes on.
//
// LatestJob runs jobs one at a time on such a pool: a job posted while another runs
// waits for it, and replaces a waiting one, so a burst of posts runs the first and the
// last.
//
//   engine::LatestJob writes([&pool](auto job) { pool.Submit(std::move(job)); });
//   writes.Post([snapshot] { Write(snapshot); });   // any thread
//   writes.Wait();                                  // the one running and the one waiting
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  // Finishes the jobs already queued, then joins the workers.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  int threadCount() const { return static_cast<int>(workers_.size()); }
  // Jobs queued or running.
  size_t Pending() const;

 private:
  void Work();
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  size_t running_ = 0;
  bool stop_ = false;
};

class LatestJob {
 public:
  using Job = std::function<void()>;
  // Hands a job to a worker; the job must run some time (a pool that drops it would
  // leave Wait waiting).
  using Schedule = std::function<void(Job)>;

  explicit LatestJob(Schedule schedule);
  // Waits for the job running and the one waiting.
  ~LatestJob();
  LatestJob(const LatestJob&) = delete;
  LatestJob& operator=(const LatestJob&) = delete;

  // What the schedule throws is rethrown, the job dropped and the runner idle.
  void Post(Job job);
  // Until no job runs or waits. Never from inside a job.
  void Wait();
  bool Idle() const;
  // Threads inside Wait now.
  size_t Waiters() const;

 private:
  struct State;
  static void Drain(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;  // shared with the worker running the jobs
  Schedule schedule_;
};

}  // namespace engine
