#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "support/world_fixture.h"
#include "world_soak.h"

namespace {

namespace R = Tovu::Restaurant;
using R::NodeType;
using R::OccupyState;
using worldsoak::WorldSoak;

// A living customer is walking, queued behind another, held by a service at its service
// node, or standing at the end of its list waiting for the place that node asks for.
bool ValidState(const R::CustomerControl& c, std::string& why) {
  const int n = static_cast<int>(c.curPathnodeList.size());
  if (!c.transform().position().IsFinite()) return why = "position", false;
  if (c.curNodeIndex < 0 || c.curNodeIndex >= n) return why = "node index", false;
  const NodeType at = c.curPathnodeList[c.curNodeIndex]->nodeType;
  if (!c.move) {
    if (at == NodeType::CASHIERED || at == NodeType::SORTING || at == NodeType::SEATED) return true;
    return why = "held at a " + R::NodeTypeName(at) + " node", false;
  }
  if (c.block || !c.AtLastNode()) return true;
  switch (at) {
    case NodeType::WAIT_CASHIER:
      return c.cashierState == OccupyState::TO_SELECT || (why = "cashier state", false);
    case NodeType::WAIT_SORTING:
      return c.sortingState == OccupyState::TO_SELECT || (why = "sorting state", false);
    case NodeType::SEAT_QUEUE:
      return c.dinningQueueState == OccupyState::TO_SELECT || (why = "queue state", false);
    case NodeType::WAIT_SEAT:
      return c.dinningState == OccupyState::TO_SELECT || (why = "seat state", false);
    default:
      return why = "standing at the end of its list on a " + R::NodeTypeName(at) + " node", false;
  }
}

// Ten game minutes at 60 frames a second: a car every 9 s while the car park has room
// (surface stalls first, then underground) and a bus of six every 140 s.
}  // namespace

void worldsoak::WorldSoak::Soak(const char* restaurant) {
  test::WorldOptions o;
  o.restaurant = restaurant;
  o.staffLevel = 12;  // 15 services a minute at each counter
  o.parkingLevel = 8;
  o.diningLevel = 8;
  o.unlockedMachines = 3;
  BuildRestaurant(o);
  const auto& net = R::PathDBMGR::Instance().GetPathsConf();
  const int lots = R::WorldAsksEconomy().deptNum(R::DeptType::DT_PARKING);
  const int seats = R::WorldAsksEconomy().deptNum(R::DeptType::DT_DINING);
  const int stalls = static_cast<int>(net.parkStalls.size());
  ASSERT_GT(lots, stalls) << "the soak needs the underground car park";
  const float service = R::WorldAsksEconomy().deptTime(R::DeptType::DT_CASHIER);
  const float longestService = std::max(service, R::WorldAsksEconomy().dinningUnitTime());
  const float margin = 15;  // queueing for a counter behind a bus load, allocation passes

  struct Watch {
    engine::Vector3 pos;
    double since = 0;
  };
  std::map<std::string, Watch> watch;
  double longestStand = 0;
  std::string longestWho;
  const double end = engine::time::NowPrecise() + 600;
  int frame = 0;
  for (; engine::time::NowPrecise() < end - 1e-6; ++frame) {
    const double now = engine::time::NowPrecise();
    if (frame % (60 * 9) == 0) ParkCar();           // a car every 9 s while there is room
    if (frame % (60 * 140) == 60 * 30) SendBus(6);  // a bus every 140 s
    Frame(1.0f / 60.0f);

    ASSERT_LE(R::DinnigMGR::Instance().GetOccupiedNum(), seats);
    ASSERT_LE(R::ParkMGR::Instance().GetOccupiedNum(), std::min(lots, stalls));
    ASSERT_LE(R::UndergroundParkMGR::Instance().occupyNum, lots - stalls);
    ASSERT_LE(R::DinnigMGR::Instance().queueNum, net.DinningQueueNum);
    for (R::CustomerControl* c : Customers()) {
      const engine::Vector3 p = c->transform().position();
      ASSERT_TRUE(p.IsFinite()) << c->id;
      auto [it, fresh] = watch.try_emplace(c->id, Watch{p, now});
      if (fresh || !(it->second.pos.x == p.x && it->second.pos.y == p.y && it->second.pos.z == p.z)) {
        it->second = {p, now};
      } else if (now - it->second.since > longestStand) {
        longestStand = now - it->second.since;
        longestWho = c->id;
      }
    }
  }

  const int spawned = R::CustomerDataMGR::Instance()->curIndex;
  const auto living = Customers();
  for (const R::CustomerControl* c : living) {
    std::string why;
    EXPECT_TRUE(ValidState(*c, why)) << c->id << ": " << why;
  }
  EXPECT_LE(longestStand, longestService + margin) << longestWho;
  EXPECT_EQ(sales, GuideCount(R::GuideMessage::CASHIER_END));
  EXPECT_GT(spawned - static_cast<int>(living.size()), spawned / 2);  // most have left
  EXPECT_GT(sales, 40);
  EXPECT_GT(carsUnderground, 0);
  EXPECT_GT(leftUnderground, 0);
  EXPECT_GT(carsLeft - leftUnderground, 0);
  EXPECT_GT(GuideCount(R::GuideMessage::DINING_END), 20);
  int busGuests = 0;
  for (const auto& [id, w] : watch) busGuests += id.rfind("cutomer_bus_", 0) == 0;
  EXPECT_EQ(busGuests, 6 * 5);
  // Every stall still taken belongs to a car whose driver has not come back yet.
  for (const auto& d : R::ParkMGR::Instance().datas) {
    if (!d.empty) {
      EXPECT_TRUE(parkedStall.count(d.vicID)) << d.vicID;
    }
  }
  EXPECT_EQ(frame, 36000);
  // The content is whole: every template, scene and component the world asks for exists.
  for (const auto& l : LogLines()) EXPECT_NE(l.level, engine::log::Level::Warning) << l.text;
  std::printf("[ soak ] %s: %d customers, %d sales, %d cars (%d underground), longest stand %.1f s (%s)\n", restaurant,
              spawned, sales, carsParked, carsUnderground, longestStand, longestWho.c_str());
}

namespace {

TEST_F(WorldSoak, FirstRestaurantOneCounterAndOnePacker) { Soak("R1"); }

TEST_F(WorldSoak, ThirdRestaurantThreeCountersAndThreePackers) { Soak("R3"); }

}  // namespace
