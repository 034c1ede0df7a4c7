/*
 * Checks how transitions advance, complete, loop and stop. Play only starts a transition; the
 * frame loop adds each frame's time, applies the items that have come due and runs the completion
 * callback, so tests pick frame lengths that fall between the times in the shared package text.
 * Stopping, replaying or disposing decides whether the pending callback still runs.
 */
#include <gtest/gtest.h>

#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "ui_test_fixture.h"

namespace {

using UIToolkitTransition = test::UIToolkitTest;

// The members of "components" for AddTestPackage. The item at 0.2 names no target and so acts on
// the row itself. Changing a duration or an item time breaks the frame sums in the tests below.
constexpr const char* kRow = R"(
  "Row": {"controllers": [{"name": "c1", "pages": 2}],
    "transitions": [
      {"name": "in", "duration": 0.25},
      {"name": "zero", "duration": 0},
      {"name": "steps", "duration": 0.3, "items": [
        {"time": 0, "target": "mark", "visible": false},
        {"time": 0.1, "target": "mark", "xy": [5, 6]},
        {"time": 0.2, "alpha": 0.5},
        {"time": 0.3, "controller": "c1", "page": 1},
        {"time": 0.3, "target": "mark", "visible": true}]}],
    "children": [{"name": "mark", "type": "graph"}]})";

