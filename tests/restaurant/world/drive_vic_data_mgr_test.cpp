#include "restaurant/world/drive_vic_data_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "car_fixture.h"
#include "platform/engine/log.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"

namespace {

using namespace cartest;
using engine::Vector3;


// A lane whose order window stands 8 units from the entrance, inside the probe's reach.
R::PathsConf ShortLane() {
  R::PathsConf c = worldtest::SmallNetwork();
  c.drivePath = P({N(-20, -20), N(-20, -16), N(-20, -12, NodeType::ORDER), N(-20, 5, NodeType::PAY),
                   N(-20, 15, NodeType::SORTING), N(-20, 30, NodeType::END)});
  return c;
}

class DriveVicDataMGR : public CarTest {
 protected:
  // Spawn numbers 30 s and 60 s after the first car, at 2 cars a minute.
  void Check(float orderTime, int after30, int after60) {
    WriteNetwork(ShortLane());
    serviceTime = orderTime;
    driveFlow = 2;
    StartLogic();
    drive->StartAutoGenerate();
    ASSERT_TRUE(RunUntil([&] { return drive->curIndex == 1; }, 31));
    Run(29.9f);
    EXPECT_EQ(drive->curIndex, 1) << "not before 30 s";
    Run(0.2f);
    EXPECT_EQ(drive->curIndex, after30);
    Run(29.8f);
    EXPECT_EQ(drive->curIndex, after30) << "a skipped spawn is not made up";
    Run(0.2f);
    EXPECT_EQ(drive->curIndex, after60);
  }
};

TEST_F(DriveVicDataMGR, AtTwoCarsAMinuteOneComesEveryThirtySeconds) {
  Check(1.0f, 2, 3);
}

TEST_F(DriveVicDataMGR, ASpawnIsSkippedWhileACarStandsWithinTenUnitsOfTheEntrance) {
  // The first car orders 8 units in for 35 s, over the next due time.
  Check(35.0f, 1, 2);
}

// Heavy traffic backs the queue up to the entrance: no car is spawned onto one standing
// there, none drives through another (the lane keeps the spawn order), and each window
// serves one car at a time.
TEST_F(DriveVicDataMGR, HeavyTrafficQueuesEveryCarAndEachWindowServesOneAtATime) {
  serviceTime = 3;
  driveFlow = 60;  // one a second: far more than the windows serve
  StartLogic();
  drive->StartAutoGenerate();
  auto& packing = R::SortingDataMGR::Instance();
  int crowdedWindows = 0, overtaken = 0;
  float closest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 6000; ++i) {  // two minutes
    Frame(kStep);
    for (; !packing.forSorting.empty(); packing.forSorting.pop_front())
      packing.sorted.push_back(packing.forSorting.front());  // packed at once
    int atOrder = 0, atPay = 0;
    float behind = std::numeric_limits<float>::infinity();  // the lane runs along +z
    for (const auto& ref : drive->controls)
      if (const R::VicControl* car = ref.getLive()) {
        const float z = car->transform().position().z;
        overtaken += z >= behind;
        closest = std::min(closest, behind - z);
        behind = z;
        const R::NodeConf* node = car->CurrentNode();
        if (car->move || !node) continue;
        atOrder += node->nodeType == NodeType::ORDER;
        atPay += node->nodeType == NodeType::PAY;
      }
    crowdedWindows += atOrder > 1 || atPay > 1;
  }
  EXPECT_GT(drive->curIndex, 20) << "the queue moved";
  EXPECT_EQ(crowdedWindows, 0) << "frames with two cars in service at one window";
  EXPECT_EQ(overtaken, 0) << "times a car was level with or ahead of the one spawned before it";
  EXPECT_GE(closest, 3.0f) << "each car leaves the spawn point before the next comes";
}

// A car that stood over the spawn point and has just started off still lies over it: the
// spawn due then is skipped, as while it stood.
TEST_F(DriveVicDataMGR, ASpawnIsSkippedWhileTheCarBeforeStillCoversTheSpawnPoint) {
  driveFlow = 2;
  StartLogic();
  drive->StartAutoGenerate();
  ASSERT_TRUE(RunUntil([&] { return drive->curIndex == 1; }, 31));
  R::VicControl* first = drive->controls[0].get();
  first->move = false;  // held on the spawn point
  Run(29.8f);
  first->move = true;
  Run(0.4f);
  EXPECT_EQ(drive->curIndex, 1) << "due while it had moved about a unit";
  EXPECT_TRUE(first->move);
  Run(30);
  EXPECT_EQ(drive->curIndex, 2) << "the next one comes";
}

TEST_F(DriveVicDataMGR, AFlowThatIsNotPositivePausesSpawningUntilItIs) {
  R::PathsConf through = worldtest::SmallNetwork();
  through.drivePath = P({N(-20, -20), N(-20, 0), N(-20, 30, NodeType::END)});  // no stops
  WriteNetwork(through);
  StartLogic();
  drive->StartAutoGenerate();
  const float flows[] = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  size_t bad = 0;
  for (float f : flows) {
    driveFlow = f;
    Run(1.1f);  // a wait begun at the earlier flow still ends in a spawn
    const int before = drive->curIndex;
    Run(120);
    EXPECT_EQ(drive->curIndex, before) << f;
    EXPECT_EQ(CountLogged(engine::log::Level::Warning, "drive-through traffic flow"), ++bad) << "said once: " << f;
    ExpectWarning("drive-through traffic flow " + std::to_string(f) + ": no cars");
    driveFlow = 60;  // one a second
    Run(1.3f);
    EXPECT_EQ(drive->curIndex, before + 1) << "resumes within a poll and a wait: " << f;
  }
}

