#include "services/games_sign_in.h"

#include <gtest/gtest.h>

#include "platform/services/games.h"
#include "support/engine_fixture.h"

namespace {

namespace games = engine::games;

class GamesSignIn : public test::EngineTest {};

TEST_F(GamesSignIn, CreationConfiguresAndActivatesTheService) {
  auto* s = Tovu::GamesSignIn::Instance();
  EXPECT_TRUE(games::fake::Initialized());
  EXPECT_TRUE(games::fake::Configuration().requestServerAuthCode);
  EXPECT_FALSE(games::fake::Configuration().forceRefresh);
  EXPECT_TRUE(games::fake::DebugLogEnabled());
  EXPECT_TRUE(games::fake::Active());
  EXPECT_EQ(s->status, games::SignInStatus::NotAuthenticated);
  EXPECT_EQ(s->entity().name(), "GamesSignIn");
}

TEST_F(GamesSignIn, EachLoginAsksOnceWithAtMostOnePromptAndChangesNoStatus) {
  auto* s = Tovu::GamesSignIn::Instance();
  games::fake::SetResult(games::SignInStatus::Success);
  s->Login();
  s->Login();
  EXPECT_EQ(games::fake::AuthenticateCount(), 2);
  EXPECT_EQ(games::fake::LastInteractivity(), games::SignInInteractivity::CanPromptOnce);
  Frames(3);
  EXPECT_EQ(s->status, games::SignInStatus::NotAuthenticated) << "the result is not looked at";
}

}  // namespace
