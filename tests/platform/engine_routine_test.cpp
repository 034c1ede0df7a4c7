/*
 * Follows routines frame by frame, from their first step inside StartRoutine to their end, stop or
 * failure. Each routine writes its progress to a trail shared with the test, and guard objects in
 * its frame write there when they are destroyed, so the trail shows both the order of steps and
 * the moment a routine is released. Frame advances the clock by a chosen step, which makes the
 * frame of each resume predictable. The static checks at the end fix which predicates WaitUntil
 * accepts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class Host : public Component {
  ENGINE_COMPONENT(Host)
};

// Records where a routine is, so tests can follow it frame by frame.
struct Trail {
  std::vector<std::string> steps;
};

// The trail is taken by value because a coroutine copies its parameters into its own frame. A
// reference could outlive what it refers to once the routine is suspended.
Routine Waiter(std::shared_ptr<Trail> t, float seconds) {
  t->steps.push_back("start");
  co_await WaitSeconds{seconds};
  // The frame number is part of the text, so a test checks when the wait ended and not just that
  // it did.
  t->steps.push_back("after wait @" + std::to_string(time::FrameCount()));
}

Routine Inner(std::shared_ptr<Trail> t) {
  t->steps.push_back("inner start");
  co_await NextFrame{};
  t->steps.push_back("inner end");
}

Routine Outer(std::shared_ptr<Trail> t) {
  t->steps.push_back("outer start");
  // Awaiting a routine runs its first step right away, and the frame in which it ends also carries
  // on with the code after this line.
  co_await Inner(t);
  t->steps.push_back("outer end");
}

Routine Failing() {
  // Waits a frame first, so the error comes out of a later resume and not out of StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("broken step");
}

Routine CatchesInner(std::shared_ptr<Trail> t) {
  try {
    co_await Failing();
  } catch (const std::exception& e) {
    t->steps.push_back(std::string("caught ") + e.what());
  }
}

// Lives in a routine's frame. Its destructor runs when the routine ends or when its suspended
// frame is destroyed, so "released" marks that moment.
struct Guard {
  std::shared_ptr<Trail> t;
  ~Guard() { t->steps.push_back("released"); }
};

Routine Holding(std::shared_ptr<Trail> t) {
  Guard g{t};
  // Has no end of its own: only a stop or the loss of its host gets the guard destroyed.
  for (;;) co_await NextFrame{};
}

class EngineRoutine : public test::EngineTest {
 protected:
  // Belongs to the current run. A test that calls Restart has to create a new host before it
  // starts routines again.
  Host* host = nullptr;
  std::shared_ptr<Trail> trail = std::make_shared<Trail>();
  void SetUp() override {
    EngineTest::SetUp();
    host = Entity::Create("host")->AddComponent<Host>();
  }
};

// The wait is due at clock 0.5. Frame 0 brings the clock to 0.25, too early, and frame 1 to
// exactly 0.5, which is enough. Both steps are exact in binary, so no rounding blurs the
// comparison.
TEST_F(EngineRoutine, FirstStepRunsInsideStartAndWaitsEndOnTheFrameTheClockReachesTheDueTime) {
  host->StartRoutine(Waiter(trail, 0.5f));
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"start"}));
  Frame(0.25f);  // frame 0, clock 0.25
  EXPECT_EQ(trail->steps.size(), 1u);
  Frame(0.25f);  // frame 1, clock 0.5
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"start", "after wait @1"}));
}

TEST_F(EngineRoutine, AZeroWaitStillResumesOneFrameLater) {
  Frame();
  Routine r = Waiter(trail, 0.0f);
  // Started from inside a frame (a frame hook), the wait ends no earlier than the next frame.
  auto h = Engine::AddFrameHook(FramePhase::AfterFrame, [&](float) {
    // Starting moves the routine out of r. The check keeps a further call of the hook from
    // starting an empty one.
    if (r.valid()) host->StartRoutine(std::move(r));
  });
  Frame();
  Engine::RemoveFrameHook(h);
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"start"}));
  Frame();
  EXPECT_EQ(trail->steps.size(), 2u);
}

TEST_F(EngineRoutine, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  host->StartRoutine(Outer(trail));
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"outer start", "inner start"}));
  // One frame is enough for both: the inner end and the outer end are logged within the same
  // frame.
  Frame();
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(EngineRoutine, ErrorsOfANestedRoutineReachTheAwaiter) {
  host->StartRoutine(CatchesInner(trail));
  Frame();
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"caught broken step"}));
}

TEST_F(EngineRoutine, AnUncaughtErrorEndsOnlyThatRoutineWithAnErrorLine) {
  ExpectError("broken step");
  // The name given here is the one in the log line, next to the type name of the host component.
  auto failing = host->StartRoutine(Failing(), "Failing");
  auto other = host->StartRoutine(Holding(trail));
  Frame();
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_TRUE(other.IsRunning());
  EXPECT_TRUE(Logged(log::Level::Error, "routine 'Failing' of Host failed: broken step"));
}

TEST_F(EngineRoutine, RoutinesDieWithTheirHostAndReleaseWhatTheyHold) {
  auto h = host->StartRoutine(Holding(trail));
  Frame();
  EXPECT_TRUE(h.IsRunning());
  Destroy(&host->entity());
  // The handle reports the end as soon as the destroy is asked, while the release is checked only
  // after the next frame.
  EXPECT_FALSE(h.IsRunning()) << "a destroyed host's routines no longer resume";
  Frame();
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"released"}));
}

TEST_F(EngineRoutine, StopByHandleAndByName) {
  auto a = host->StartRoutine(Holding(trail), "a");
  auto b = host->StartRoutine(Holding(trail), "b");
  a.Stop();
  EXPECT_EQ(trail->steps.size(), 1u) << "stopping releases at once";
  host->StopRoutine("b");
  EXPECT_FALSE(b.IsRunning());
  EXPECT_EQ(trail->steps.size(), 2u);
}

// Writes its own name when destroyed, so the trail shows the order in which several routines let
// go.
struct NamedGuard {
  std::shared_ptr<Trail> t;
  std::string name;
  ~NamedGuard() { t->steps.push_back(name); }
};

Routine HoldingAs(std::shared_ptr<Trail> t, std::string name) {
  NamedGuard g{t, std::move(name)};
  for (;;) co_await NextFrame{};
}

// The co_return alone makes this a coroutine. It has no wait, so it is over before StartRoutine
// returns.
Routine EndsAtOnce() { co_return; }

TEST_F(EngineRoutine, StoppingAHostsRoutinesLeavesEveryOtherHostsAndGoesInStartOrder) {
  Host* other = Entity::Create("other")->AddComponent<Host>();
  host->StartRoutine(EndsAtOnce(), "x");  // ended: no longer the host's
  host->StartRoutine(HoldingAs(trail, "host x1"), "x");
  auto otherX = other->StartRoutine(HoldingAs(trail, "other x"), "x");
  host->StartRoutine(HoldingAs(trail, "host y"), "y");
  host->StartRoutine(HoldingAs(trail, "host x2"), "x");
  Frame();

  // The name matches two live routines of this host, with "y" started between them. Both go, in
  // start order, while "y" and the other host's "x" keep running.
  host->StopRoutine("x");
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"host x1", "host x2"}));
  EXPECT_TRUE(otherX.IsRunning());

  host->StartRoutine(HoldingAs(trail, "host z"), "z");
  // The two routines left on this host, "y" and the later "z", are released in start order as
  // well.
  Destroy(&host->entity());
  Frame();
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"host x1", "host x2", "host y", "host z"}));
  EXPECT_TRUE(otherX.IsRunning());
  other->StopAllRoutines();
  EXPECT_EQ(trail->steps.back(), "other x");
}

Routine StopsItself(Host* host, std::shared_ptr<Trail> t) {
  Guard g{t};
  co_await NextFrame{};
  // The call comes from inside the routine being stopped, whose frame is still executing. The
  // current step therefore runs on to its next co_await, and only then is the frame released, so
  // "never" is not reached.
  host->StopAllRoutines();
  t->steps.push_back("still running this step");
  co_await NextFrame{};
  t->steps.push_back("never");
}

TEST_F(EngineRoutine, ARoutineMayStopItself) {
  auto h = host->StartRoutine(StopsItself(host, trail));
  Frame();
  Frame();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"still running this step", "released"}));
}

Routine WaitsForOther(RoutineHandle other, std::shared_ptr<Trail> t) {
  co_await WaitFor{other};
  t->steps.push_back("other ended @" + std::to_string(time::FrameCount()));
}

TEST_F(EngineRoutine, WaitForAnotherRoutineAndWaitUntil) {
  // With frames of 0.02 the clock reads 0.02, 0.04 and 0.06, so a wait of 0.05 ends on frame 2.
  // The routine waiting for it goes on in that same frame.
  auto first = host->StartRoutine(Waiter(trail, 0.05f));
  host->StartRoutine(WaitsForOther(first, trail));
  bool flag = false;
  // The lambda captures nothing and gets everything as parameters. The lambda object is a
  // temporary that is gone after this statement, so captures would dangle at the first resume,
  // while parameters live in the coroutine's frame.
  host->StartRoutine([](bool* f, std::shared_ptr<Trail> t) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    t->steps.push_back("flag");
  }(&flag, trail));
  Frames(4, 0.02f);
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"start", "after wait @2", "other ended @2"}));
  flag = true;
  Frame();
  EXPECT_EQ(trail->steps.back(), "flag");
}

TEST_F(EngineRoutine, AHandleFromAnEarlierRunNeverReachesARoutineOfThisRun) {
  RoutineHandle old = host->StartRoutine(Holding(trail));
  Restart();
  // The first host went with the earlier run, so the pointer has to be replaced before it is used.
  host = Entity::Create("host")->AddComponent<Host>();
  RoutineHandle fresh = host->StartRoutine(Holding(trail));
  auto waiter = host->StartRoutine(WaitsForOther(old, trail));
  EXPECT_FALSE(old.IsRunning());
  // Neither way of stopping through the old handle may hit the new routine, although it was
  // started in just the same way.
  old.Stop();
  host->StopRoutine(old);
  EXPECT_TRUE(fresh.IsRunning());
  Frame();
  EXPECT_FALSE(waiter.IsRunning()) << "waiting for an ended routine of an earlier run ends at once";
}

TEST_F(EngineRoutine, WaitUntilWithANamedLambdaHoldingASharedPtr) {
  auto flag = std::make_shared<bool>(false);
  host->StartRoutine([](std::shared_ptr<bool> f, std::shared_ptr<Trail> t) -> Routine {
    auto ready = [f] { return *f; };
    co_await WaitUntil{ready};
    std::function<bool()> again = [f] { return !*f; };
    co_await WaitUntil{again};
    t->steps.push_back("both");
  }(flag, trail));
  Frames(2);
  *flag = true;
  Frame();
  *flag = false;
  Frame();
  EXPECT_EQ(trail->steps, (std::vector<std::string>{"both"}));
  // The parameter and the copies inside both predicates are gone with the routine's frame, which
  // leaves the test's own pointer. A leaked copy would keep the count above 1.
  EXPECT_EQ(flag.use_count(), 1) << "the routine let go of its captures";
}

// A lambda written inside the co_await that captures something with a destructor is
// destroyed twice by g++ 12, so WaitUntil refuses it; a named one, or plain captures, pass.
auto kHolding = [p = std::make_shared<int>(1)] { return *p > 0; };
auto kPlain = [] { return true; };
// A bare type stands for a temporary in this trait, and one with & for a named object. The same
// lambda is therefore refused here and accepted in the next two lines.
static_assert(!std::is_constructible_v<WaitUntil, decltype(kHolding)>);
static_assert(std::is_constructible_v<WaitUntil, decltype(kHolding)&>);
static_assert(std::is_constructible_v<WaitUntil, const decltype(kHolding)&>);
// Accepted even as a temporary, since it captures nothing that needs destroying.
static_assert(std::is_constructible_v<WaitUntil, decltype(kPlain)>);
static_assert(std::is_constructible_v<WaitUntil, std::function<bool()>&>);

}  // namespace
