#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/physics.h"
#include "platform/engine/physics_internal.h"
#include "platform/engine/registry.h"
#include "support/engine_fixture.h"
#include "uncached_pose.h"

namespace {

using namespace engine;
using physics::QueryFilter;

constexpr int kAgentMask = 256;
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class EnginePhysics : public test::EngineTest {
 protected:
  BoxCollider* Box(const Vector3& position, const Vector3& size, const Vector3& euler = {}, const Vector3& center = {},
                   int layer = layers::kAgents) {
    Entity* e = Entity::Create("box" + std::to_string(++count_));
    e->setLayer(layer);
    e->transform().setPosition(position);
    e->transform().setEulerAngles(euler);
    auto* c = e->AddComponent<BoxCollider>();
    c->setSize(size);
    c->setCenter(center);
    return c;
  }
  // A car: origin on the ground, 2 x 2 x 5 box centred 1 up and 1 back.
  BoxCollider* Car(const Vector3& position, float yaw = 0) { return Box(position, {2, 2, 5}, {0, yaw, 0}, {0, 1, -1}); }

 private:
  int count_ = 0;
};

TEST_F(EnginePhysics, RayHitsTheNearestBoxAndNamesIt) {
  BoxCollider* nearBox = Box({0, 0, 5}, {1, 1, 1});
  Box({0, 0, 9}, {1, 1, 1});
  auto hit = physics::Raycast({0, 0, 0}, {0, 0, 2}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearBox);
  EXPECT_EQ(hit->entity, &nearBox->entity());
  EXPECT_NEAR(hit->distance, 4.5f, 2e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 2e-3f);
}

TEST_F(EnginePhysics, ReachIsClosedAndNonPositiveOrBrokenInputGivesNoHit) {
  Box({0, 0, 5}, {1, 1, 1});
  const Vector3 o{0, 0, 0}, fwd{0, 0, 1};
  auto far = physics::Raycast(o, fwd, kInf);
  ASSERT_TRUE(far);
  EXPECT_TRUE(physics::Raycast(o, fwd, far->distance)) << "a hit exactly at the reach";
  EXPECT_FALSE(physics::Raycast(o, fwd, std::nextafter(far->distance, 0.0f)));
  struct Case {
    const char* what;
    Vector3 origin, dir;
    float radius, reach;
  } cases[] = {
      {"zero reach", o, fwd, 0, 0},
      {"negative reach", o, fwd, 0.5f, -3},
      {"NaN reach", o, fwd, 0, kNaN},
      {"zero direction", o, {0, 0, 0}, 0, 10},
      {"NaN direction", o, {0, kNaN, 1}, 0, 10},
      {"infinite origin", {0, 0, -kInf}, fwd, 0, 10},
      {"negative radius", o, fwd, -1, 10},
      {"NaN radius", o, fwd, kNaN, 10},
  };
  for (const auto& c : cases) EXPECT_FALSE(physics::SphereCast(c.origin, c.radius, c.dir, c.reach)) << c.what;
}

TEST_F(EnginePhysics, ADirectionOfAnyNonZeroFiniteLengthAims) {
  Box({0, 0, 5}, {1, 1, 1});
  Box({3, 0, 0}, {1, 1, 1});
  for (float length : {1e-5f, 1e-6f, 1e-30f, 1e-40f, 1e20f, 3e38f})
    for (float radius : {0.0f, 0.25f}) {
      auto ahead = physics::SphereCast({0, 0, 0}, radius, {0, 0, length}, 20);
      ASSERT_TRUE(ahead) << length << " radius " << radius;
      EXPECT_NEAR(ahead->distance, 4.5f - radius, 2e-3f) << length;
      // Slanted: the same unit direction as (1, 0, 1), from every length.
      auto slanted = physics::SphereCast({0, 0, -3}, radius, {length, 0, length}, 20);
      ASSERT_TRUE(slanted) << length << " radius " << radius;
      EXPECT_EQ(slanted->entity->name(), "box2") << length;
    }
}

TEST_F(EnginePhysics, OnlyEnabledCollidersOfLiveActiveEntitiesOnTheMaskAreSeen) {
  BoxCollider* box = Box({0, 0, 5}, {1, 1, 1});
  Entity& e = box->entity();
  const Vector3 o{0, 0, 0}, fwd{0, 0, 1};
  auto sees = [&](QueryFilter f = {kAgentMask, nullptr}) {
    return physics::SphereCast(o, 0.2f, fwd, 10, f).has_value();
  };
  EXPECT_TRUE(sees());
  EXPECT_FALSE(sees({layers::Mask(layers::kDefault), nullptr})) << "layer not in the mask";
  EXPECT_TRUE(sees({layers::kAllLayers, nullptr}));
  EXPECT_FALSE(sees({kAgentMask, box})) << "ignored collider";

  box->setEnabled(false);
  EXPECT_FALSE(sees()) << "disabled: the very next query";
  box->setEnabled(true);
  EXPECT_TRUE(sees());

  Entity* parent = Entity::Create("parent");
  e.transform().SetParent(&parent->transform());
  parent->SetActive(false);
  EXPECT_FALSE(sees()) << "inactive in the hierarchy";
  parent->SetActive(true);
  EXPECT_TRUE(sees());

  Destroy(&e);
  EXPECT_FALSE(sees()) << "waiting for its destroy";
  Frame();
  EXPECT_FALSE(sees());
  EXPECT_EQ(physics::ColliderCount(), 0u);
}

TEST_F(EnginePhysics, ShapesOverlappingTheOriginAreNotReported) {
  BoxCollider* own = Box({0, 0, 0}, {1, 1, 1});
  BoxCollider* ahead = Box({0, 0, 6}, {1, 1, 1});
  // Starting inside a box: the ray leaves it unseen and finds the next one.
  auto ray = physics::Raycast({0, 0, 0.2f}, {0, 0, 1}, 20);
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->collider, ahead);
  // A sphere that touches a box where it starts ignores it, even from outside the box.
  auto sphere = physics::SphereCast({0, 0, -0.9f}, 0.5f, {0, 0, 1}, 20);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->collider, ahead);
  // The same sphere started just clear of the box hits it.
  auto clear = physics::SphereCast({0, 0, -1.1f}, 0.5f, {0, 0, 1}, 20);
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->collider, own);
  EXPECT_NEAR(clear->distance, 0.1f - physics::kSkin, 1e-4f);
}

