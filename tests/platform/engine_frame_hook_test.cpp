#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using EngineFrameHook = test::EngineTest;

TEST_F(EngineFrameHook, RunsInItsPhaseUntilRemovedAndAnIdFromAnEarlierRunRemovesNone) {
  int calls = 0;
  const uint64_t old = Engine::AddFrameHook(FramePhase::AfterFrame, [&](float) { ++calls; });
  Frame();
  EXPECT_EQ(calls, 1);
  Restart();
  int fresh = 0;
  const uint64_t id = Engine::AddFrameHook(FramePhase::AfterFrame, [&](float) { ++fresh; });
  EXPECT_NE(id, old);
  Engine::RemoveFrameHook(old);
  Frame();
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(calls, 1) << "the hooks of a run end with it";
  Engine::RemoveFrameHook(id);
  Frame();
  EXPECT_EQ(fresh, 1);
}

}  // namespace
