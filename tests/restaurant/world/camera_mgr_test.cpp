#include "restaurant/world/camera_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "presentation_fixture.h"
#include "restaurant/core/num_tool.h"

namespace {

using namespace engine;
using Mgr = Tovu::Restaurant::CameraMGR;
using Tovu::Restaurant::CameraTool;
using Tovu::Restaurant::DeptType;

constexpr float kDt = 1.0f / 60.0f;

// Minimal chain: sizes 8..20 (default 12), camera_speed 1, border (-20, -20)..(20, 20).
class CameraMGR : public hmtest::PresentationTest {
 protected:
  void Start() {
    cam = MakeMainCamera();
    mgr = Entity::Create("LogicNew")->AddComponent<Mgr>();
    SetFirstGuideFinished(true);
    Frame(kDt);  // first frame: gestures bound
  }
  Vector3 CamPos() const { return cam->transform().position(); }
  // Where the camera's view line meets the ground.
  Vector3 LookAt() const {
    return Tovu::Restaurant::MathUtil::GetLinePlaneCrossPoint(cam->transform().forward(), CamPos(), Vector3::Up(),
                                                              Vector3::Zero());
  }
  Camera* cam = nullptr;
  Mgr* mgr = nullptr;
};

TEST_F(CameraMGR, GroundPointsBecomeCameraPositionsAtTheSameHeightAndView) {
  Start();
  const Vector3 points[] = {{0, 0, 0}, {5, 0, -3}, {-12.5f, 0, 7}, {3, 2, -1}};
  for (const Vector3& p : points) {
    const Vector3 c = mgr->GroundToCamera(p);
    EXPECT_FLOAT_EQ(c.y, 20.0f) << p.ToString();
    const Vector3 seen = Tovu::Restaurant::MathUtil::GetLinePlaneCrossPoint(cam->transform().forward(), c,
                                                                            Vector3::Up(), p);
    EXPECT_EQ(seen, p) << "a camera there looks exactly at " << p.ToString();
  }
  struct Case {
    Vector3 in, ground;
  } cases[] = {{{3, 5, -4}, {3, 5, -4}},
               {{-30, 0, 0}, {-20, 0, 0}},
               {{0, 1, 25}, {0, 1, 20}},
               {{99, 0, -99}, {20, 0, -20}}};
  for (const auto& c : cases) EXPECT_EQ(mgr->ClampBorder(c.in), c.ground) << c.in.ToString();
  // Camera positions that look at the border's corners bound the camera.
  EXPECT_EQ(mgr->ClampCameraBorder({50, 20, 50}), Vector3(20, 20, 0));
  EXPECT_EQ(mgr->ClampCameraBorder({-50, 20, -90}), Vector3(-20, 20, -40));
}

TEST_F(CameraMGR, ABorderAuthoredBackwardsStillClampsWithoutNaN) {
  SetCell("SceneData", "camera_border_min", "(20,0,20)");
  SetCell("SceneData", "camera_border_max", "(-20,0,-20)");
  Start();
  EXPECT_EQ(mgr->ClampBorder({-30, 0, 30}), Vector3(-20, 0, 20));
  mgr->MoveTo({100, 0, 100}, false, 0);
  EXPECT_EQ(CamPos(), Vector3(20, 20, 0));
}

TEST_F(CameraMGR, MoveToJumpsOrEasesToTheNearestBorderPointAndEndsTheGlide) {
  Start();
  mgr->moveDir = {4, 4};
  mgr->MoveTo({50, 0, -100}, false, 0.5f);
  EXPECT_EQ(LookAt(), Vector3(20, 0, -20)) << "arrives in the same call";
  EXPECT_EQ(mgr->moveDir, Vector2(0, 0));

  mgr->MoveTo({0, 0, 0}, true, 1.0f);
  Frames(30, kDt);
  EXPECT_GT(LookAt().x, 0.5f) << "still on its way after half the time";
  Frames(31, kDt);
  EXPECT_EQ(LookAt(), Vector3(0, 0, 0));

  mgr->MoveTo({4, 0, 4}, true, 0);  // no time given: moveSmoothTime (0.5 s)
  Frames(31, kDt);
  EXPECT_EQ(LookAt(), Vector3(4, 0, 4));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  mgr->MoveTo({nan, 0, 0}, false, 0);
  mgr->MoveTo({1, 0, 1}, true, nan);  // a bad time falls back to the default
  Frames(31, kDt);
  EXPECT_EQ(LookAt(), Vector3(1, 0, 1));
}

TEST_F(CameraMGR, SizesAreClampedAndEasedOverTheGivenOrDefaultTime) {
  Start();
  struct Case {
    float size, expected;
  } cases[] = {{0, 8}, {15, 15}, {400, 20}, {-3, 8}};
  for (const auto& c : cases) {
    mgr->SetOrthSize(c.size, false, 0);
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.expected) << c.size;
  }
  mgr->SetOrthSize(15, false, 0);
  mgr->SetOrthSize(0, true, 0);  // clamped to the minimum, over sizeSmoothTime
  Frames(15, kDt);
  EXPECT_GT(cam->orthographicSize, 8.0f);
  Frames(16, kDt);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);

  mgr->SetOrthSize(20, true, 2.0f);
  mgr->SetOrthSize(std::numeric_limits<float>::infinity(), false, 0);  // ignored
  Frames(60, kDt);
  EXPECT_LT(cam->orthographicSize, 20.0f);
  mgr->SetOrthSize(9, false, 0);  // at once: the running zoom does not pull it back
  Frames(90, kDt);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9.0f);
}

