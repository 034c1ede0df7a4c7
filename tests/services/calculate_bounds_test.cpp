#include "services/utils.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Tovu::Utils;

class CalculateBounds : public test::EngineTest {
 protected:
  // A root at (10, 0, 0), scaled 2 and turned 90 degrees about y, with a unit cube one
  // local unit along its x axis and an inactive cube far away.
  void SetUp() override {
    EngineTest::SetUp();
    root = engine::Entity::Create("model");
    root->transform().setPosition({10, 0, 0});
    root->transform().setLocalScale({2, 2, 2});
    root->transform().setRotation(Quaternion::Euler(0, 90, 0));
    engine::Entity* cube = engine::Entity::Create("cube");
    cube->transform().SetParent(&root->transform(), false);
    cube->transform().setLocalPosition({1, 0, 0});
    cube->AddComponent<engine::MeshRenderer>();
    engine::Entity* hidden = engine::Entity::Create("hidden");
    hidden->transform().SetParent(&root->transform(), false);
    hidden->transform().setLocalPosition({100, 0, 0});
    hidden->AddComponent<engine::MeshRenderer>();
    hidden->SetActive(false);
  }
  static void ExpectBox(const engine::Bounds& b, Vector3 centre, Vector3 size) {
    EXPECT_TRUE(b.center == centre) << b.center.ToString();
    EXPECT_TRUE(b.size() == size) << b.size().ToString();
  }
  engine::Entity* root = nullptr;
};

TEST_F(CalculateBounds, MeasuresFromTheRootPositionWithTheChosenSpaceRotationAndScale) {
  // Unrotated the cube spans x 11..13; the box also holds the root's position.
  ExpectBox(Utils::CalculateBounds(&root->transform(), true, false, true), {11.5f, 0, 0}, {3, 2, 2});
  ExpectBox(Utils::CalculateBounds(&root->transform(), false, false, true), {1.5f, 0, 0}, {3, 2, 2});
  ExpectBox(Utils::CalculateBounds(&root->transform(), true, false, false), {5.75f, 0, 0}, {1.5f, 1, 1});
  // Rotated, the cube lies along -z.
  ExpectBox(Utils::CalculateBounds(&root->transform(), true, true, true), {10, 0, -1.5f}, {2, 2, 3});
  EXPECT_TRUE(root->transform().rotation() == Quaternion::Euler(0, 90, 0));  // put back
}

TEST_F(CalculateBounds, AFilterLeavesRenderersOutAndNoRootGivesAZeroBox) {
  ExpectBox(
      Utils::CalculateBounds(&root->transform(), true, false, true, [](const engine::Renderer*) { return false; }),
      {10, 0, 0}, {0, 0, 0});
  ExpectBox(Utils::CalculateBounds(nullptr, true, false, true), {0, 0, 0}, {0, 0, 0});
}

}  // namespace
