/*
 * Checks the registries that share out the restaurant's places: car stalls, underground places,
 * dining seats, cashier counters and the queues before them. A choice with TryGetValidData
 * reserves nothing, so the caller has to follow it with Occupy or AddToQueue and later give the
 * place back with Empty or RemoveFromQueue. The path network says how many places exist and the
 * restaurant's data how many are in use, and a registry must respect both. Tests that need their
 * own network write it before they touch a registry.
 */
#include <gtest/gtest.h>

#include <set>

#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/cashiers_mgr.h"
#include "restaurant/world/sorting_mgr.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "world_test.h"

namespace {

using namespace worldtest;
class ParkMGR : public WorldTest {};
class UndergroundParkMGR : public WorldTest {};
class DinnigMGR : public WorldTest {};
class CashiersMGR : public WorldTest {};
class SortingMGR : public WorldTest {};

// The distinct indices a registry hands out over many draws.
template <class Pick>
std::set<int> Draws(Pick pick) {
  // With 300 even draws from six places, the chance of missing one is far below one in a billion,
  // so the set can be compared exactly.
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // An impossible index: a pick that reports success without writing its result would put -7
    // into the set.
    int index = -7;
    if (pick(index)) seen.insert(index);
  }
  return seen;
}

TEST_F(ParkMGR, OnlyTheStallsInUseAreChosen) {
  WriteNetwork(SmallNetwork(6));
  struct Case {
    int lots;
    std::set<int> chosen;
    bool underground;  // room underground once every stall in use is taken
    int undergroundRoom;
  };
  // Six stalls exist. With 4 lots just the first four are in use; with 9 all six are, and the
  // other 3 go underground.
  const Case cases[] = {
      {4, {0, 1, 2, 3}, false, 0}, {6, {0, 1, 2, 3, 4, 5}, false, 0}, {9, {0, 1, 2, 3, 4, 5}, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lots);
    lots = c.lots;
    auto& park = R::ParkMGR::Instance();
    auto& ug = R::UndergroundParkMGR::Instance();
    park.Reset();
    ug.Reset();
    ASSERT_EQ(park.datas.size(), 6u);
    EXPECT_EQ(Draws([&](int& i) { return park.TryGetValidData(i); }), c.chosen);
    // Needed because the 300 draws above have taken no stall.
    for (int i : c.chosen) park.Occupy(i, "park_" + std::to_string(i));
    int index = -7;
    EXPECT_FALSE(park.TryGetValidData(index));
    // A failed choice leaves the caller's index alone.
    EXPECT_EQ(index, -7);
    EXPECT_EQ(park.GetOccupiedNum(), static_cast<int>(c.chosen.size()));
    int room = 0;
    // The limit of 20 ends the loop even if the registry kept reporting room.
    while (ug.IsValid() && room < 20) {
      ug.AddCar();
      ++room;
    }
    EXPECT_EQ(room, c.undergroundRoom);
    EXPECT_EQ(ug.GetOccupiedNum(), c.undergroundRoom);
  }
}

TEST_F(ParkMGR, FreedStallKeepsItsLastCarAndCountsIgnoreStallsOutOfUse) {
  WriteNetwork(SmallNetwork(6));
  lots = 6;
  auto& park = R::ParkMGR::Instance();
  park.Occupy(5, "park_9");
  park.Occupy(1, "park_3");
  EXPECT_EQ(park.GetOccupiedNum(), 2);
  lots = 4;  // the parking level fell: stall 5 is out of use
  // The number in use is read again at each call, so the drop to 4 counts without a reset.
  EXPECT_EQ(park.GetOccupiedNum(), 1);
  park.Empty(1);
  EXPECT_TRUE(park.datas[1].empty);
  EXPECT_EQ(park.datas[1].vicID, "park_3");
  // Points into the current network's own record, so it is good only as long as that network stays
  // loaded.
  EXPECT_EQ(park.Get(1)->conf, &R::PathDBMGR::Instance().GetPathsConf().parkStalls[1]);
  EXPECT_EQ(park.Get(6), nullptr);

  ExpectError("ParkMGR Occupy index error: 6");
  ExpectError("ParkMGR Empty index error: -1");
  park.Occupy(6, "park_1");
  park.Empty(-1);
  // Stall 5 is still taken but out of use, and the two calls with bad indices changed nothing.
  EXPECT_EQ(park.GetOccupiedNum(), 0);
}

TEST_F(UndergroundParkMGR, CountNeverFallsBelowZeroAndResetEmptiesIt) {
  lots = 9;  // six stalls: three places underground
  auto& ug = R::UndergroundParkMGR::Instance();
  ug.RemoveCar();
  EXPECT_EQ(ug.occupyNum, 0);
  ug.AddCar();
  ug.AddCar();
  EXPECT_TRUE(ug.IsValid());
  ug.Reset();
  EXPECT_EQ(ug.GetOccupiedNum(), 0);
  // Fewer lots than the six stalls leaves nothing for underground, even with no car there.
  lots = 0;
  EXPECT_FALSE(ug.IsValid());
}