TEST_F(CameraMGR, InitCameraJumpsToTheDefaultPointAndEasesToTheDefaultSize) {
  SetCell("SceneData", "camera_pos_default", "(4,0,6)");
  Start();
  mgr->InitCamera();
  EXPECT_EQ(LookAt(), Vector3(4, 0, 6));
  Frames(15, kDt);
  EXPECT_GT(cam->orthographicSize, 10.0f);
  EXPECT_LT(cam->orthographicSize, 12.0f);
  Frames(16, kDt);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12.0f);
}

TEST_F(CameraMGR, ADragPansAgainstTheFingerAndGlidesToRestWithinOneOverCameraSpeed) {
  SetCell("GlobalData", "camera_speed", "2");
  Start();
  Frames(60, kDt);  // the glide of creation (moveDir zero) runs out
  const Vector3 start = CamPos();
  gestures::DragStart({300, 300});
  gestures::Drag({330, 300}, {30, 0});
  EXPECT_TRUE(mgr->onDrage);
  EXPECT_NEAR(CamPos().x, start.x - 30 * 2 * kDt, 1e-4f) << "the ground follows the finger";
  Frames(10, kDt);
  EXPECT_NEAR(CamPos().x, start.x - 1.0f, 1e-4f) << "no glide while the finger is down";

  gestures::DragEnd({330, 300});
  Frames(30, kDt);  // 0.5 s
  // Each frame the last delta, scaled by a factor falling from 1 - 1/30 to 0.
  const float glide = 30 * 2 * kDt * 14.5f;
  EXPECT_NEAR(CamPos().x, start.x - 1.0f - glide, 1e-3f);
  EXPECT_FLOAT_EQ(mgr->dragSmoothRat, 0.0f);
  const Vector3 rest = CamPos();
  Frames(20, kDt);
  EXPECT_EQ(CamPos(), rest);
  EXPECT_FLOAT_EQ(CamPos().z, start.z) << "a sideways drag keeps the depth";
}