// An overlap finds the shapes a cast from the same place leaves out, with the cast's
// filter, in creation order.
TEST_F(EnginePhysics, AnOverlapFindsTheShapesACastFromThereLeavesOut) {
  BoxCollider* own = Box({0, 0, 0}, {1, 1, 1});
  BoxCollider* touched = Box({0, 0, 1.4f}, {1, 1, 1});  // its near face at z 0.9
  Box({0, 0, 6}, {1, 1, 1});
  BoxCollider* off = Box({0, 0, -1.4f}, {1, 1, 1});
  off->setEnabled(false);
  BoxCollider* car = Car({10, 0, 0}, 90);  // its box spans x 6.5 to 11.5, z -1 to 1
  using Found = std::vector<BoxCollider*>;
  struct Case {
    const char* what;
    Vector3 center;
    float radius;
    QueryFilter filter;
    Found found;
  } cases[] = {
      {"a point inside", {0, 0, 0.2f}, 0, {}, {own}},
      {"a sphere inside one and touching the next", {0, 0, 0.45f}, 0.5f, {}, {own, touched}},
      {"the caster's own box ignored", {0, 0, 0.45f}, 0.5f, {kAgentMask, own}, {touched}},
      {"a layer not in the mask", {0, 0, 0.45f}, 0.5f, {layers::Mask(layers::kDefault)}, {}},
      {"between boxes", {0, 0, 3.5f}, 0.5f, {}, {}},
      {"a disabled box", {0, 0, -1.4f}, 0, {}, {}},
      {"inside a turned box", {7, 1, 0.9f}, 0, {}, {car}},
      {"beside a turned box", {10, 1, 1.5f}, 0.4f, {}, {}},
      {"a negative radius", {0, 0, 0}, -1, {}, {}},
      {"a NaN radius", {0, 0, 0}, kNaN, {}, {}},
      {"an infinite centre", {0, kInf, 0}, 1, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(physics::OverlapSphere(c.center, c.radius, c.filter), c.found) << c.what;
    for (BoxCollider* b : c.found) {
      auto cast = physics::SphereCast(c.center, c.radius, {0, 0, 1}, 20, c.filter);
      EXPECT_TRUE(!cast || cast->collider != b) << c.what << ": the cast leaves it out";
    }
  }
}

TEST_F(EnginePhysics, ARayAlongAFaceStillHits) {
  // The entrance probe at node height runs along the bottom face of a car standing
  // ahead on its path, facing along it, under a root object. Without the skin float
  // rounding puts these probes just below the face.
  struct Case {
    Vector3 root, node0, node1;
  } cases[] = {
      {{13.4175291f, 1.38925171f, 10.6846132f},
       {-40.7361145f, -1.49365389f, -166.193619f},
       {-49.0738525f, -1.49365389f, -165.698486f}},
      {{-0.0787261948f, 2.85782623f, 4.86202574f},
       {17.6187744f, -1.86859286f, 31.4812622f},
       {26.0033417f, -1.86859286f, 32.3317108f}},
      {{7.41638184f, 1.46032143f, 6.29341125f},
       {-125.120995f, -2.73067594f, 145.618347f},
       {-129.199127f, -2.73067594f, 147.694061f}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node0.ToString());
    Entity* root = Entity::Create("root");
    root->transform().setPosition(c.root);
    BoxCollider* car = Car(c.node1);
    car->transform().SetParent(&root->transform());
    car->transform().setPosition(c.node1);
    car->transform().setRotation(Quaternion::LookRotation(c.node1 - c.node0));
    auto hit = physics::Raycast(c.node0, c.node1 - c.node0, 10, {kAgentMask, nullptr});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, car);
    DestroyNow(root);
  }
  // Along a side face of a rotated, scaled box.
  BoxCollider* slab = Box({0, 0, 10}, {2, 2, 2}, {0, 45, 0});
  slab->transform().setLocalScale({1.5f, 1, 1});
  const OrientedBox wb = slab->worldBox();
  const Vector3 side = wb.center + wb.rotation * Vector3(wb.halfExtents.x, 0, 0);
  const Vector3 along = wb.rotation * Vector3::Forward();
  EXPECT_TRUE(physics::Raycast(side - along * 5, along, 10));
}

