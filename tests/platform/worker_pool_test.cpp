#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/worker_pool.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(30);

struct Pool {
  engine::WorkerPool pool{4};
  engine::LatestJob::Schedule schedule() {
    return [this](engine::LatestJob::Job job) { pool.Submit(std::move(job)); };
  }
};

// A job that holds its worker until released.
struct Gate {
  std::promise<void> entered, open;
  std::shared_future<void> opened = open.get_future().share();
  engine::LatestJob::Job Job(std::vector<int>& ran, int id) {
    return [this, &ran, id, go = opened] {
      ran.push_back(id);
      entered.set_value();
      go.wait_for(kDeadline);
    };
  }
};

TEST(LatestJob, RunsOneJobAtATimeAndTheNewestOfThoseWaiting) {
  Pool p;
  std::vector<int> ran;  // touched by one job at a time only
  Gate gate;
  {
    engine::LatestJob jobs(p.schedule());
    jobs.Post(gate.Job(ran, 1));
    ASSERT_EQ(gate.entered.get_future().wait_for(kDeadline), std::future_status::ready);
    EXPECT_FALSE(jobs.Idle());
    for (int id = 2; id <= 5; ++id) jobs.Post([&ran, id] { ran.push_back(id); });
    gate.open.set_value();
    jobs.Wait();
    EXPECT_TRUE(jobs.Idle());
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    jobs.Post([&ran] { ran.push_back(6); });  // idle again: starts at once
  }  // the destructor waits
  EXPECT_EQ(ran, (std::vector<int>{1, 5, 6}));
}

TEST(LatestJob, PostsFromManyThreadsNeverOverlapAndTheLastOneRuns) {
  Pool p;
  engine::LatestJob jobs(p.schedule());
  std::atomic<int> inside{0}, most{0}, runs{0};
  std::atomic<int> lastRun{-1};
  auto body = [&](int id) {
    const int now = ++inside;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    ++runs;
    lastRun = id;
    --inside;
  };
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) jobs.Post([&body, id = t * 1000 + i] { body(id); });
    });
  for (auto& t : posters) t.join();
  jobs.Post([&body] { body(-2); });
  jobs.Wait();
  EXPECT_EQ(most.load(), 1);
  EXPECT_GE(runs.load(), 1);
  EXPECT_EQ(lastRun.load(), -2) << "the job posted last is never dropped";
}

TEST(LatestJob, WaitersAreCountedAndAFailingJobLetsTheNextRun) {
  engine::log::Capture log;
  Pool p;
  engine::LatestJob jobs(p.schedule());
  std::vector<int> ran;
  Gate gate;
  jobs.Post(gate.Job(ran, 1));
  ASSERT_EQ(gate.entered.get_future().wait_for(kDeadline), std::future_status::ready);
  jobs.Post([] { throw std::runtime_error("disk on fire"); });
  std::thread waiter([&] { jobs.Wait(); });
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (jobs.Waiters() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(jobs.Waiters(), 1u);
  gate.open.set_value();
  waiter.join();
  EXPECT_EQ(jobs.Waiters(), 0u);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "worker job failed: disk on fire"));
  jobs.Post([&ran] { ran.push_back(2); });
  jobs.Wait();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
