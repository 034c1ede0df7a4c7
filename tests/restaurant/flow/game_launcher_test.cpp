#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {

class GameLauncher : public test::GameFixture {};

TEST_F(GameLauncher, Boots) {
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"ResourceBarUI"}));
}

}  // namespace
