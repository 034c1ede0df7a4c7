#include "framework/loom.h"

#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using Dispatcher = Tovu::Loom;
using Action = Dispatcher::Action;
using engine::log::Level;
using namespace std::chrono_literals;

constexpr auto kDeadline = 10s;

// Counts events from any thread; waits for a count until a deadline.
class Counter {
 public:
  void Add() {
    std::lock_guard<std::mutex> lock(m_);
    ++n_;
    cv_.notify_all();
  }
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, kDeadline, [&] { return n_ >= n; });
  }
  int Get() {
    std::lock_guard<std::mutex> lock(m_);
    return n_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int n_ = 0;
};

class Loom : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Dispatcher::Initialize();
  }
  Action Record(std::string tag) {
    return [this, tag] { seen.push_back(tag); };
  }
  std::vector<std::string> seen;  // touched on the main thread only
};

TEST_F(Loom, ActionsFromAWorkerRunInOrderOnTheMainThread) {
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (const char* tag : {"A", "B", "C"})
      Dispatcher::QueueOnMainThread([&, tag] {
        seen.push_back(tag);
        threads.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_TRUE(seen.empty());
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
  for (auto id : threads) EXPECT_EQ(id, mainId);
}

TEST_F(Loom, TheDispatcherIsOnePersistentObject) {
  Dispatcher* current = Dispatcher::Current();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->entity().name(), "Loom");
  EXPECT_EQ(current->entity().scene(), engine::scenes::kPersistentScene);
  Dispatcher::Initial();
  EXPECT_EQ(engine::find::AllOfType<Dispatcher>().size(), 1u);

  // One placed by hand takes over.
  auto* placed = engine::Entity::Create("Placed")->AddComponent<Dispatcher>();
  EXPECT_EQ(Dispatcher::Current(), placed);
}

TEST_F(Loom, DelayedActionsWaitForTheGameClockAndRunBetweenTheOtherSteps) {
  Dispatcher::OnMainThreadUpdate(Record("every frame"));
  Dispatcher::QueueOnMainThread(Record("D1"), 0.5f);
  Dispatcher::QueueOnMainThread(Record("D2"), 0.3f);
  Frame(0.25f);
  EXPECT_EQ(seen, (std::vector<std::string>{"every frame"}));
  seen.clear();
  Dispatcher::QueueOnMainThread(Record("now"));
  Frame(0.25f);  // both are due at 0.5 s
  EXPECT_EQ(seen, (std::vector<std::string>{"now", "D1", "D2", "every frame"}));
}

TEST_F(Loom, WorkQueuedDuringTheRunWaitsForTheNextFrame) {
  Dispatcher::QueueOnMainThread([&] {
    seen.push_back("step 1");
    Dispatcher::QueueOnMainThread(Record("queued"));
    Dispatcher::QueueOnMainThread(Record("due at once"), -1.0f);
    Dispatcher::OnMainThreadUpdate(Record("registered in step 1"));
  });
  bool registered = false;
  Dispatcher::OnMainThreadUpdate([&] {
    if (!registered) Dispatcher::OnMainThreadUpdate(Record("registered in step 3"));
    registered = true;
  });
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"step 1", "registered in step 1"}));
  seen.clear();
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"queued", "due at once", "registered in step 1", "registered in step 3"}));
}

TEST_F(Loom, AnActionThatQueuesItselfRunsOncePerFrame) {
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    Dispatcher::QueueOnMainThread(again);
  };
  Dispatcher::QueueOnMainThread(again);
  Frames(3);
  EXPECT_EQ(runs, 3);
}

TEST_F(Loom, APerFrameActionRegisteredTwiceRunsTwiceEveryFrame) {
  int runs = 0;
  Action count = [&] { ++runs; };
  Dispatcher::OnMainThreadUpdate(count);
  Dispatcher::OnMainThreadUpdate(count);
  Frames(3);
  EXPECT_EQ(runs, 6);
}

TEST_F(Loom, AnErrorInOneActionDoesNotCostTheOthers) {
  ExpectError("Loom action failed: broken");
  Dispatcher::QueueOnMainThread([] { throw std::runtime_error("broken"); });
  Dispatcher::QueueOnMainThread(Record("after"));
  Dispatcher::QueueOnMainThread([] { throw std::runtime_error("broken"); }, -1.0f);
  Dispatcher::QueueOnMainThread(Record("delayed"), -1.0f);
  Dispatcher::OnMainThreadUpdate(Record("every frame"));
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"after", "delayed", "every frame"}));
  EXPECT_EQ(CountLogged(Level::Error, "Loom action failed"), 2u);
}

