#include "framework/gl_line_drawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/framework_components.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/gui_pass.h"
#include "platform/engine/registry.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Vector3;
namespace input = engine::input;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

class GLLineDrawer : public test::EngineTest {
 protected:
  Tovu::GLLineDrawer* Make() {
    engine::Entity* e = engine::Entity::Create("line");
    return e->AddComponent<Tovu::GLLineDrawer>();
  }
  engine::Camera* MainCamera() {
    engine::Entity* e = engine::Entity::Create("cam");
    e->setTag("MainCamera");
    e->transform().setPosition({0, 0, -10});
    return e->AddComponent<engine::Camera>();
  }
  static void ExpectColours(const engine::LineRenderer& r, Color c) {
    EXPECT_TRUE(r.startColor == c);
    EXPECT_TRUE(r.endColor == c);
  }
};

TEST_F(GLLineDrawer, ANewDrawerShowsNothingInThinRedOnTheUILayer) {
  Tovu::GLLineDrawer* d = Make();
  engine::LineRenderer* r = d->LineRenderer();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r, d->entity().GetComponent<engine::LineRenderer>());
  EXPECT_EQ(r->positionCount(), 0);
  EXPECT_FLOAT_EQ(r->startWidth, 0.05f);
  EXPECT_FLOAT_EQ(r->endWidth, 0.05f);
  ExpectColours(*r, kRed);
  EXPECT_TRUE(r->useWorldSpace);
  EXPECT_EQ(r->sortingLayerName, "UI");
  EXPECT_EQ(r->sortingOrder, -1);
  ASSERT_NE(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Particles/Additive");
  EXPECT_FALSE(d->IsLineInfoUpdated);

  // A second drawer shares the material and reuses a renderer already on its object.
  engine::Entity* e = engine::Entity::Create("second");
  auto* own = e->AddComponent<engine::LineRenderer>();
  auto* second = e->AddComponent<Tovu::GLLineDrawer>();
  EXPECT_EQ(second->LineRenderer(), own);
  EXPECT_EQ(own->sharedMaterial(), r->sharedMaterial());
}

TEST_F(GLLineDrawer, PointsReachTheRendererInTheInterfacePassOnlyWhenMarked) {
  Tovu::GLLineDrawer* d = Make();
  const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  d->ListLinePos(points);
  EXPECT_TRUE(d->IsLineInfoUpdated);
  EXPECT_EQ(d->LineRenderer()->positionCount(), 0);
  engine::gui::RunPass();
  EXPECT_EQ(d->LineRenderer()->positions(), points);
  EXPECT_EQ(d->AryPos(), points);
  EXPECT_FALSE(d->IsLineInfoUpdated);

  // Edited in place without marking: nothing is redrawn, not even by the frame's pass.
  d->ListLinePos().push_back({2, 2, 0});
  d->LineParam.WidthLineEnd = 0.5f;
  Frame();
  EXPECT_EQ(d->LineRenderer()->positionCount(), 3);
  EXPECT_FLOAT_EQ(d->LineRenderer()->endWidth, 0.05f);
  d->IsLineInfoUpdated = true;
  Frame();
  EXPECT_EQ(d->LineRenderer()->positionCount(), 4);
  EXPECT_FLOAT_EQ(d->LineRenderer()->endWidth, 0.5f);
}

TEST_F(GLLineDrawer, ThePointerDrawsGreenWhilePressedAndTheSecondaryButtonClears) {
  engine::Camera* cam = MainCamera();
  Tovu::GLLineDrawer* d = Make();
  d->IsDrawPosByMouse = true;
  Frame();  // first frame of the components
  const std::vector<engine::Vector2> presses{{100, 200}, {300, 400}, {500, 600}};
  std::vector<Vector3> expected;
  for (const auto& p : presses) {
    input::InjectButtonDown(0, p);
    Frame();
    expected.push_back(cam->ScreenToWorldPoint({p.x, p.y, 1.0f}));
    ExpectColours(*d->LineRenderer(), kGreen);
    input::InjectButtonUp(0, p);
    Frame();
    ExpectColours(*d->LineRenderer(), kRed);
  }
  EXPECT_EQ(d->LineRenderer()->positions(), expected);
  EXPECT_FLOAT_EQ(expected[0].z, -9.0f);  // depth 1 in front of the camera

  input::InjectButtonUp(1, {0, 0});
  Frame();
  EXPECT_EQ(d->LineRenderer()->positionCount(), 0);

  // Switched off, the pointer draws nothing.
  d->IsDrawPosByMouse = false;
  input::InjectButtonDown(0, {10, 10});
  Frame();
  EXPECT_EQ(d->LineRenderer()->positionCount(), 0);
  ExpectColours(*d->LineRenderer(), kRed);
}

TEST_F(GLLineDrawer, WithoutItsShaderTheLineIsDrawnWithoutAMaterial) {
  engine::shaders::Remove(Tovu::GLLineDrawer::kShaderName);
  Tovu::GLLineDrawer* d = Make();
  EXPECT_EQ(d->LineRenderer()->sharedMaterial(), nullptr);
  EXPECT_TRUE(Logged(engine::log::Level::Error, "line shader 'Particles/Additive' not found"));
  ExpectError("line shader 'Particles/Additive' not found");
  d->ListLinePos({{1, 2, 3}});
  engine::gui::RunPass();
  EXPECT_EQ(d->LineRenderer()->positionCount(), 1);
}

TEST_F(GLLineDrawer, SceneDataSwitchesPointerDrawingOn) {
  Tovu::RegisterFrameworkComponents();
  auto roots = engine::BuildEntities(
      engine::Json::parse(
          R"([{"name": "pen", "components": [{"type": "GLLineDrawer", "IsDrawPosByMouse": true}]}])"),
      nullptr, engine::scenes::ActiveScene());
  ASSERT_EQ(roots.size(), 1u);
  auto* d = roots[0]->GetComponent<Tovu::GLLineDrawer>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsDrawPosByMouse);
  EXPECT_NE(d->LineRenderer(), nullptr);
}

}  // namespace