TEST_F(EnginePhysics, SphereSweepIsExactAtEdgesAndCorners) {
  // Unit box at the origin; a sphere of radius 1 moving along +z.
  Box({0, 0, 0}, {2, 2, 2});
  const float r = 1.0f;
  struct Case {
    const char* what;
    float x, y;                // lateral offset of the sweep line
    std::optional<float> hit;  // the centre's travel from z = -10, if any
  } cases[] = {
      {"face", 0.5f, 0.3f, 10 - 1 - r},
      {"edge region: the contact is the edge", 1.6f, 0.0f, 10 - 1 - std::sqrt(r * r - 0.6f * 0.6f)},
      {"corner region: the contact is the corner", 1.5f, 1.5f, 10 - 1 - std::sqrt(r * r - 0.5f)},
      // The grown box would report this one; the rounded corner lets it pass.
      {"corner near miss", 1.75f, 1.75f, std::nullopt},
      {"clear miss", 2.1f, 0.0f, std::nullopt},
  };
  for (const auto& c : cases) {
    auto hit = physics::SphereCast({c.x, c.y, -10}, r, {0, 0, 1}, 20);
    ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.what;
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.hit, 5e-3f) << c.what;
    }
  }
  // A diagonal sweep onto a corner of a turned box.
  BoxCollider* turned = Box({20, 0, 0}, {2, 2, 2}, {0, 45, 0});
  const Vector3 corner = turned->worldBox().center + turned->worldBox().rotation * Vector3(1, 1, 1);
  const Vector3 dir = Vector3(0, 0, 1);
  const Vector3 start = corner + Vector3(0.6f, 0.0f, -8.0f);
  auto hit = physics::SphereCast(start, r, dir, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, turned);
  const Vector3 centre = start + dir * hit->distance;
  EXPECT_NEAR((centre - turned->worldBox().ClosestPoint(centre)).Magnitude(), r, 3e-3f)
      << "the sphere just touches the box";
}