TEST_F(CameraMGR, RefusedDragsMoveNothingButTheirDragEndGlidesOnTheLastAcceptedStep) {
  Start();
  Frames(60, kDt);
  gestures::Drag({300, 300}, {0, 12});  // accepted: the last accepted step
  const Vector3 afterAccepted = CamPos();

  SetFirstGuideFinished(false);
  gestures::Drag({300, 300}, {500, 0});
  EXPECT_EQ(CamPos(), afterAccepted) << "no pan during the first guide";
  SetFirstGuideFinished(true);
  auto cover = TouchOnUI();
  gestures::Drag({300, 300}, {500, 0});
  EXPECT_EQ(CamPos(), afterAccepted) << "no pan from a drag over a button";
  EXPECT_EQ(mgr->moveDir, Vector2(0, 12));

  gestures::DragEnd({300, 300});
  Frames(5, kDt);
  EXPECT_LT(CamPos().z, afterAccepted.z) << "glides on the accepted step (finger up: ground comes down)";
  EXPECT_FLOAT_EQ(CamPos().x, afterAccepted.x);

  // After a MoveTo the last step is zero: the glide moves nothing.
  mgr->MoveTo({2, 0, 2}, false, 0);
  const Vector3 placed = CamPos();
  gestures::DragEnd({300, 300});
  Frames(10, kDt);
  EXPECT_EQ(CamPos(), placed);
}

TEST_F(CameraMGR, PinchesZoomAtOnceWithinTheSizeRange) {
  Start();
  ClearLog();
  gestures::Pinch(300);  // 10 - 300 / 60 = 5, below the minimum
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
  EXPECT_TRUE(Logged(log::Level::Info, "pinch 5"));
  gestures::Pinch(-120);  // fingers closing: 8 + 2
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
  gestures::Pinch(-6000);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 20.0f);

  gestures::Gesture bad;
  bad.type = gestures::GestureType::Pinch;
  bad.deltaPinch = std::numeric_limits<float>::quiet_NaN();
  mgr->OnPinch(bad);
  bad.deltaPinch = -std::numeric_limits<float>::infinity();
  mgr->OnPinch(bad);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 20.0f) << "non-finite pinches are ignored";

  auto cover = TouchOnUI();
  gestures::Pinch(120);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 20.0f) << "no zoom over the UI";
  SetFirstGuideFinished(false);
  cover->Dispose();
  ui::stage::TouchEnd();
  ui::stage::TouchBegin(5000, 5000);  // off every element
  gestures::Pinch(120);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 18.0f) << "the guide does not block zooming";
}

