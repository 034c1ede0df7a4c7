#pragma once
// A fixed pool of worker threads with a first-in-first-out backlog. Submit never
// blocks; an error escaping a job is logged and the worker goes on.
#include <condition_variable>
#include <deque>
#include <functional>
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

}  // namespace engine
