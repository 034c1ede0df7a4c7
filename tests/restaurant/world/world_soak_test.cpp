#include <gtest/gtest.h>

#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "support/world_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
class WorldSoak : public test::WorldFixture {};

TEST_F(WorldSoak, DISABLED_Smoke) {
  BuildRestaurant();
  ASSERT_TRUE(ParkCar());
  for (int i = 0; i < 60 * 120; ++i) {
    Frame();
    if (i % 600 == 0) {
      for (auto* c : Customers())
        std::printf("t=%.1f %s node %d/%zu pos %s move %d block %d cs %d ss %d dq %d ds %d\n", engine::time::Now(), c->id.c_str(),
                    c->curNodeIndex, c->curPathnodeList.size(), c->transform().position().ToString().c_str(), c->move,
                    c->block, (int)c->cashierState, (int)c->sortingState, (int)c->dinningQueueState, (int)c->dinningState);
    }
  }
  EXPECT_EQ(sales, 1);
  EXPECT_EQ(carsLeft, 1);
  for (const auto& l : LogLines()) if (l.level != engine::log::Level::Info) std::printf("%s\n", l.text.c_str());
}

}  // namespace