TEST_F(CameraMGR, FollowingEasesTowardAMovingTargetWithOneTweenAtATime) {
  Start();
  Entity* car = Entity::Create("car");
  car->transform().setPosition({-10, 0, -10});
  mgr->fallow = car;
  mgr->EnableFollow();
  for (int i = 0; i < 240; ++i) {
    car->transform().Translate({0.05f, 0, 0.05f});
    Frame(kDt);
    ASSERT_LE(tween::ActiveCount(), 1u) << "frame " << i;
  }
  EXPECT_LT(Vector3::Distance(LookAt(), car->transform().position()), 1.5f) << LookAt().ToString();

  Destroy(car);
  Frame(kDt);
  EXPECT_FALSE(mgr->fallow) << "a destroyed target reads as absent";
  Frames(60, kDt);
  const Vector3 rest = CamPos();
  Frames(30, kDt);
  EXPECT_EQ(CamPos(), rest);
  EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST_F(CameraMGR, AFollowStepTimeLastsOneAndAHalfTimesItselfThenTheDefault) {
  Start();
  mgr->SetFallowSmoothTime(0);
  EXPECT_FLOAT_EQ(mgr->fallowSmoothTime, 0.5f) << "0 does nothing";
  mgr->SetFallowSmoothTime(2);
  RunFor(2.9f, kDt);
  EXPECT_FLOAT_EQ(mgr->fallowSmoothTime, 2.0f);
  RunFor(0.2f, kDt);
  EXPECT_FLOAT_EQ(mgr->fallowSmoothTime, 0.5f);

  mgr->moveSmoothTime = 0.75f;  // the reset goes to moveSmoothTime, not the old value
  mgr->SetFallowSmoothTime(2);
  RunFor(1.0f, kDt);
  mgr->SetFallowSmoothTime(4);  // the earlier reset no longer cuts it short
  RunFor(3.0f, kDt);
  EXPECT_FLOAT_EQ(mgr->fallowSmoothTime, 4.0f);
  RunFor(3.2f, kDt);
  EXPECT_FLOAT_EQ(mgr->fallowSmoothTime, 0.75f);
}

TEST_F(CameraMGR, MovesToTheTipsPointMachinesAndDepartmentsByTheirToggles) {
  Start();
  mgr->MoveToTips();  // pos_tips (3, 2, -1)
  Frames(31, kDt);
  EXPECT_EQ(mgr->ClampBorder(mgr->GroundToCamera({3, 2, -1})), mgr->ClampBorder(CamPos()));
  EXPECT_FLOAT_EQ(CamPos().x, 3.0f);

  Entity::Create("Toggle_M1")->transform().setPosition({5, 0, 5});
  mgr->MoveToMachine("M1");
  Frames(31, kDt);
  EXPECT_EQ(LookAt(), Vector3(5, 0, 5));

  Entity::Create("Toggle_Dining")->transform().setPosition({-6, 0, 2});
  mgr->MoveToDept(DeptType::DT_DINING);
  Frames(31, kDt);
  EXPECT_EQ(LookAt(), Vector3(-6, 0, 2));

  ClearLog();
  mgr->MoveToMachine("M9");
  mgr->MoveToMachine("M2");  // a toggle without a scene object
  mgr->MoveToDept(DeptType::DT_PARKING);
  Frames(31, kDt);
  EXPECT_EQ(LookAt(), Vector3(-6, 0, 2));
  EXPECT_TRUE(Logged(log::Level::Info, "TryGetMachineToggle failed: M9"));
  EXPECT_TRUE(Logged(log::Level::Info, "failed: TryGetTogglePos Toggle_M2"));
  EXPECT_TRUE(Logged(log::Level::Info, "failed: TryGetTogglePos Toggle_Parking"));
}

TEST_F(CameraMGR, ATipsPointAtTheOriginMeansNoMove) {
  SetCell("InSceneUIData", "pos_tips", "(0,0,0)", 0);
  Start();
  mgr->MoveTo({7, 0, 7}, false, 0);
  mgr->MoveToTips();
  Frames(40, kDt);
  EXPECT_EQ(LookAt(), Vector3(7, 0, 7));
}

TEST_F(CameraMGR, AViewParallelToTheGroundLeavesTheCameraWhereItIs) {
  cam = MakeMainCamera({1, 5, 1}, {0, 0, 0});
  mgr = Entity::Create("LogicNew")->AddComponent<Mgr>();
  SetFirstGuideFinished(true);
  Frame(kDt);
  mgr->MoveTo({6, 0, 6}, false, 0);
  mgr->MoveTo({-6, 0, 6}, true, 0.2f);
  Frames(20, kDt);
  EXPECT_EQ(CamPos(), Vector3(1, 5, 1));
  EXPECT_TRUE(CamPos().IsFinite());
  EXPECT_EQ(CountLogged(log::Level::Warning, "GroundToCamera"), 1u) << "said once";
  ExpectWarning("GroundToCamera: the view line never meets the ground; the camera stays");
}

TEST_F(CameraMGR, GesturesAreUnboundWhenTheComponentGoes) {
  Start();
  EXPECT_EQ(Mgr::Instance(), mgr);
  Destroy(&mgr->entity());
  Frame(kDt);
  EXPECT_EQ(Mgr::Instance(), nullptr);
  const Vector3 before = CamPos();
  gestures::Drag({300, 300}, {40, 40});
  gestures::Pinch(300);
  Frame(kDt);
  EXPECT_EQ(CamPos(), before);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
}

TEST_F(CameraMGR, CameraToolPrintsTheGroundPointInView) {
  ExpectError("find failed: MainCamera");
  CameraTool::Instance().ExportLookAtPoint();
  MakeMainCamera({3, 20, -20});
  CameraTool::Instance().ExportLookAtPoint();
  EXPECT_TRUE(Logged(log::Level::Info, "ExportLookAtPoint: (3.00, 0.00, ")) << "z is 0 to rounding";
}

}  // namespace
