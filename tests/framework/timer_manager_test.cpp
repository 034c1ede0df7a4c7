#include "framework/timer_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using Pondra::Timer;

enum class MsgId { LOGIN_REQ = 1001, SPACE_REQ = 1003 };

class TimerManager : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mgr = Pondra::TimerManager::CreateInstance("test");
  }
  // An action that records `tag` with the pass (1-based frame) it ran in.
  Timer::Action Record(std::string tag) {
    return
        [this, tag] { seen.push_back(tag + "@" + std::to_string(engine::time::FrameCount() + 1)); };
  }
  std::shared_ptr<Timer> Add(int key, float timeout, std::string tag, float delay = 0.0f) {
    auto t = std::make_shared<Timer>(timeout, Record(tag + ".timeout"), Record(tag + ".start"),
                                     Record(tag + ".end"), delay);
    mgr->AddTimer(key, t);
    return t;
  }
  Pondra::TimerManager* mgr = nullptr;
  std::vector<std::string> seen;
};

TEST_F(TimerManager, TimesOutAfterDelayPlusTimeoutWithItsWindowAroundIt) {
  // No delay: the window opens in the first pass and the time-out comes after 2 s.
  mgr->AddTimer(1, std::make_shared<Timer>(2.0f, Record("a.timeout")));
  Add(2, 2.0f, "b", 1.0f);
  Frames(5, 0.5f);
  EXPECT_EQ(mgr->TimerCount(), 1u);
  Frame(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"b.start@2", "a.timeout@4", "b.end@6", "b.timeout@6"}));
  EXPECT_EQ(mgr->TimerCount(), 0u);
  Frames(3, 0.5f);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TimerManager, AFrameThatJumpsPastTheWindowStillClosesItAndTimesOut) {
  Add(1, 2.0f, "a", 1.0f);
  Frame(5.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"a.end@1", "a.timeout@1"}));
}

TEST_F(TimerManager, ReplacingOrRemovingClosesAnOpenWindowOnly) {
  Add(1, 2.0f, "old", 0.0f);
  Frame(0.5f);                // window open
  Add(1, 2.0f, "new", 0.0f);  // between frames: labelled with the next one
  EXPECT_EQ(seen, (std::vector<std::string>{"old.start@1", "old.end@2"}));
  Frames(4, 0.5f);  // the new timer counts from 0
  EXPECT_EQ(seen, (std::vector<std::string>{"old.start@1", "old.end@2", "new.start@2", "new.end@5",
                                            "new.timeout@5"}));

  seen.clear();
  Add(2, 2.0f, "early", 1.0f);
  Frame(0.5f);
  mgr->RemoveTimer(2);  // before its window: nothing runs
  Add(3, 2.0f, "open", 0.0f);
  Frame(0.5f);
  mgr->RemoveTimer(3);
  mgr->RemoveTimer(99);
  EXPECT_EQ(seen, (std::vector<std::string>{"open.start@7", "open.end@8"}));
  EXPECT_EQ(mgr->TimerCount(), 0u);
}

TEST_F(TimerManager, ATimerWithoutTimeoutActionIsDroppedAfterItsWindowClosesOnce) {
  mgr->AddTimer(1, std::make_shared<Timer>(1.0f, nullptr, Record("start"), Record("end")));
  Frames(6, 0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"start@1", "end@2"}));
  EXPECT_EQ(mgr->TimerCount(), 0u);
}

TEST_F(TimerManager, ActionsMayAddAndRemoveTimersDuringThePass) {
  int rearmed = 0;
  // Timer 1 re-arms its own key from its time-out action; it also adds 3 and drops 2.
  std::function<void()> rearm = [&] {
    seen.push_back("1.timeout@" + std::to_string(engine::time::FrameCount() + 1));
    if (++rearmed < 2) mgr->AddTimer(1, std::make_shared<Timer>(1.0f, rearm));
    mgr->RemoveTimer(2);
    mgr->AddTimer(3, std::make_shared<Timer>(0.5f, Record("3.timeout")));
  };
  mgr->AddTimer(1, std::make_shared<Timer>(1.0f, rearm));
  Add(2, 1.0f, "2");
  Frames(2, 0.5f);
  // Timer 2 never ran its time-out; timer 3 started counting in the next pass.
  EXPECT_EQ(seen, (std::vector<std::string>{"2.start@1", "1.timeout@2", "2.end@2"}));
  EXPECT_EQ(mgr->TimerCount(), 2u);
  Frames(2, 0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"2.start@1", "1.timeout@2", "2.end@2", "3.timeout@3",
                                            "1.timeout@4"}));
  EXPECT_EQ(mgr->TimerCount(), 1u);  // the last re-armed 3
}

TEST_F(TimerManager, AThrowingActionIsLoggedAndTheOtherTimersGoOn) {
  mgr->AddTimer(1, std::make_shared<Timer>(0.5f, [] { throw std::runtime_error("no answer"); }));
  mgr->AddTimer(2, std::make_shared<Timer>(0.5f, Record("2.timeout")));
  Frame(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"2.timeout@1"}));
  EXPECT_EQ(mgr->TimerCount(), 0u);
  EXPECT_TRUE(Logged(engine::log::Level::Error, "timer 1 failed: no answer"));
  ExpectError("timer 1 failed: no answer");
}

class NetworkTimerManager : public test::EngineTest {};

TEST_F(NetworkTimerManager, TheSceneFrontEndKeysTimersByMessageOnItsOwnPersistentManager) {
  Pondra::NetworkTimerManager& front = Pondra::SceneTimerManager::Instance();
  EXPECT_EQ(&front, &Pondra::SceneTimerManager::Instance());
  bool timedOut = false;
  front.AddTimer(MsgId::LOGIN_REQ, 1.0f, [&] { timedOut = true; });
  front.AddTimer(
      MsgId::SPACE_REQ, 1.0f, [] {}, 0.5f);
  front.AddTimer(MsgId::SPACE_REQ, 9.0f, 0.0f);  // this form does nothing

  engine::Entity* obj = engine::find::ByName("TimerManager:scene");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->scene(), engine::scenes::kPersistentScene);
  Pondra::TimerManager* mgr = front.s_timerManager();
  EXPECT_EQ(&mgr->entity(), obj);
  ASSERT_NE(mgr->GetTimer(1001), nullptr);
  EXPECT_FALSE(mgr->GetTimer(1001)->timerBlockStartAction);  // no window without a delay
  std::shared_ptr<Timer> windowed = mgr->GetTimer(1003);
  ASSERT_NE(windowed, nullptr);
  EXPECT_TRUE(windowed->timerBlockStartAction && windowed->timerBlockEndAction);
  EXPECT_FLOAT_EQ(windowed->startTimerBlockDelay, 0.5f);
  EXPECT_FLOAT_EQ(windowed->timeout, 1.0f);

  front.RemoveTimer(MsgId::SPACE_REQ);
  Frames(2, 0.5f);
  EXPECT_TRUE(timedOut);
  EXPECT_EQ(mgr->TimerCount(), 0u);

  // A destroyed manager is made again on the next use.
  engine::DestroyNow(obj);
  Pondra::TimerManager* again = front.s_timerManager();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->entity().name(), "TimerManager:scene");
}

}  // namespace