// A car behind a standing car: its look-ahead sweep stops it while the car ahead
// stands within reach, and lets it go in the first physics step after that car's
// collider is switched off to move on.
class LookAhead : public Component {
  ENGINE_COMPONENT(LookAhead)
 public:
  BoxCollider* own = nullptr;
  float reach = 5;
  std::vector<bool> blocked;  // one per physics step
  void OnPhysicsStep() override {
    const Vector3 origin = own->transform().TransformPoint(own->center());
    auto hit = physics::SphereCast(origin, 1.0f, transform().forward(), reach, {kAgentMask, own});
    blocked.push_back(hit.has_value());
  }
};

TEST_F(EnginePhysics, ACarStopsBehindAStandingCarAndGoesInTheFirstStepAfterItMoves) {
  BoxCollider* ahead = Car({0, 0, 10});
  BoxCollider* self = Car({0, 0, 0});
  auto* look = self->entity().AddComponent<LookAhead>();
  look->own = self;
  // Origin at z = -1; the car ahead's box starts at 10 - 1 - 2.5 = 6.5; the sphere
  // touches it after 6.5 units.
  look->reach = 6.4f;
  Frames(3, kFixedStep);
  EXPECT_EQ(look->blocked, (std::vector<bool>{false, false, false})) << "beyond the reach";
  look->reach = 7.0f;
  look->blocked.clear();
  Frames(3, kFixedStep);
  EXPECT_EQ(look->blocked, (std::vector<bool>{true, true, true}));
  // It starts moving: its collider goes off in its frame callback.
  look->blocked.clear();
  ahead->setEnabled(false);
  Frame(kFixedStep);
  EXPECT_EQ(look->blocked, (std::vector<bool>{false}));
  // It stands again a little farther on.
  ahead->transform().Translate({0, 0, 0.3f});
  ahead->setEnabled(true);
  look->blocked.clear();
  Frame(kFixedStep);
  EXPECT_EQ(look->blocked, (std::vector<bool>{true}));
}

// Casts made from a physics step go through the grid; the same casts between frames
// test every collider. Both must agree on the nearest hit for any layout.
class CastRecorder : public Component {
  ENGINE_COMPONENT(CastRecorder)
 public:
  std::function<void()> run;
  void OnPhysicsStep() override {
    if (run) run();
    run = nullptr;
  }
};

