#include <gtest/gtest.h>

#include "framework/event_manager_handle.h"
#include "net/net_links.h"
#include "net/network_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "resources/resources_manager.h"
#include "resources/scene_resources_manager.h"
#include "restaurant/core/ask_scene_flow.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/flow/game_launcher.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/progress/guide_screens.h"
#include "services/coroutine_utils.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Tovu::Bundle::emLoadPattern;
using Launcher = R::GameLauncher;

class GameLauncher : public test::GameFixture {
 protected:
  void LoadBoot() { ASSERT_TRUE(engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single)); }
  // The server client's handlers of the login reply.
  static size_t LoginHandlers() {
    return R::NetworkManager::Instance().connectionHandler->HandlerCount(R::Protocols::LOGIN_ACK);
  }
  static void Broadcast(const char* key) { Tovu::EventManagerHandle::Instance().BroadcastMessage(Launcher::MESSAGE_MODULE, key); }
};

// The launcher's first frame runs Initialize, which runs StartGame before it returns; the
// game manager's first frame comes after it, on a bus that is already initialised.
TEST_F(GameLauncher, TheFirstFrameInitialisesStartsAndPushesTheUpdaterWithinOneStep) {
  LoadBoot();
  EXPECT_FALSE(R::UIMGR::Exists());
  EXPECT_EQ(engine::app::TargetFrameRate(), 60);  // the game manager's creation
  Frame();
  EXPECT_EQ(LoginHandlers(), 1u);
  EXPECT_TRUE(R::NetCalls().saveRunningGame);  // a login reply saves the running game first
  EXPECT_EQ(Stack(), (std::vector<std::string>{"UpdaterUI"}));
  EXPECT_TRUE(R::EventManager::Instance()->IsInitialized());
  EXPECT_EQ(Tovu::Bundle::ResourcesManager::LoadPattern->ResourcesLoadPattern(), emLoadPattern::AssetBundle);
  EXPECT_EQ(Tovu::Bundle::SceneResourcesManager::LoadPattern->SceneLoadPattern(), emLoadPattern::AssetBundle);
  ASSERT_NE(engine::Camera::Main(), nullptr);
  EXPECT_EQ(engine::Camera::Main()->entity().scene(), engine::scenes::kPersistentScene);
  EXPECT_EQ(engine::app::SleepTimeout(), engine::app::kNeverSleep);
  EXPECT_TRUE(R::Instances::Exists<R::DataMGR>());
}

// The launcher's creation is the game's start: every question of the layers has its
// answer from then on, and nothing is built only to answer one.
TEST_F(GameLauncher, ItsCreationWiresTheLayersAndBuildsNoSceneFlow) {
  EXPECT_FALSE(R::AskSceneFlow().loadScene);
  LoadBoot();
  EXPECT_TRUE(R::AskSceneFlow().loadScene);
  EXPECT_TRUE(R::AskGuideScreens().pushDialog);
  EXPECT_FALSE(R::SceneMGR::Exists());
  Frame();
  EXPECT_FALSE(R::SceneMGR::Exists()) << "the updater screen builds it when it hands the restaurant over";
}

engine::Routine Count(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(GameLauncher, ExitStopsTheGlobalRoutinesEmptiesTheGameBusAndRemovesTheLoginReply) {
  LoadBoot();
  Frame();
  int ticks = 0, heard = 0;
  Tovu::CoroutineUtils::LaunchCoroutine(Count(&ticks), "Count");
  R::EventOwner owner;
  R::EventManager::Instance()->RegisterEvent("PING", owner, R::EventHandler([&heard](const auto*) { ++heard; }));
  Broadcast(Launcher::LAUNCH_EXIT_GAME);
  const int before = ticks;
  Frames(3);
  EXPECT_EQ(ticks, before);
  R::EventManager::Instance()->SendEventMessage("PING");
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(LoginHandlers(), 0u);
}

// The boot scene goes when the restaurant's inner scene loads alone; the launcher's
// keys go with it.
TEST_F(GameLauncher, ItsKeysAreUnboundWhenTheBootSceneGoes) {
  ASSERT_TRUE(Boot());
  EXPECT_EQ(engine::find::FirstOfType<Launcher>(), nullptr);
  Broadcast(Launcher::LAUNCH_START_GMAE);
  Broadcast(Launcher::LAUNCH_INIT_GAME);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"ResourceBarUI", "GuideUI"}));
}

}  // namespace
