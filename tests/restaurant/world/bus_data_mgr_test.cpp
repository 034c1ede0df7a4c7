#include "restaurant/world/bus_data_mgr.h"

#include <gtest/gtest.h>

#include "car_fixture.h"
#include "restaurant/economy/ask_world.h"

namespace {

using namespace cartest;
using engine::Vector3;

class BusDataMGR : public CarTest {};

TEST_F(BusDataMGR, EachClaimPutsABusOnTheRoadNumberedInTurn) {
  StartLogic();
  R::AskWorld().generateBus();  // the extra-guests offer, claimed twice
  R::AskWorld().generateBus();
  ASSERT_EQ(buses->controls.size(), 2u);
  EXPECT_EQ(buses->controls[0]->id, 0);
  EXPECT_EQ(buses->controls[1]->id, 1);
  EXPECT_EQ(buses->controls[1]->transform().position(), Vector3(-60, 0, -42));
  EXPECT_EQ(buses->controls[1]->entity().GetComponent<engine::BoxCollider>(), nullptr) << "no collider";

  ExpectError("BusDataMGR::RemoveControl id error: 5");
  buses->RemoveControl(5);
  buses->RemoveControl(0);
  ASSERT_EQ(buses->controls.size(), 1u);
  buses->Reset();
  EXPECT_TRUE(buses->controls.empty());
  EXPECT_EQ(buses->Generate()->id, 0);
}

TEST_F(BusDataMGR, WithoutABusPathNoBusComes) {
  R::PathsConf net = worldtest::SmallNetwork();
  net.busPath = P({N(0, 0)});
  WriteNetwork(net);
  ExpectError("GetDirFromPath(): path list count<2");
  StartLogic();
  EXPECT_EQ(buses->Generate(), nullptr);
  EXPECT_EQ(buses->curIndex, 0);
}

}  // namespace