TEST_F(DriveVicDataMGR, UnfakedTheFlowIsTheDepartmentsAndTheCarRateBoostDoublesIt) {
  R::PathsConf through = worldtest::SmallNetwork();
  through.drivePath = P({N(-20, -20), N(-20, 0), N(-20, 30, NodeType::END)});
  WriteNetwork(through);
  R::WorldAsksEconomy().driveTrafficFlow = R::EconomyForWorld{}.driveTrafficFlow;
  StartLogic();
  const float flow = R::DeptDataMGR::Instance().GetDriveTrafficFlow();
  ASSERT_GT(flow, 0);
  drive->StartAutoGenerate();
  Run(60.1f);
  const int plain = drive->curIndex;
  EXPECT_NEAR(plain, flow, 1) << "cars in a minute";
  AllowWarning("no analytics component; event dropped: cv_ad_watchad_car_x2_");  // none made here
  R::AdDataMGR::Instance().ShowAD(R::WatchADType::CAR_RAT);
  Run(61.1f);  // the boost starts with its next 1 s tick
  EXPECT_NEAR(drive->curIndex - plain, 2 * flow, 2);
}

TEST_F(DriveVicDataMGR, CarsAreNumberedInSpawnOrderAndForgottenOnReset) {
  StartLogic();
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(drive->Generate(), nullptr);
    Run(2);  // apart, so they never stand inside each other
  }
  ASSERT_EQ(drive->controls.size(), 3u);
  EXPECT_EQ(drive->controls[2]->id, "drive_2");
  EXPECT_EQ(drive->controls[0]->vicType, R::VicType::DRIVE);
  EXPECT_EQ(drive->GetFirstVicTr(), &drive->controls[0]->transform());

  ExpectError("RemoveControl id error: drive_9");
  drive->RemoveControl("drive_1");
  drive->RemoveControl("drive_9");
  ASSERT_EQ(drive->controls.size(), 2u);
  EXPECT_EQ(drive->controls[1]->id, "drive_2");

  drive->StartAutoGenerate();
  drive->Reset();
  EXPECT_FALSE(drive->autoGenerate);
  EXPECT_TRUE(drive->controls.empty());
  EXPECT_EQ(drive->GetFirstVicTr(), nullptr);
  EXPECT_EQ(drive->Generate()->id, "drive_0");
}

TEST_F(DriveVicDataMGR, SwitchedOffDuringAWaitTheDueSpawnIsDropped) {
  driveFlow = 2;
  StartLogic();
  drive->StartAutoGenerate();
  Run(10);
  drive->Reset();
  Run(25);
  EXPECT_EQ(drive->curIndex, 0);
  drive->StartAutoGenerate();
  Run(29.5f);
  EXPECT_EQ(drive->curIndex, 0) << "a fresh wait";
  Run(1);
  EXPECT_EQ(drive->curIndex, 1);
}

TEST_F(DriveVicDataMGR, AfterARestaurantSwitchTheProbeWatchesTheNewSpawnPoint) {
  R::PathsConf other = worldtest::SmallNetwork();
  other.drivePath = P({N(40, 40), N(40, 20), N(40, 0, NodeType::END)});  // heading -z
  WriteNetwork(other, "Path_Mid");
  StartLogic();
  ASSERT_TRUE(drive->vicCheck);
  EXPECT_EQ(drive->vicCheck->transform().position(), Vector3(-20, 0, -20));

  // The new restaurant's scene uses the other network.
  auto& scene = const_cast<R::SceneConf&>(*R::SceneConfs::Instance().Find("Min"));
  scene.path = "Path_Mid";
  const engine::Ref<R::VicCheck> probe = drive->vicCheck;
  drive->Reset();
  EXPECT_EQ(drive->vicCheck, probe) << "the same probe, moved";
  EXPECT_EQ(probe->transform().position(), Vector3(40, 0, 40));
  EXPECT_LT(Vector3::Distance(probe->transform().forward(), {0, 0, -1}), 1e-4f);

  StandingCar({-20, 0, -14});            // at the old entrance: no longer watched
  StandingCar({40, 0, 34}, {0, 0, -1});  // 6 units into the new lane
  Frame(kStep);
  EXPECT_TRUE(probe->isChecked);
  driveFlow = 60;
  drive->StartAutoGenerate();
  Run(3);
  EXPECT_EQ(drive->curIndex, 0) << "held back by the car at the new entrance";
}

TEST_F(DriveVicDataMGR, WithoutADrivePathNothingSpawnsAndNothingBreaks) {
  R::PathsConf broken = worldtest::SmallNetwork();
  broken.drivePath = P({N(-20, -20)});
  WriteNetwork(broken);
  ExpectError("GetDirFromPath(): path list count<2");
  StartLogic();
  EXPECT_FALSE(drive->vicCheck);
  driveFlow = 60;
  drive->StartAutoGenerate();
  Run(3);
  EXPECT_EQ(drive->Generate(), nullptr);
  EXPECT_TRUE(drive->controls.empty());
}

}  // namespace