TEST_F(EnginePhysics, TheGridFindsWhatTestingEveryColliderFinds) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-40, 40), size(0.2f, 4), angle(0, 360), unit(-1, 1), rad(0, 1.5f);
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 600; ++i) {
    const Vector3 s = i % 50 == 0 ? Vector3(60, 0.5f, 60) : Vector3(size(rng), size(rng), size(rng));
    boxes.push_back(Box({pos(rng), pos(rng) * 0.1f, pos(rng)}, s, {angle(rng), angle(rng), angle(rng)}, {},
                        i % 3 == 0 ? layers::kDefault : layers::kAgents));
  }
  for (int i = 0; i < 40; ++i) boxes[i * 7]->setEnabled(false);

  struct Query {
    Vector3 origin, dir;
    float radius, reach;
    int mask;
  };
  std::vector<Query> queries;
  for (int i = 0; i < 400; ++i)
    queries.push_back({{pos(rng), pos(rng) * 0.2f, pos(rng)},
                       {unit(rng), unit(rng) * 0.3f, unit(rng)},
                       i % 4 == 0 ? 0.0f : rad(rng),
                       i % 10 == 0 ? kInf : 5.0f + 60.0f * (unit(rng) + 1.0f),
                       i % 2 == 0 ? layers::kAllLayers : kAgentMask});
  auto run = [&] {
    std::vector<std::optional<physics::RaycastHit>> out;
    for (const auto& q : queries)
      out.push_back(physics::SphereCast(q.origin, q.radius, q.dir, q.reach, {q.mask, nullptr}));
    return out;
  };
  const auto everyCollider = run();
  std::vector<std::optional<physics::RaycastHit>> grid;
  auto* rec = Entity::Create("recorder")->AddComponent<CastRecorder>();
  Frame();  // its first frame
  rec->run = [&] { grid = run(); };
  Frame(kFixedStep);
  ASSERT_EQ(grid.size(), everyCollider.size());
  int hits = 0;
  for (size_t i = 0; i < grid.size(); ++i) {
    ASSERT_EQ(grid[i].has_value(), everyCollider[i].has_value()) << "query " << i;
    if (!grid[i]) continue;
    ++hits;
    EXPECT_EQ(grid[i]->collider, everyCollider[i]->collider) << "query " << i;
    EXPECT_FLOAT_EQ(grid[i]->distance, everyCollider[i]->distance) << "query " << i;
  }
  EXPECT_GT(hits, 100) << "the layout should make most casts hit something";
}

TEST_F(EnginePhysics, CollidersAddedOrChangedDuringAStepAreSeenAtOnce) {
  for (int i = 0; i < 100; ++i) Box({i * 3.0f, 0, 50}, {1, 1, 1});
  BoxCollider* mover = Box({0, 0, 100}, {1, 1, 1});
  auto* rec = Entity::Create("recorder")->AddComponent<CastRecorder>();
  Frame();
  std::vector<bool> seen;
  rec->run = [&] {
    auto cast = [] { return physics::Raycast({0, 0, 0}, {0, 0, 1}, 20).has_value(); };
    seen.push_back(cast());  // builds the grid for this step
    BoxCollider* late = Box({0, 0, 10}, {1, 1, 1});
    seen.push_back(cast());
    late->setEnabled(false);
    seen.push_back(cast());
    mover->setCenter({0, 0, -90});  // now at z = 10
    seen.push_back(cast());
    Destroy(&mover->entity());
    seen.push_back(cast());
  };
  Frame(kFixedStep);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(EnginePhysics, BoxCollidersComeFromSceneData) {
  Entity* e = BuildEntities(Json::parse(R"({"name": "Car", "layer": 8, "rotation": [0, 90, 0],
      "components": [{"type": "BoxCollider", "center": [0, 1, -1], "size": [2, 2, 5]},
                     {"type": "BoxCollider", "enabled": false}]})"),
                            nullptr, scenes::ActiveScene())
                  .front();
  auto* c = e->GetComponent<BoxCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->size() == Vector3(2, 2, 5));
  const OrientedBox box = c->worldBox();
  EXPECT_TRUE(box.center == Vector3(-1, 1, 0)) << box.center.ToString();
  EXPECT_TRUE(box.halfExtents == Vector3(1, 1, 2.5f));
  EXPECT_FALSE(e->components()[1]->enabled());
}