TEST_F(DinnigMGR, QueueAdmitsItsSizeAndSeatsInUseAreChosen) {
  R::PathsConf net = SmallNetwork(6, 6);
  net.DinningQueueNum = 3;
  WriteNetwork(net);
  seats = 4;
  auto& d = R::DinnigMGR::Instance();
  for (int i = 0; i < 3; ++i) {
    // Asking does not join the queue; AddToQueue has to follow or the size would not be kept.
    EXPECT_TRUE(d.isQueueValid());
    d.AddToQueue();
  }
  EXPECT_FALSE(d.isQueueValid());  // the fourth waits ...
  d.RemoveFromQueue();             // ... until one reaches the seat waiting point
  EXPECT_TRUE(d.isQueueValid());

  EXPECT_EQ(Draws([&](int& i) { return d.TryGetValidData(i); }), (std::set<int>{0, 1, 2, 3}));
  for (int i : {0, 1, 2, 3}) d.Occupy(i);
  // Seat 5 exists but is beyond the 4 in use, so it can be taken and still does not count.
  d.Occupy(5);
  EXPECT_EQ(d.GetOccupiedNum(), 4);
  int index = -7;
  EXPECT_FALSE(d.TryGetValidData(index));
  EXPECT_EQ(index, -7);
  d.Empty(2);
  EXPECT_EQ(Draws([&](int& i) { return d.TryGetValidData(i); }), (std::set<int>{2}));

  d.Reset();
  EXPECT_EQ(d.queueNum, 0);
  EXPECT_EQ(d.GetOccupiedNum(), 0);
  EXPECT_EQ(d.datas.size(), 6u);
  // Leaving an empty queue keeps the number at 0.
  d.RemoveFromQueue();
  EXPECT_EQ(d.queueNum, 0);
}

TEST_F(CashiersMGR, TheSameCounterTwiceDoublesTheWait) {
  // The minimal chain's first restaurant has one cashier.
  auto& c = R::CashiersMGR::Instance();
  ASSERT_EQ(c.datas.size(), 2u);
  int index = -1;
  float scale = 1;
  ASSERT_TRUE(c.TryGetValidData(index, scale));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(c.preIndex, 0);
  // With one cashier the choice falls on counter 0 again; it equals preIndex, and so the scale
  // goes from 1 to 2.
  ASSERT_TRUE(c.TryGetValidData(index, scale));
  EXPECT_EQ(scale, 2.0f);
}

TEST_F(CashiersMGR, AFullCounterIsNotChosenAndAFailedChoiceChangesNothing) {
  auto& c = R::CashiersMGR::Instance();
  // Three customers fill counter 0. The second counter exists but is not in use with one cashier,
  // so there is nothing else to choose.
  for (int i = 0; i < 3; ++i) c.AddToQueue(0);
  int index = -7;
  float scale = 1;
  // A value the failed choice would overwrite if it stored its result too early.
  c.preIndex = 1;
  EXPECT_FALSE(c.TryGetValidData(index, scale));
  EXPECT_EQ(index, -7);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(c.preIndex, 1);
  c.RemoveFromQueue(0);  // one of them has paid
  EXPECT_TRUE(c.TryGetValidData(index, scale));
  EXPECT_EQ(index, 0);
  c.Reset();
  EXPECT_EQ(c.preIndex, 0);  // kept across a reset
  EXPECT_EQ(c.datas[0].queueNum, 0);

  ExpectError("CashiersMGR AddToQueue index error: 2");
  ExpectError("CashiersMGR RemoveFromQueue index error: -1");
  c.AddToQueue(2);
  c.RemoveFromQueue(-1);
  c.RemoveFromQueue(1);
  EXPECT_EQ(c.datas[1].queueNum, 0);
}

TEST_F(CashiersMGR, CountersInUseFollowTheRestaurant) {
  WriteNetwork(SmallNetwork(6, 4, 3));
  auto& chain = R::RestarantDataMGR::Instance();
  // R2 has two cashiers while the network offers three counters, so counter 2 must not turn up in
  // the draws.
  chain.curID = "R2";  // two cashiers
  auto& c = R::CashiersMGR::Instance();
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    int index = -1;
    float scale = 1;
    if (c.TryGetValidData(index, scale)) seen.insert(index);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(SortingMGR, PlacesUpToTheNetworksQueueSize) {
  R::PathsConf net = SmallNetwork();
  net.SortingQueueNum = 2;
  WriteNetwork(net);
  auto& s = R::SortingMGR::Instance();
  s.AddToQueue();
  EXPECT_TRUE(s.IsQueueValid());
  s.AddToQueue();
  EXPECT_FALSE(s.IsQueueValid());
  s.RemoveFromQueue();
  EXPECT_TRUE(s.IsQueueValid());
  s.Reset();
  // After a reset the queue is empty, and one more removal must not make the number negative.
  s.RemoveFromQueue();
  EXPECT_EQ(s.queueNum, 0);
}

}  // namespace
