// The whole world together for 30 game minutes: drive-through cars, parking cars with
// their customers, buses with passengers, packing and the indicators, on the packaged
// content at 60 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/timer.h"
#include "platform/engine/tween.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/message_id.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "restaurant/world/bus_control.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/vic_control.h"
#include "support/world_fixture.h"
#include "world_soak.h"

namespace {

using namespace worldsoak;

TEST_F(WorldSoak, TheWholeWorldRunsThirtyMinutesWithEveryKindOfGuestAndStaysBounded) {
  BuildRestaurant({.parkingLevel = 3, .diningLevel = 3});
  StartTraffic();
  size_t entitiesAt10 = 0, timersAt10 = 0;
  for (int second = 1; second <= kMinutes * 60; ++second) {
    Frames(60, kDt);
    if (second % 300 == 150) {  // the extra-guests offer, claimed every 5 minutes
      R::PushAdDataMGR::Instance().GenerateExtraNum();
      R::PushAdDataMGR::Instance().ClaimExtra();
    }
    Sample();
    if (HasFatalFailure()) return;
    if (second == 600) {
      entitiesAt10 = engine::Engine::EntityCount();
      timersAt10 = engine::timers::ActiveCount();
    }
  }
  const int cashierSales = GuideCount(R::GuideMessage::CASHIER_END);
  const int driveSales = GuideCount(R::GuideMessage::PAY_END);
  std::printf("soak: %d cashier sales, %d drive-through sales, %zu bus passengers, %d + %d cars, "
              "at most %zu agents and %zu entities, longest stand %.0f s\n",
              cashierSales, driveSales, busPassengers.size(), drive->curIndex, park->curIndex, maxAgents, maxEntities,
              longestStand);
  EXPECT_GT(cashierSales, 0);
  EXPECT_GT(driveSales, 0);
  EXPECT_GT(busPassengers.size(), 0u);
  EXPECT_EQ(sales, cashierSales + driveSales) << "every sale is a payment at a counter or a window";

  // Every car that came either left (its END) or is still on its journey.
  const int driveLeft = drive->curIndex - static_cast<int>(drive->controls.size());
  const int parkLeft = park->curIndex - static_cast<int>(park->controls.size());
  EXPECT_GT(driveLeft, 0);
  EXPECT_GT(parkLeft, 0);
  EXPECT_LE(R::ParkMGR::Instance().GetOccupiedNum(), static_cast<int>(park->controls.size()));

  // Nothing grows with time: the live objects of minute 30 are those of minute 10.
  const size_t entities = engine::Engine::EntityCount();
  EXPECT_LT(entities, entitiesAt10 + entitiesAt10 / 2 + 50) << "at 10 min " << entitiesAt10;
  EXPECT_LT(engine::timers::ActiveCount(), timersAt10 + 20);
  EXPECT_LE(engine::tween::ActiveCount(), 1u);
}

}  // namespace