TEST_F(UIToolkitTransition, CompletionRunsFromTheFrameLoopAfterTheDuration) {
  AddTestPackage(kRow);
  auto row = Create("Row");
  auto in = row->GetTransition("in");
  int done = 0;
  in->Play([&] { ++done; });
  EXPECT_TRUE(in->playing());
  EXPECT_EQ(done, 0);  // never inside Play
  // Two frames reach 0.2 s, short of the 0.25 s duration; the third reaches 0.3 s and completes
  // it.
  Frames(2, 0.1f);
  EXPECT_EQ(done, 0);
  Frame(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(in->playing());
  Frames(3, 0.1f);
  EXPECT_EQ(done, 1);

  auto zero = row->GetTransition("zero");
  zero->Play([&] { ++done; });
  // Even a duration of zero waits for the next frame, so a caller can finish its own work after
  // Play before the callback runs.
  EXPECT_EQ(done, 1);
  Frame();
  EXPECT_EQ(done, 2);
}

TEST_F(UIToolkitTransition, ItemsApplyAtTheirTimesAndStopCanComplete) {
  AddTestPackage(kRow);
  auto row = Create("Row");
  auto mark = row->GetChild("mark");
  auto steps = row->GetTransition("steps");
  steps->Play();
  // The running time goes 0.05, 0.15, 0.25: first the item at 0 applies, then the one at 0.1, then
  // the one at 0.2. The page change at 0.3 is still to come.
  Frame(0.05f);
  EXPECT_FALSE(mark->visible());
  EXPECT_FLOAT_EQ(mark->x(), 0);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(mark->x(), 5);
  EXPECT_FLOAT_EQ(row->alpha(), 1);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(row->alpha(), 0.5f);
  EXPECT_EQ(row->GetController("c1")->selectedIndex(), 0);

  struct Case {
    bool setToComplete, processCallback;
    int page, callbacks;
  };
  for (const Case c : {Case{true, false, 1, 0}, Case{true, true, 1, 1}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
    // Back to page 0, so that page 1 after the stop can only come from the items applied by
    // setToComplete.
    row->GetController("c1")->setSelectedIndex(0);
    int callbacks = 0;
    steps->Play([&] { ++callbacks; });
    Frame(0.05f);
    // Stopped at 0.05 s. The two flags are independent: the first applies the remaining items, the
    // second runs the callback, here before Stop returns.
    steps->Stop(c.setToComplete, c.processCallback);
    EXPECT_FALSE(steps->playing());
    EXPECT_EQ(row->GetController("c1")->selectedIndex(), c.page) << c.setToComplete << c.processCallback;
    EXPECT_EQ(callbacks, c.callbacks) << c.setToComplete << c.processCallback;
    // Half a second more is past the full duration, so a callback left pending would show up here.
    Frames(5, 0.1f);
    EXPECT_EQ(callbacks, c.callbacks);
  }
}

TEST_F(UIToolkitTransition, PlayingAgainRestartsAndDropsTheEarlierCallback) {
  AddTestPackage(kRow);
  auto row = Create("Row");
  auto in = row->GetTransition("in");
  std::string log;
  in->Play([&] { log += "first "; });
  Frame(0.2f);
  in->Play([&] { log += "second "; });
  // 0.4 s have passed since the first Play but only 0.2 s since the second, so nothing may
  // complete yet.
  Frame(0.2f);
  EXPECT_EQ(log, "");
  Frame(0.1f);
  EXPECT_EQ(log, "second ");
}

TEST_F(UIToolkitTransition, LoopsUntilStoppedWithAtMostOnePassPerFrame) {
  AddTestPackage(kRow);
  auto row = Create("Row");
  auto in = row->GetTransition("in");
  int done = 0;
  // Minus one loops without end and the count stays at -1. Stop without arguments does not run the
  // callback.
  in->Play(-1, 0, [&] { ++done; });
  Frames(20, 1.0f);
  EXPECT_TRUE(in->playing());
  EXPECT_EQ(in->remainingTimes(), -1);
  in->Stop();
  EXPECT_EQ(done, 0);

  in->Play(3, 0.5f, [&] { ++done; });
  Frame(0.4f);
  Frame(0.2f);  // the delay is over, the first pass has begun
  EXPECT_EQ(in->remainingTimes(), 3);
  // The time left over from the delay counts: 0.6 - 0.5 = 0.1 s, and 0.2 s more passes 0.25 s and
  // ends the first pass. Each 0.26 s frame below ends one more, and the callback runs once, after
  // the third.
  Frame(0.2f);
  EXPECT_EQ(in->remainingTimes(), 2);
  Frame(0.26f);
  EXPECT_EQ(done, 0);
  Frame(0.26f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(in->playing());
}

TEST_F(UIToolkitTransition, NoCallbackRunsAfterTheComponentIsDisposed) {
  AddTestPackage(kRow);
  auto row = Create("Row");
  int done = 0;
  row->GetTransition("in")->Play([&] { ++done; });
  row->GetTransition("steps")->Play([&] { ++done; });
  row->Dispose();
  // A disposed component still hands out its transitions, but they are stopped and cannot be
  // started again.
  EXPECT_FALSE(row->GetTransition("in")->playing());
  Frames(5, 0.1f);
  EXPECT_EQ(done, 0);
  row->GetTransition("in")->Play([&] { ++done; });  // a no-op now
  EXPECT_FALSE(row->GetTransition("in")->playing());
  Frames(5, 0.1f);
  EXPECT_EQ(done, 0);

  // Freed without Dispose: the play simply ends.
  auto other = Create("Row");
  other->GetTransition("in")->Play([&] { ++done; });
  // The callback captures only the counter, so this frees the row while its transition is still
  // playing.
  other.reset();
  Frames(5, 0.1f);
  EXPECT_EQ(done, 0);
}

TEST_F(UIToolkitTransition, ACallbackMayDisposeItsComponentOrPlayTheNextTransition) {
  AddTestPackage(kRow);
  auto a = Create("Row");
  auto b = Create("Row");
  std::string log;
  // "2" then "3", as a task row does: the second starts in the first's callback and is
  // first advanced on the next frame.
  a->GetTransition("zero")->Play([&] {
    log += "2 ";
    // The 0.3 s frame would be long enough to finish this transition too; "3 " is missing from the
    // first check because a play started in a callback waits for the next frame.
    a->GetTransition("in")->Play([&] { log += "3 "; });
  });
  b->GetTransition("zero")->Play([&] {
    log += "b ";
    b->Dispose();
    // Drops the test's pointer to the row while its own transition is calling back, so the frame
    // loop has to survive losing the component at this point.
    b.reset();
  });
  Frame(0.3f);
  EXPECT_EQ(log, "2 b ");
  Frame(0.3f);
  EXPECT_EQ(log, "2 b 3 ");
}

TEST_F(UIToolkitTransition, AnErrorInACallbackIsLoggedAndOtherTransitionsGoOn) {
  AddTestPackage(kRow);
  auto a = Create("Row");
  auto b = Create("Row");
  int done = 0;
  // The exception must not leave the frame loop: it is logged with the transition's name, and the
  // other row still completes in the same frame.
  a->GetTransition("zero")->Play([] { throw std::runtime_error("boom"); });
  b->GetTransition("zero")->Play([&] { ++done; });
  ExpectError("transition 'zero' failed: boom");
  Frame();
  EXPECT_EQ(done, 1);
}

TEST_F(UIToolkitTransition, AutoPlayStartsWhenBuilt) {
  AddTestPackage(R"("Arrow": {"transitions": [{"name": "bounce", "duration": 0.5, "autoPlay": true, "autoPlayTimes": -1}]})");
  auto arrow = Create("Arrow");
  // Create alone has started it, with no call to Play. The ten frames that follow each last a full
  // duration, and it goes on because its play count is -1.
  EXPECT_TRUE(arrow->GetTransition("bounce")->playing());
  Frames(10, 0.5f);
  EXPECT_TRUE(arrow->GetTransition("bounce")->playing());
}

}  // namespace
