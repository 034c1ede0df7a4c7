#include "framework/updater.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/exceptions.h"
#include "framework/mono_event_proxy.h"
#include "framework/singleton.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::log::Level;
using Tovu::IUpdater;
using Tovu::Obj;
using Updater = Tovu::BaseUpdater;

class BaseUpdater : public test::EngineTest {
 protected:
  // Frames (engine frame numbers) at which the handler ran, over `frames` calls, one per
  // frame of `dt`.
  std::vector<int> RunFrames(Updater& u, int frames, float dt = 1.0f / 60.0f) {
    std::vector<int> ran;
    u.HandlerOnEventUpdate([&ran](IUpdater* sender, const Obj&) {
      ran.push_back(sender->LastUpdate_FrameCount());
      return true;
    });
    for (int i = 0; i < frames; ++i) {
      EXPECT_TRUE(u.UpdaterUpdate());
      Frame(dt);
    }
    return ran;
  }
};

TEST_F(BaseUpdater, FrameIntervalRunsAtTheFirstCallThenEveryNthFrame) {
  Frames(10);
  Updater u;
  u.UpdateInterval_FrameCount(3);
  EXPECT_EQ(RunFrames(u, 10), (std::vector<int>{10, 13, 16, 19}));

  // Due at its first call even in the first frames of the run, for either interval.
  Restart();
  Updater early;
  early.UpdateInterval_FrameCount(3);
  EXPECT_EQ(RunFrames(early, 4), (std::vector<int>{0, 3}));
  Updater slow;  // first called 0.07 s into the run
  slow.UpdateInterval_MilliSecond(5000);
  EXPECT_EQ(RunFrames(slow, 3), (std::vector<int>{4}));
}

TEST_F(BaseUpdater, MillisecondIntervalRunsOnceEnoughGameClockPassed) {
  Updater u;
  u.UpdateInterval_MilliSecond(500);
  EXPECT_EQ(u.UpdateInterval_FrameCount(), Updater::InvalidValue);  // switched off
  // Frames of 0.25 s: due every second frame.
  EXPECT_EQ(RunFrames(u, 7, 0.25f), (std::vector<int>{0, 2, 4, 6}));
  EXPECT_FLOAT_EQ(u.LastUpdate_Time(), 1.5f);
}

TEST_F(BaseUpdater, RefusedIntervalsLogTheirErrorAndCorrectTheValue) {
  Updater u;
  u.UpdateInterval_FrameCount(0);
  EXPECT_TRUE(Logged(Level::Error, "UpdateIntervalFrameCount should > 0, set : 0"));
  EXPECT_EQ(u.UpdateInterval_FrameCount(), 1);

  // With the default mutual switching, a refused millisecond interval leaves both off.
  u.UpdateInterval_MilliSecond(-5);
  EXPECT_TRUE(Logged(Level::Error, "UpdateInterval_MilliSecond should > 0, set : -5"));
  EXPECT_EQ(u.UpdateInterval_MilliSecond(), Updater::InvalidValue);
  EXPECT_EQ(u.UpdateInterval_FrameCount(), Updater::InvalidValue);
  EXPECT_TRUE(RunFrames(u, 5).empty());
  ExpectError("UpdateIntervalFrameCount should > 0");
  ExpectError("UpdateInterval_MilliSecond should > 0");
}

TEST_F(BaseUpdater, WithoutMutualSwitchingEitherDueIntervalRunsIt) {
  struct Case {
    int frameInterval, milliseconds;
    std::vector<int> frames;
  };
  // Frames of 0.125 s: 250 ms is two frames.
  for (const Case& c : {Case{1000, 250, {0, 2, 4, 6}}, Case{3, 100000, {0, 3, 6}}}) {
    Restart();
    Updater u;
    u.IsTimeAndFrameMutex(false);
    u.UpdateInterval_FrameCount(c.frameInterval);
    u.UpdateInterval_MilliSecond(c.milliseconds);
    EXPECT_EQ(RunFrames(u, 7, 0.125f), c.frames)
        << c.frameInterval << " frames, " << c.milliseconds << " ms";
  }
}

TEST_F(BaseUpdater, TheHandlerGetsItsSenderAndParameterAndRunningAlwaysIgnoresIntervals) {
  Updater plain;
  EXPECT_TRUE(plain.UpdaterUpdate());  // no handler: keeps
  EXPECT_GT(plain.UidUpdater(), 0);

  IUpdater* seenSender = nullptr;
  Obj seenParam;
  int calls = 0;
  Updater u(
      [&](IUpdater* sender, const Obj& param) {
        seenSender = sender;
        seenParam = param;
        ++calls;
        return false;
      },
      Obj(7));
  EXPECT_EQ(u.UidUpdater(), plain.UidUpdater() + 1);
  EXPECT_FALSE(u.UpdaterUpdate());
  EXPECT_EQ(seenSender, &u);
  EXPECT_EQ(seenParam, Obj(7));
  EXPECT_TRUE(u.UpdaterUpdate());  // same frame: not due, keeps
  EXPECT_FALSE(u.InnerUpdaterUpdate_AllPeriod());
  EXPECT_EQ(calls, 2);
}

class UpdaterManager : public test::EngineTest {
 protected:
  Tovu::UpdaterManager mgr;
  std::vector<std::string> seen;
  Tovu::DlgtHandleUpdateEvent Record(std::string tag, bool keep = true) {
    return [this, tag, keep](IUpdater*, const Obj&) {
      seen.push_back(tag);
      return keep;
    };
  }
  void Pass() {
    mgr.UpdaterUpdate();
    Frame();
  }
};

