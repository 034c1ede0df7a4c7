#include "restaurant/world/vic_check.h"

#include <gtest/gtest.h>

#include "car_fixture.h"

namespace {

using namespace cartest;
using engine::Vector3;

class VicCheck : public CarTest {
 protected:
  // A probe at the origin, looking along +z, like a spawner's.
  R::VicCheck* Probe() {
    engine::Entity* e = engine::Entity::Create("probe");
    return e->AddComponent<R::VicCheck>();
  }
};

TEST_F(VicCheck, SeesOnlyStandingCarsWithinTenUnitsAhead) {
  StartLogic();
  R::VicCheck* probe = Probe();
  struct Case {
    const char* what;
    Vector3 pos;
    bool standing, car, seen;
  } cases[] = {
      {"standing car 5 ahead", {0, 0, 8.5f}, true, true, true},
      {"standing car over the probe itself", {0, 0, 1}, true, true, true},
      {"standing car whose rear just covers the probe", {0, 0, 3.4f}, true, true, true},
      {"its rear exactly 10 ahead, at node height", {0, 0, 13.5f}, true, true, true},
      {"standing car 12 ahead", {0, 0, 15.5f}, true, true, false},
      {"moving car 5 ahead", {0, 0, 8.5f}, false, true, false},
      {"standing customer 5 ahead", {0, 0, 5}, true, false, false},
      {"standing car behind", {0, 0, -6}, true, true, false},
  };
  for (const auto& c : cases) {
    engine::Entity* thing;
    if (c.car) {
      R::VicControl* car = StandingCar(c.pos);
      car->bcollider->setEnabled(c.standing);
      car->setEnabled(false);  // keeps its collider as set
      thing = &car->entity();
    } else {
      thing = &R::DyModelMGR::Instance().CreateCustomer(c.pos, engine::Quaternion::Identity())->entity();
      thing->GetComponent<R::CustomerControl>()->setEnabled(false);
    }
    Frame(kStep);
    EXPECT_EQ(probe->isChecked, c.seen) << c.what;
    engine::Destroy(thing);
    Frame(kStep);
    EXPECT_FALSE(probe->isChecked) << "cleared every step: " << c.what;
  }
}

}  // namespace
