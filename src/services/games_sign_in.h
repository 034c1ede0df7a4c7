#pragma once
// Sets up the games sign-in service when it is created (a server authorisation code
// requested, no forced refresh, debug log on, made the platform's games service) and
// signs the player in on Login, prompting at most once. The result is not looked at:
// `status` stays "not authenticated".
//
//   GamesSignIn::Instance()->Login();
#include "framework/singleton.h"
#include "platform/engine/routine.h"
#include "platform/services/games.h"

namespace Tovu {

class GamesSignIn : public Singleton<GamesSignIn, ISeparateMode> {
  ENGINE_COMPONENT(GamesSignIn)

 public:
  engine::games::SignInStatus status = engine::games::SignInStatus::NotAuthenticated;

  void OnCreate() override;
  // Runs the sign-in routine on the global routine host.
  void Login();

 private:
  static engine::Routine LoginRoutine();
};

}  // namespace Tovu