TEST_F(UpdaterManager, APassRunsUpdatersInAddOrderBetweenItsHooksAndDropsThoseThatLeave) {
  mgr.OnBeforeUpdate.Add([this] { seen.push_back("before"); });
  mgr.OnAfterUpdate.Add([this] { seen.push_back("after"); });
  auto a = mgr.AddUpdater(Record("a"));
  auto b = mgr.AddUpdater(Record("b", false));
  auto c = mgr.AddUpdater(Record("c"), Obj(), 2);
  EXPECT_EQ(c->UpdateInterval_FrameCount(), 2);
  EXPECT_EQ(a->UpdateInterval_FrameCount(), 1);  // the default
  EXPECT_EQ(mgr.GetUpdater(b->UidUpdater()), b);

  Pass();
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "a", "b", "c", "after"}));
  EXPECT_EQ(mgr.GetUpdater(b->UidUpdater()), nullptr);
  seen.clear();
  Pass();
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "a", "after"}));

  mgr.RemoveUpdater(a.get());
  mgr.RemoveUpdater(c->UidUpdater());
  mgr.RemoveUpdater(12345);  // unknown: nothing
  EXPECT_EQ(mgr.UpdaterCount(), 0u);
}

TEST_F(UpdaterManager, MillisecondUpdatersAndNestedManagers) {
  auto timed = mgr.AddUpdater(500, Record("timed"));
  EXPECT_EQ(timed->UpdateInterval_MilliSecond(), 500);
  EXPECT_EQ(timed->UpdateInterval_FrameCount(), Tovu::BaseUpdater::InvalidValue);
  auto inner = std::make_shared<Tovu::UpdaterManager>();
  inner->AddUpdater(Record("inner"));
  EXPECT_NE(inner->UidManager(), mgr.UidManager());
  mgr.AddUpdater(std::shared_ptr<IUpdater>(inner));
  for (int i = 0; i < 3; ++i) {
    mgr.UpdaterUpdate();
    Frame(0.25f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"timed", "inner", "inner", "timed", "inner"}));
}

TEST_F(UpdaterManager, HandlersMayAddAndRemoveUpdatersDuringAPass) {
  std::shared_ptr<Tovu::BaseUpdater> later, added;
  mgr.AddUpdater([&](IUpdater* self, const Obj&) {
    seen.push_back("first");
    if (!added) added = mgr.AddUpdater(Record("added"));
    mgr.RemoveUpdater(later.get());
    mgr.RemoveUpdater(self);  // leaving by removal works too
    return true;
  });
  later = mgr.AddUpdater(Record("later"));
  Pass();
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  Pass();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
  EXPECT_EQ(mgr.UpdaterCount(), 1u);
}

TEST_F(UpdaterManager, AnErrorEndsThePassAndReachesItsCaller) {
  bool fail = true;
  auto leaving = mgr.AddUpdater(Record("leaving", false));
  mgr.AddUpdater([&](IUpdater*, const Obj&) -> bool {
    if (fail) throw std::runtime_error("boom");
    return true;
  });
  mgr.AddUpdater(Record("after"));
  mgr.OnAfterUpdate.Add([this] { seen.push_back("hook"); });
  EXPECT_THROW(mgr.UpdaterUpdate(), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"leaving"}));
  EXPECT_EQ(mgr.GetUpdater(leaving->UidUpdater()), leaving);  // not removed by that pass

  fail = false;
  Frame();
  Pass();
  EXPECT_EQ(mgr.GetUpdater(leaving->UidUpdater()), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"leaving", "leaving", "after", "hook"}));
}

TEST_F(UpdaterManager, AbsentAndDuplicateUpdatersAreProgrammingErrors) {
  auto u = mgr.AddUpdater(Record("u"));
  EXPECT_THROW(mgr.AddUpdater(std::shared_ptr<IUpdater>(u)), Tovu::DuplicateKey);
  EXPECT_THROW(mgr.AddUpdater(std::shared_ptr<IUpdater>()), Tovu::ArgumentNull);
  EXPECT_EQ(mgr.UpdaterCount(), 1u);
}

class MonoEventProxy : public test::EngineTest {};

TEST_F(MonoEventProxy, DrivesItsThreeManagersAndHooksInFrameOrder) {
  Tovu::MonoEventProxy* proxy = Tovu::MonoEventProxy::Instance();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->entity().name(), Tovu::kManagerRootName);
  EXPECT_EQ(&Tovu::CoroutineProxy::Instance()->entity(), &proxy->entity());
  EXPECT_EQ(&Tovu::CrtProxy::Instance()->entity(), &proxy->entity());

  std::vector<std::string> seen;
  auto rec = [&](const char* tag) {
    return [&seen, tag](IUpdater*, const Obj&) {
      seen.push_back(tag);
      return true;
    };
  };
  proxy->StepUpdaterMgr->AddUpdater(rec("step"));
  proxy->UpdaterMgr->AddUpdater(rec("frame"));
  proxy->LateFrameUpdaterMgr->AddUpdater(rec("late"));
  proxy->ActionStep = [&] { seen.push_back("ActionStep"); };
  proxy->ActionFrame = [&] { seen.push_back("ActionFrame"); };
  proxy->ActionLateFrame = [&] { seen.push_back("ActionLateFrame"); };
  proxy->ActionQuit = [&] { seen.push_back("ActionQuit"); };

  // Two physics steps in this frame: the step updaters run on the first one only.
  Frame(0.05f);
  EXPECT_EQ(seen, (std::vector<std::string>{"step", "ActionStep", "ActionStep", "frame",
                                            "ActionFrame", "late", "ActionLateFrame"}));
  EXPECT_EQ(Tovu::MonoEventProxy::FrameCount(), 1);
  seen.clear();
  engine::app::Quit();
  EXPECT_EQ(seen, (std::vector<std::string>{"ActionQuit"}));
}

}  // namespace
