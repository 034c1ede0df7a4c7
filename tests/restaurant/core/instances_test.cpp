#include "restaurant/core/instances.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "support/wired_test.h"

namespace {

namespace R = Tovu::Restaurant;
using R::RestaurantEnd;

// What a restaurant's end did, in order.
std::vector<std::string> g_ends;

struct RunCounter {
  int count = 0;
};

// Made in the opposite order of their steps.
class Stalls {
 public:
  static constexpr R::Lifetime kLifetime = R::Lifetime::Restaurant;
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Stalls;
  ~Stalls() { g_ends.push_back("stalls freed"); }
  int taken = 0;
};

class Wallet {
 public:
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Wallet;
  void Reset() {
    g_ends.push_back("wallet reset");
    money = 10;
  }
  double money = 10;
  int kept = 0;
};

class Models {
 public:
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Models;
  void Reset() { g_ends.push_back("models reset"); }
};

class Indicators : public engine::Component {
  ENGINE_COMPONENT(Indicators)

 public:
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Indicators;
  void OnCreate() override { R::Instances::Place(this); }
  void OnDestroyed() override { R::Instances::Unplace(this); }
  void Reset() { g_ends.push_back("indicators reset"); }
};

class SelfReaching {
 public:
  SelfReaching() { R::Instances::Get<SelfReaching>(); }
};

class Instances : public test::WiredTest {
 protected:
  void SetUp() override {
    WiredTest::SetUp();
    g_ends.clear();
  }
};

TEST_F(Instances, MadeOnFirstUseKeptForTheRunAndMadeAfreshInTheNext) {
  EXPECT_FALSE(R::Instances::Exists<RunCounter>());
  R::Instances::Get<RunCounter>().count = 3;
  EXPECT_TRUE(R::Instances::Exists<RunCounter>());
  EXPECT_EQ(R::Instances::Get<RunCounter>().count, 3);
  R::Instances::EndRestaurant();
  EXPECT_EQ(R::Instances::Get<RunCounter>().count, 3) << "a run instance outlives the restaurant";
  Restart();
  EXPECT_FALSE(R::Instances::Exists<RunCounter>());
  EXPECT_EQ(R::Instances::Get<RunCounter>().count, 0);
}

TEST_F(Instances, ARestaurantEndsInTheOrderOfItsStepsWhateverWasMadeFirst) {
  R::Instances::Get<Stalls>().taken = 2;
  R::Instances::Get<Wallet>().money = 99;
  R::Instances::Get<Wallet>().kept = 7;
  auto* panels = engine::Entity::Create("LogicNew")->AddComponent<Indicators>();
  R::Instances::Get<Models>();
  R::Instances::EndRestaurant();
  EXPECT_EQ(g_ends, (std::vector<std::string>{"models reset", "wallet reset", "indicators reset", "stalls freed"}));
  EXPECT_FALSE(R::Instances::Exists<Stalls>());
  EXPECT_EQ(R::Instances::Get<Stalls>().taken, 0) << "the new restaurant's";
  EXPECT_EQ(R::Instances::Get<Wallet>().money, 10);
  EXPECT_EQ(R::Instances::Get<Wallet>().kept, 7) << "the rest of a run instance stays";
  EXPECT_EQ(R::Instances::Placed<Indicators>(), panels);

  // The new restaurant's stalls end with it, once.
  g_ends.clear();
  R::Instances::EndRestaurant();
  EXPECT_EQ(g_ends, (std::vector<std::string>{"models reset", "wallet reset", "indicators reset", "stalls freed"}));
}

TEST_F(Instances, WhatWasNotMadeIsLeftAlone) {
  R::Instances::EndRestaurant();
  EXPECT_TRUE(g_ends.empty());
  EXPECT_FALSE(R::Instances::Exists<Wallet>());
  EXPECT_FALSE(R::Instances::Exists<Stalls>());
}

TEST_F(Instances, APlacedComponentIsFoundWhileItLives) {
  EXPECT_EQ(R::Instances::Placed<Indicators>(), nullptr);
  auto* first = engine::Entity::Create("A")->AddComponent<Indicators>();
  auto* second = engine::Entity::Create("B")->AddComponent<Indicators>();
  EXPECT_EQ(R::Instances::Placed<Indicators>(), second) << "the last placed";
  engine::Destroy(&first->entity());
  Frame();
  EXPECT_EQ(R::Instances::Placed<Indicators>(), second) << "an earlier one's end leaves it";
  engine::Destroy(&second->entity());
  EXPECT_EQ(R::Instances::Placed<Indicators>(), nullptr) << "not once its destroy is asked";
  R::Instances::EndRestaurant();
  EXPECT_TRUE(g_ends.empty());
}

TEST_F(Instances, AConstructorThatReachesItselfIsAProgrammingError) {
  EXPECT_THROW(R::Instances::Get<SelfReaching>(), std::logic_error);
  EXPECT_FALSE(R::Instances::Exists<SelfReaching>());
}

}  // namespace