TEST_F(Loom, AtMostEightJobsRunAndANinthStartsWhenOneEnds) {
  std::counting_semaphore<16> gate(0);
  Counter started;
  for (int i = 0; i < Dispatcher::maxThreads + 1; ++i)
    Dispatcher::RunAsync([&] {  // returns at once even when every worker is busy
      started.Add();
      gate.acquire();
    });
  ASSERT_TRUE(started.WaitFor(Dispatcher::maxThreads));
  // Every worker is held at the gate, so the ninth job cannot have started.
  EXPECT_EQ(started.Get(), Dispatcher::maxThreads);
  EXPECT_EQ(Dispatcher::NumThreads(), Dispatcher::maxThreads);
  gate.release(1);
  ASSERT_TRUE(started.WaitFor(Dispatcher::maxThreads + 1));
  gate.release(Dispatcher::maxThreads);
  Restart();  // shutting down finishes every job before the gate goes
  EXPECT_EQ(Dispatcher::NumThreads(), 0);
}

TEST_F(Loom, AFailingJobIsLoggedAndFreesItsSlot) {
  ExpectError("Loom job failed: job broke");
  Counter done;
  Dispatcher::RunAsync([] { throw std::runtime_error("job broke"); });
  for (int i = 0; i < Dispatcher::maxThreads; ++i) Dispatcher::RunAsync([&] { done.Add(); });
  ASSERT_TRUE(done.WaitFor(Dispatcher::maxThreads));
  Restart();  // shutting down finishes every job
  EXPECT_TRUE(Logged(Level::Error, "Loom job failed: job broke"));
  EXPECT_EQ(Dispatcher::NumThreads(), 0);
}

TEST_F(Loom, ADisabledDispatcherDropsWorkWithAWarning) {
  Dispatcher* current = Dispatcher::Current();
  current->setEnabled(false);
  EXPECT_EQ(Dispatcher::Current(), nullptr);
  Dispatcher::QueueOnMainThread(Record("lost"));
  Dispatcher::OnMainThreadUpdate(Record("lost too"));
  ExpectWarning("Loom has no live dispatcher; a queued action was dropped");
  ExpectWarning("Loom has no live dispatcher; a per-frame action was dropped");
  EXPECT_EQ(CountLogged(Level::Warning, "Loom has no live dispatcher"), 2u);
  EXPECT_EQ(engine::find::AllOfType<Dispatcher>().size(), 1u);  // none made anew
  current->setEnabled(true);
  Frames(2);
  EXPECT_TRUE(seen.empty());
}

TEST_F(Loom, OffTheMainThreadNothingIsCreated) {
  Restart();  // no dispatcher yet
  ExpectError("Loom.Initialize must run on the main thread");
  std::thread worker([] { Dispatcher::QueueOnMainThread([] {}); });
  worker.join();
  EXPECT_EQ(engine::find::ByName("Loom"), nullptr);
  ExpectWarning("Loom has no live dispatcher; a queued action was dropped");
  EXPECT_NE(Dispatcher::Current(), nullptr);  // the main thread still can
}

TEST_F(Loom, AnEmptyActionIsAProgrammingError) {
  EXPECT_THROW(Dispatcher::QueueOnMainThread(Action()), Tovu::ArgumentNull);
  EXPECT_THROW(Dispatcher::OnMainThreadUpdate(Action()), Tovu::ArgumentNull);
  EXPECT_THROW(Dispatcher::RunAsync(Action()), Tovu::ArgumentNull);
}

TEST_F(Loom, WorkersQueueWhileTheMainThreadSteps) {
  constexpr int kThreads = 4, kPerThread = 200;
  std::atomic<int> ran{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        Dispatcher::QueueOnMainThread([&] { ran.fetch_add(1); });
        Dispatcher::QueueOnMainThread([&] { ran.fetch_add(1); }, 0.01f);
      }
    });
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (ran.load() < 2 * kThreads * kPerThread && std::chrono::steady_clock::now() < deadline) Frame(0.02f);
  for (auto& w : workers) w.join();
  Frames(2, 0.02f);
  EXPECT_EQ(ran.load(), 2 * kThreads * kPerThread);
}

}  // namespace
