#include "restaurant/flow/update_manager.h"

#include <gtest/gtest.h>

#include "resources/download/updater_fixture.h"
#include "services/platform_path.h"

namespace {

using Manager = Tovu::Restaurant::UpdateManager;
using State = Tovu::Bundle::Updater::emState;

class UpdateManager : public test::UpdaterTest {};

TEST_F(UpdateManager, HoldsAnUpdaterOnItsOwnObjectAndThePlatformsUpdateUrl) {
  Manager* m = Manager::Instance();
  ASSERT_TRUE(m->updater());
  EXPECT_EQ(&m->updater()->entity(), &m->entity());
  EXPECT_EQ(m->entity().name(), "UpdateManager");
  EXPECT_EQ(m->URL, Tovu::PlatformPath::UpdateURL());
  EXPECT_FALSE(m->IsDone());
  EXPECT_EQ(m->Progress(), 0.0f);
}

TEST_F(UpdateManager, LaunchRunsOneUpdateAndRelaunchAbortsTheRunningOneFirst) {
  Manager* m = Manager::Instance();
  m->URL = server->Url("v2/");
  auto ends = std::make_shared<std::vector<State>>();
  m->updater()->OnDone.Add([ends](Tovu::Bundle::Updater& u) { ends->push_back(u.CurrentState); });
  server->SetFault("v2/AssetBundle/models/trucks.7z", {.stallAfter = 1000, .times = 1});
  ASSERT_TRUE(m->Launch());
  ASSERT_TRUE(FramesUntil([&] { return !server->RequestsFor("v2/AssetBundle/models/trucks.7z").empty(); }));
  EXPECT_FALSE(m->Launch()) << "one run at a time";
  ASSERT_TRUE(m->Relaunch());
  ASSERT_TRUE(FramesUntil([&] { return m->IsDone(); }));
  EXPECT_EQ(*ends, (std::vector<State>{State::Abort, State::Completed}));
  EXPECT_FALSE(m->IsFailed()) << Tovu::Bundle::ErrorCodeName(m->updater()->ErrorCode);
  EXPECT_EQ(m->Progress(), 1.0f);
  EXPECT_EQ(Tovu::Bundle::AssetBundleManager::Instance()->strVersion, "1.1.0");
}

}  // namespace