// Many colliders enter the broad phase at once as a scene loads: it splits them by their
// centres, which overflow this far out.
TEST_F(EnginePhysics, CollidersFarOutInABigSceneAreBuiltInAndHit) {
  std::string objects;
  for (int i = 0; i < 70; ++i)
    objects += R"({"name":"b)" + std::to_string(i) + R"(","position":[)" + std::to_string(i * 3) +
               R"(,0,10],"components":[{"type":"BoxCollider"}]},)";
  const std::string huge = R"("components":[{"type":"BoxCollider","size":[1e37,1e37,1e37]}])";
  objects += R"({"name":"far","position":[0,2e38,0],)" + huge + "},";
  objects += R"({"name":"farther","position":[0,-3e38,0],)" + huge + "}";
  const Json scene = json::Parse(R"({"objects":[)" + objects + "]}");
  ASSERT_TRUE(scenes::LoadNowFromData("far", scene, scenes::LoadMode::Single));
  auto up = physics::Raycast({0, 0, 0}, {0, 1, 0}, kInf);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->entity->name(), "far");
  auto down = physics::Raycast({0, 0, 0}, {0, -1, 0}, kInf);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->entity->name(), "farther");
  for (int i : {0, 33, 69}) {
    auto hit = physics::Raycast({i * 3.0f, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit) << i;
    EXPECT_EQ(hit->entity->name(), "b" + std::to_string(i));
  }
}

TEST_F(EnginePhysics, LayersByNameAndMasks) {
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"Default", 0}, {"UI", 5}, {"ModelPreview", 6}, {"EditUI", 7}, {"Agents", 8}, {"Nope", -1}, {"", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(layers::NameToLayer(c.name), c.layer) << c.name;
    if (c.layer >= 0) {
      EXPECT_EQ(layers::LayerToName(c.layer), c.name);
    }
  }
  EXPECT_EQ(layers::LayerToName(3), "");
  EXPECT_EQ(layers::LayerToName(32), "");
  EXPECT_EQ(layers::Mask(layers::kAgents), kAgentMask);
  EXPECT_EQ(layers::Mask(40), 0);
  EXPECT_EQ(layers::MaskOf({"Default", "Agents", "Nope"}), 257);
  EXPECT_TRUE(layers::InMask(31, layers::kAllLayers));
  EXPECT_FALSE(layers::InMask(8, 255));
}

}  // namespace

// ---------------------------------------------------------------- the broad phase
// These tests read physics internals (physics_internal.h): the reference cast that tests
// every collider, and the broad phase's counts.

