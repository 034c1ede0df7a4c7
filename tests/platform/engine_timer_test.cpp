#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/timer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using EngineTimer = test::EngineTest;

TEST_F(EngineTimer, ADueTimeOfZeroFiresNextFrameNeverInsideTheStartCall) {
  int ticks = 0;
  auto t = timers::Every(1.0f, [&] { ++ticks; }, 0.0f);
  EXPECT_EQ(ticks, 0);
  Frame();
  EXPECT_EQ(ticks, 1);
  auto disposedAtOnce = timers::Once(0.0f, [&] { ticks += 100; });
  disposedAtOnce.Dispose();
  Frame();
  EXPECT_EQ(ticks, 1);
  t.Dispose();
}

TEST_F(EngineTimer, OneShotFiresOnceAfterItsDelay) {
  int ticks = 0;
  timers::Once(0.5f, [&] { ++ticks; });
  Frames(2, 0.2f);
  EXPECT_EQ(ticks, 0);
  Frame(0.2f);
  EXPECT_EQ(ticks, 1);
  Frames(5, 0.2f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timers::ActiveCount(), 0u);
}

TEST_F(EngineTimer, PeriodicFiresAtMostOncePerFrameAndAZeroPeriodNeverSpins) {
  int fast = 0, zero = 0;
  timers::Every(0.001f, [&] { ++fast; });
  timers::Every(0.0f, [&] { ++zero; });
  Frames(3, 0.1f);
  EXPECT_EQ(fast, 3);
  EXPECT_EQ(zero, 3);
}

TEST_F(EngineTimer, PeriodicKeepsItsRhythm) {
  int ticks = 0;
  timers::Every(1.0f, [&] { ++ticks; });
  RunFor(10.0f, 0.1f);
  EXPECT_EQ(ticks, 10);
}

TEST_F(EngineTimer, ATimerMayDisposeItselfAndNextFrameRunsOnce) {
  int ticks = 0;
  TimerHandle self;
  self = timers::Every(0.1f, [&] {
    ++ticks;
    self.Dispose();
  });
  int next = 0;
  timers::NextFrame([&] { ++next; });
  Frames(5, 0.1f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(next, 1);
}

TEST_F(EngineTimer, AnErrorInATimerIsLoggedAndOtherTimersStillRun) {
  ExpectError("timer of Timers failed");
  int ran = 0;
  timers::NextFrame([] { throw std::runtime_error("x"); });
  timers::NextFrame([&] { ++ran; });
  Frame();
  EXPECT_EQ(ran, 1);
}

TEST_F(EngineTimer, AHandleDisposedByAResetHookIsHarmless) {
  // Static state reset at shutdown may end its timers after the engine dropped them.
  TimerHandle h = timers::Every(1.0f, [] {});
  Engine::AddResetHook([h]() mutable {
    h.Dispose();
    EXPECT_FALSE(h.IsActive());
  });
  Restart();
}

TEST_F(EngineTimer, AHandleFromAnEarlierRunNeverReachesATimerOfThisRun) {
  TimerHandle old = timers::Every(1.0f, [] {});
  Restart();
  int ran = 0;
  TimerHandle fresh = timers::Every(0.01f, [&] { ++ran; });
  EXPECT_FALSE(old.IsActive());
  old.Dispose();
  EXPECT_TRUE(fresh.IsActive());
  Frame(0.02f);
  EXPECT_EQ(ran, 1);
}

}  // namespace
