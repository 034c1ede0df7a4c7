#include "services/coroutine_utils.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using Host = Tovu::CoroutineUtils;

engine::Routine CountFrames(int& steps) {
  for (;;) {
    ++steps;
    co_await engine::NextFrame{};
  }
}

class CoroutineUtils : public test::EngineTest {};

TEST_F(CoroutineUtils, TheFirstStepRunsInsideTheLaunchOnAPersistentHost) {
  int steps = 0;
  const auto handle = Host::LaunchCoroutine(CountFrames(steps));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(handle.IsRunning());
  Host* host = Host::Instance();
  EXPECT_EQ(host->entity().name(), "CoroutineUtils");
  ASSERT_NE(host->transform().parent(), nullptr);
  EXPECT_EQ(host->transform().parent()->entity().name(), "ManagerRoot");

  ASSERT_TRUE(engine::scenes::LoadNowFromData("Next", engine::Json::parse(R"({"objects": []})"), engine::scenes::LoadMode::Single));
  Frames(2);
  EXPECT_EQ(steps, 3);  // kept running across the load

  Host::KillAllCoroutine();
  Frames(2);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineUtils, KillsOneRoutineByHandleOrByName) {
  int byHandle = 0, byName = 0, twinByName = 0, other = 0;
  const auto h = Host::LaunchCoroutine(CountFrames(byHandle));
  Host::LaunchCoroutine(CountFrames(byName), "Poll");
  Host::LaunchCoroutine(CountFrames(twinByName), "Poll");
  Host::LaunchCoroutine(CountFrames(other), "Other");
  Host::KillCoroutine(h);
  Host::KillCoroutine("Poll");
  Host::KillCoroutine("Missing");
  Frames(3);
  EXPECT_EQ(byHandle, 1);
  EXPECT_EQ(byName, 1);
  EXPECT_EQ(twinByName, 1);
  EXPECT_EQ(other, 4);
}

}  // namespace
