#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"
#include "uncached_pose.h"

namespace {

using namespace engine;

class EngineTransform : public test::EngineTest {};

bool Same(const Pose& a, const Pose& b) {
  const Vector3* av[] = {&a.position, &a.scale};
  const Vector3* bv[] = {&b.position, &b.scale};
  for (int i = 0; i < 2; ++i)
    if (av[i]->x != bv[i]->x || av[i]->y != bv[i]->y || av[i]->z != bv[i]->z) return false;
  return a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
         a.rotation.w == b.rotation.w;
}

TEST_F(EngineTransform, CachedWorldPosesFollowEveryChangeAboveThem) {
  // root > a > b > c, and other > d.
  Entity* root = Entity::Create("root");
  Entity* a = Entity::Create("a");
  Entity* b = Entity::Create("b");
  Entity* c = Entity::Create("c");
  Entity* other = Entity::Create("other");
  Entity* d = Entity::Create("d");
  a->transform().SetParent(&root->transform());
  b->transform().SetParent(&a->transform());
  c->transform().SetParent(&b->transform());
  d->transform().SetParent(&other->transform());
  Transform &tr = root->transform(), &ta = a->transform(), &tb = b->transform(), &tc = c->transform(),
            &to = other->transform(), &td = d->transform();
  const std::vector<Transform*> all = {&tc, &tb, &ta, &tr, &to, &td};  // the deepest read first

  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"root local position", [&] { tr.setLocalPosition({3, 1, -2}); }},
      {"root local rotation", [&] { tr.setLocalRotation(Quaternion::Euler(10, 70, 5)); }},
      {"root local scale", [&] { tr.setLocalScale({2, 0.5f, 1.5f}); }},
      {"a local euler angles", [&] { ta.setLocalEulerAngles({0, -40, 30}); }},
      {"b world position", [&] { tb.setPosition({-7, 2, 9}); }},
      {"b world rotation", [&] { tb.setRotation(Quaternion::Euler(0, 200, 0)); }},
      {"c looks at a point", [&] { tc.LookAt({50, 0, 50}); }},
      {"a translated", [&] { ta.Translate({1, 0, 1}); }},
      {"b moves under other, keeping its world pose", [&] { tb.SetParent(&to); }},
      {"other moves, b and c with it", [&] { to.SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 90, 0)); }},
      {"b back under a, keeping its local pose", [&] { tb.SetParent(&ta, false); }},
      {"c becomes a root", [&] { tc.SetParent(nullptr); }},
      {"d world euler angles", [&] { td.setEulerAngles({15, 25, 35}); }},
      {"root position and rotation", [&] { tr.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(5, 6, 7)); }},
  };
  for (Transform* t : all) t->worldPose();  // every cache filled
  for (const auto& k : cases) {
    k.change();
    for (Transform* t : all)
      EXPECT_TRUE(Same(t->worldPose(), test::UncachedPose(*t))) << k.what << ": " << t->entity().name();
  }
}

}  // namespace