OrientedBox UncachedBox(const BoxCollider& c) {
  const Pose pose = test::UncachedPose(c.transform());
  const Vector3 h = Vector3::Scale(pose.scale, c.size()) * 0.5f;
  return OrientedBox{pose.TransformPoint(c.center()), pose.rotation, {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)}};
}

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(EnginePhysics, TheBroadPhaseFindsWhatTestingEveryColliderAtItsPoseNowFinds) {
  std::mt19937 rng(22);
  std::uniform_real_distribution<float> pos(-60, 60), size(0.1f, 4), angle(0, 360), unit(-1, 1), rad(0, 1.5f),
      scale(0.5f, 2);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };

  // Forty parents, a third of them under another parent, turned and scaled.
  std::vector<Entity*> parents;
  for (int i = 0; i < 40; ++i) {
    Entity* p = Entity::Create("parent" + std::to_string(i));
    if (i % 3 == 2) p->transform().SetParent(&parents[pick(parents.size())]->transform());
    p->transform().SetPositionAndRotation({pos(rng), pos(rng) * 0.1f, pos(rng)}, Quaternion::Euler(0, angle(rng), 0));
    p->transform().setLocalScale({scale(rng), scale(rng), scale(rng)});
    parents.push_back(p);
  }
  std::vector<Ref<BoxCollider>> boxes;
  auto make = [&](int i) {
    const Vector3 s = i % 97 == 0 ? Vector3(80, 0.5f, 80) : Vector3(size(rng), size(rng), size(rng));
    BoxCollider* c = Box({pos(rng), pos(rng) * 0.1f, pos(rng)}, s, {angle(rng), angle(rng), angle(rng)},
                         {unit(rng), unit(rng), unit(rng)}, i % 3 == 0 ? layers::kDefault : layers::kAgents);
    if (i % 4 == 1) c->transform().SetParent(&parents[pick(parents.size())]->transform(), i % 8 == 1);
    boxes.emplace_back(c);
    // Every twentieth gets a twin on its entity: of equal hits the first made wins.
    if (i % 20 == 7) {
      auto* twin = c->entity().AddComponent<BoxCollider>();
      twin->setSize(c->size());
      twin->setCenter(c->center());
      boxes.emplace_back(twin);
    }
  };
  for (int i = 0; i < 2000; ++i) make(i);
  auto anyBox = [&]() -> BoxCollider* {
    for (int tries = 0; tries < 20; ++tries)
      if (BoxCollider* c = boxes[pick(boxes.size())].getLive()) return c;
    return nullptr;
  };

  int made = 2000;
  auto mutate = [&](int n) {
    for (int k = 0; k < n; ++k) {
      BoxCollider* c = anyBox();
      if (!c) continue;
      Transform& t = c->transform();
      switch (pick(10)) {
        case 0: t.Translate({unit(rng), 0, unit(rng)}); break;
        case 1: t.setPosition({pos(rng), pos(rng) * 0.1f, pos(rng)}); break;
        case 2: t.setEulerAngles({angle(rng), angle(rng), angle(rng)}); break;
        case 3: {  // a parent moves everything below it
          Transform& p = parents[pick(parents.size())]->transform();
          p.SetPositionAndRotation(p.position() + Vector3(unit(rng), 0, unit(rng)), Quaternion::Euler(0, angle(rng), 0));
          break;
        }
        case 4: c->setEnabled(!c->enabled()); break;
        case 5: {
          Entity& p = *parents[pick(parents.size())];
          p.SetActive(!p.activeSelf());
          break;
        }
        case 6: c->setSize({size(rng), size(rng), size(rng)}); break;
        case 7: Destroy(&c->entity()); make(made++); break;
        case 8: t.SetParent(pick(3) ? &parents[pick(parents.size())]->transform() : nullptr); break;
        case 9: c->entity().setLayer(c->entity().layer() == layers::kAgents ? layers::kDefault : layers::kAgents); break;
      }
    }
  };

  int compared = 0, hits = 0, mismatches = 0;
  auto compare = [&](int casts) {
    auto reference = physics::detail::Candidates();
    for (auto& c : reference) c.box = UncachedBox(*c.collider);
    for (int i = 0; i < casts; ++i) {
      const Vector3 origin{pos(rng), pos(rng) * 0.1f, pos(rng)};
      const Vector3 dir = i % 7 == 0 ? Vector3(0, 0, 1) : Vector3(unit(rng), unit(rng) * 0.3f, unit(rng));
      const float radius = i % 4 == 0 ? 0.0f : rad(rng);
      const float reach = i % 10 == 0 ? kInf : 5.0f + 60.0f * (unit(rng) + 1.0f);
      const QueryFilter filter(i % 2 ? layers::kAllLayers : kAgentMask, i % 5 == 0 ? anyBox() : nullptr);
      const auto got = physics::SphereCast(origin, radius, dir, reach, filter);
      const auto want = physics::detail::CastEach(reference, origin, radius, dir, reach, filter);
      ++compared;
      const bool same = got.has_value() == want.has_value() &&
                        (!got || (got->collider == want->collider && got->distance == want->distance &&
                                  Same(got->point, want->point)));
      if (!same && ++mismatches <= 5)
        ADD_FAILURE() << "cast " << compared << " from " << origin.ToString() << ": broad phase "
                      << (got ? got->distance : -1) << ", every collider " << (want ? want->distance : -1);
      hits += want.has_value();
    }
  };

  auto* rec = Entity::Create("recorder")->AddComponent<CastRecorder>();
  Frame();
  for (int round = 0; round < 25; ++round) {
    // Between frames, then in a physics step, with destroys and moves between the casts.
    mutate(40);
    compare(100);
    if (round % 5 == 0) DestroyNow(&anyBox()->entity());
    mutate(10);
    compare(100);
    rec->run = [&] {
      compare(100);
      mutate(40);
      compare(100);
    };
    Frame(kFixedStep);
  }
  EXPECT_EQ(compared, 10000);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(hits, compared / 3) << "the layout should make many casts hit something";
  const auto counts = physics::detail::Counts();
  EXPECT_GT(counts.leaves, 1000u);
  EXPECT_EQ(counts.wide, 0u);
}

