#include "restaurant/flow/game_launcher.h"

#include <memory>

#include "framework/event_manager_handle.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "resources/resources_manager.h"
#include "resources/scene_resources_manager.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/flow/layer_wiring.h"
#include "restaurant/flow/login_reply.h"
#include "restaurant/flow/updater_ui.h"
#include "restaurant/screens/screens.h"
#include "services/coroutine_utils.h"

namespace Tovu::Restaurant {

namespace {
using Handler = BroadCastEventHandle;

// The three keys with their handlers, in binding order.
template <class F>
void EachKey(GameLauncher* self, F&& f) {
  f(GameLauncher::LAUNCH_INIT_GAME, Handler::Bind<&GameLauncher::Initialize>(self));
  f(GameLauncher::LAUNCH_START_GMAE, Handler::Bind<&GameLauncher::StartGame>(self));
  f(GameLauncher::LAUNCH_EXIT_GAME, Handler::Bind<&GameLauncher::ExitGame>(self));
}
}  // namespace

void GameLauncher::OnCreate() {
  // The start of the game: before anything can ask a question of the layers above.
  WireLayers();
  RegisterScreens();
  EventManagerHandle& bus = EventManagerHandle::Instance();
  bus.InitModule(MESSAGE_MODULE);
  EachKey(this, [&bus](const char* key, Handler h) { bus.BindEventHandle(MESSAGE_MODULE, key, std::move(h)); });
}

void GameLauncher::OnFirstFrame() { EventManagerHandle::Instance().BroadcastMessage(MESSAGE_MODULE, LAUNCH_INIT_GAME); }

void GameLauncher::OnDestroyed() {
  EventManagerHandle& bus = EventManagerHandle::Instance();
  EachKey(this, [&bus](const char* key, const Handler& h) { bus.UnBindEventHandle(MESSAGE_MODULE, key, h); });
}

void GameLauncher::Initialize(const std::vector<Obj>*) {
  LoginReply::Register();
  EventManager::Instance()->Initialize();
  UIMGR::Instance();
  const std::vector<Obj> args{Obj("Restaurant")};
  EventManagerHandle::Instance().BroadcastMessage(MESSAGE_MODULE, LAUNCH_START_GMAE, args);
}

void GameLauncher::StartGame(const std::vector<Obj>*) {
  Bundle::ResourcesManager::LoadPattern = std::make_shared<Bundle::AssetBundleLoadPattern>();
  Bundle::SceneResourcesManager::LoadPattern = std::make_shared<Bundle::AssetBundleLoadPattern>();
  if (engine::Camera* main = engine::Camera::Main()) engine::scenes::KeepAcrossLoads(&main->transform().root()->entity());
  UIMGR::Instance().Push(std::make_shared<UpdaterUI>(), UIMode::HIDE);
}

void GameLauncher::ExitGame(const std::vector<Obj>*) {
  CoroutineUtils::KillAllCoroutine();
  EventManager::Instance()->Clear();
  LoginReply::Unregister();
}

}  // namespace Tovu::Restaurant
