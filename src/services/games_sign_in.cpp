#include "services/games_sign_in.h"

#include "services/coroutine_utils.h"

namespace Tovu {

void GamesSignIn::OnCreate() {
  Singleton::OnCreate();
  namespace games = engine::games;
  games::ClientConfiguration config;
  config.requestServerAuthCode = true;
  config.forceRefresh = false;
  games::InitializeInstance(config);
  games::SetDebugLogEnabled(true);
  games::Activate();
}

void GamesSignIn::Login() { CoroutineUtils::LaunchCoroutine(LoginRoutine(), "Login"); }

engine::Routine GamesSignIn::LoginRoutine() {
  engine::games::Authenticate(engine::games::SignInInteractivity::CanPromptOnce, [](engine::games::SignInStatus) {});
  co_await engine::NextFrame{};
}

}  // namespace Tovu