TEST_F(EnginePhysics, StaticCollidersEnterTheBroadPhaseOnceAndMoversOnlyLeaveItsRoomNowAndThen) {
  std::vector<BoxCollider*> statics, movers;
  for (int i = 0; i < 1000; ++i) statics.push_back(Box({(i % 40) * 3.0f, 0, (i / 40) * 3.0f}, {1, 2, 1}));
  Entity* truck = Entity::Create("truck");
  for (int i = 0; i < 5; ++i) {
    movers.push_back(Box({i * 3.0f, 0, -10}, {1, 2, 1}));
    movers.back()->transform().SetParent(&truck->transform());
  }
  for (int i = 0; i < 5; ++i) movers.push_back(Box({i * 3.0f, 0, -20}, {1, 2, 1}));
  auto cast = [] { return physics::Raycast({-5, 1, 30}, {1, 0, 0}, 200).has_value(); };
  using physics::detail::Counts;

  ASSERT_TRUE(cast());
  auto start = Counts();
  EXPECT_EQ(start.leaves, 1010u);
  EXPECT_EQ(start.syncs, 1010u) << "every collider once";

  // The truck and five loose movers go 0.05 a frame: only they are looked at again, and
  // they move in the tree only when they leave the room they have there.
  for (int f = 0; f < 20; ++f) {
    truck->transform().Translate({0, 0, 0.05f});
    for (int i = 5; i < 10; ++i) movers[i]->transform().Translate({0, 0, 0.05f});
    Frame();
    cast();
  }
  auto moved = Counts();
  EXPECT_EQ(moved.syncs - start.syncs, 20u * 10u);
  EXPECT_GT(moved.refits - start.refits, 0u);
  EXPECT_LT(moved.refits - start.refits, 20u * 10u / 3);
  EXPECT_EQ(moved.leaves, 1010u);
  EXPECT_LE(moved.height, 24) << "balanced: about twice log2 of 1010 at the most";

  // Disabled, deactivated or destroyed colliders leave the tree; enabled ones come back.
  for (int i = 0; i < 100; ++i) statics[i]->setEnabled(false);
  truck->SetActive(false);
  EXPECT_EQ(Counts().leaves, 905u) << "at once";
  for (int i = 0; i < 100; ++i) statics[i]->setEnabled(true);
  truck->SetActive(true);
  cast();
  EXPECT_EQ(Counts().leaves, 1010u);
  EXPECT_EQ(Counts().syncs - moved.syncs, 105u) << "only the ones that came back";
  for (int i = 900; i < 1000; ++i) Destroy(&statics[i]->entity());
  Frame();
  EXPECT_EQ(Counts().leaves, 910u);
  EXPECT_EQ(physics::ColliderCount(), 910u);
}

TEST_F(EnginePhysics, OfHitsAtTheSameDistanceTheColliderMadeFirstWins) {
  for (int i = 0; i < 200; ++i) Box({(i % 20) * 3.0f, 0, 20.0f + (i / 20) * 3.0f}, {1, 1, 1});
  // Two colliders on one entity, and two entities at the same pose.
  BoxCollider* first = Box({0, 0, 5}, {2, 2, 2});
  auto* second = first->entity().AddComponent<BoxCollider>();
  second->setSize({2, 2, 2});
  BoxCollider* third = Box({0, 0, 5}, {2, 2, 2});
  auto nearest = [] { return physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 10)->collider; };
  EXPECT_EQ(nearest(), first);
  // Taken out of the tree and put back: it holds a new place there, but not a new rank.
  first->setEnabled(false);
  EXPECT_EQ(nearest(), second);
  first->setEnabled(true);
  EXPECT_EQ(nearest(), first);
  Destroy(first);
  Destroy(second);
  EXPECT_EQ(nearest(), third);
}
