/*
 * Feeds made-up gestures to the touch manager and checks how the camera rig answers. Swipes and
 * move calls only set a target position, which the camera root approaches over the following
 * physics steps, while pinches and twists change the camera or the root at once. Pinch and twist
 * shut each other out until the one in progress ends. Listeners on the manager's events show which
 * gestures it passes on and which it uses up for the camera.
 */
#include "restaurant/world/touch_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "platform/ui/elements.h"
#include "platform/ui/root.h"
#include "support/wired_test.h"

namespace {

using namespace engine;
using Touch = Tovu::Restaurant::TouchManager;
using gestures::Gesture;
using gestures::GestureType;

// The frame length is fixed because the pinch distance depends on it, and the expected value below
// is worked out with the same number.
constexpr float kDt = 1.0f / 60.0f;
const Vector2 kCentre{360, 640};

// Builds a gesture in the middle of the screen and returns whether the recogniser accepted it.
bool Inject(GestureType type, float twist = 0, Entity* picked = nullptr) {
  Gesture g;
  g.type = type;
  g.position = kCentre;
  g.twistAngle = twist;
  g.picked = Ref<Entity>(picked);
  return gestures::Inject(g);
}

bool Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) { return Vector3::Distance(a, b) <= tol; }

// A camera root "MainCamera" away from the origin and turned, with the world camera
// (tagged as the main camera) 10 above it.
class TouchManager : public test::WiredTest {
 protected:
  // The rig has to exist before the manager is first asked for, and the frame afterwards lets the
  // manager start. The root is moved and turned beforehand so that the rest pose checked below
  // cannot be there by chance.
  void SetUp() override {
    WiredTest::SetUp();
    Entity* rootObj = Entity::Create("MainCamera");
    rootObj->transform().setPosition({5, 0, 5});
    rootObj->transform().setEulerAngles({0, 30, 0});
    Entity* camObj = Entity::Create("WorldCamera");
    camObj->setTag("MainCamera");
    camObj->transform().SetParent(&rootObj->transform(), false);
    camObj->transform().setLocalPosition({0, 10, 0});
    cam = camObj->AddComponent<Camera>();
    root = &rootObj->transform();
    touch = Touch::Instance();
    Frame(kDt);
  }
  Transform* root = nullptr;
  Camera* cam = nullptr;
  Touch* touch = nullptr;
};

TEST_F(TouchManager, StartsTheRigAtItsRestPose) {
  // Taken while the camera was still 10 above the root. In its rest pose at (0, 90, 110) the
  // distance would be about 142.
  EXPECT_FLOAT_EQ(touch->OriginDistance, 10.0f);
  EXPECT_EQ(touch->entity().name(), "TouchManager");
  ASSERT_NE(touch->transform().parent(), nullptr);
  EXPECT_EQ(touch->transform().parent()->entity().name(), "ManagerRoot");
  EXPECT_TRUE(Near(root->position(), Vector3::Zero()));
  EXPECT_EQ(root->rotation(), Quaternion::Identity());
  EXPECT_TRUE(Near(touch->TargetPos, Vector3::Zero()));
  EXPECT_TRUE(Near(touch->EulerAngles, Vector3::Zero()));
  EXPECT_TRUE(Near(cam->transform().localPosition(), {0, 90, 110}));
  EXPECT_EQ(cam->transform().localRotation(), Quaternion::Euler(55, -145, 0));
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 500);
  EXPECT_EQ(touch->BoundX, Vector2(-200, 200));
  EXPECT_EQ(touch->BoundZ, Vector2(-200, 200));
  EXPECT_EQ(touch->WorldCamera(), cam);
}

TEST_F(TouchManager, ASwipePansAgainstTheFingerAndACandidateOnABoundIsDropped) {
  int swipes = 0;
  touch->On_Swipe.Add([&](const Gesture&) { ++swipes; });
  ASSERT_TRUE(gestures::Swipe(kCentre, {72, 0}));
  // Kept as a reference: no frame runs between the swipes in this part, so the camera stands still
  // and the same swipe leads to the same point again.
  const Vector3 candidate = touch->TargetPos;
  // The pan stays on the ground plane, so the camera's right is flattened before comparing
  // directions.
  Vector3 right = cam->transform().right();
  right.y = 0;
  EXPECT_LT(Vector3::Dot(candidate, right), -1.0f);  // a finger moving right pulls the view left
  EXPECT_FLOAT_EQ(candidate.y, 0);
  // A swipe that pans the camera is used up and does not reach the swipe listeners.
  EXPECT_EQ(swipes, 0);

  // Strict bounds: the same candidate on the bound is dropped, just inside it is taken.
  touch->TargetPos = Vector3::Zero();
  // The bound is laid exactly on the candidate, on whichever side of zero it fell, and the
  // opposite side stays at 200.
  touch->BoundX = candidate.x < 0 ? Vector2(candidate.x, 200) : Vector2(-200, candidate.x);
  ASSERT_TRUE(gestures::Swipe(kCentre, {72, 0}));
  EXPECT_TRUE(Near(touch->TargetPos, Vector3::Zero()));
  touch->BoundX = candidate.x < 0 ? Vector2(candidate.x - 0.01f, 200) : Vector2(-200, candidate.x + 0.01f);
  ASSERT_TRUE(gestures::Swipe(kCentre, {72, 0}));
  EXPECT_TRUE(Near(touch->TargetPos, candidate));

  // The root follows in physics steps, raising On_SwipeCamera on the way.
  int moves = 0;
  touch->On_SwipeCamera.Add([&] { ++moves; });
  RunFor(2.0f, kDt);
  EXPECT_GT(moves, 0);
  // The root stops once it is near enough, so the exact target is not expected.
  EXPECT_LE(Vector3::Distance(root->position(), candidate), Touch::kArriveDistance);
}

TEST_F(TouchManager, ASwipeOverTheUIDoesNothing) {
  auto cover = std::make_shared<ui::Image>();
  // The image covers the whole 720 by 1280 screen, so the touch at its centre is sure to land on
  // the UI.
  cover->SetSize(720, 1280);
  ui::Root::Instance().AddChild(cover);
  ui::stage::TouchBegin(kCentre.x, kCentre.y);
  ASSERT_TRUE(ui::stage::IsTouchOverUI());
  int taps = 0;
  touch->On_SimpleTap.Add([&](const Gesture&) { ++taps; });
  gestures::Swipe(kCentre, {72, 0});
  gestures::Tap(kCentre, nullptr);
  EXPECT_TRUE(Near(touch->TargetPos, Vector3::Zero()));
  EXPECT_EQ(taps, 0);
  // Lifts the finger again so that the stage is not left with a touch held down.
  ui::stage::TouchEnd();
}

TEST_F(TouchManager, ADragCheckThatSaysNoOnlyPassesTheSwipeOn) {
  int swipes = 0;
  touch->On_Swipe.Add([&](const Gesture&) { ++swipes; });
  // Kept in a variable because the same handler has to be handed to the remove call later.
  const Touch::CameraDragHandler no = [](const Gesture&) { return false; };
  touch->AddCheckCameraCanDrag(no);
  ASSERT_TRUE(gestures::Swipe(kCentre, {72, 40}));
  EXPECT_EQ(swipes, 1);
  EXPECT_TRUE(Near(touch->TargetPos, Vector3::Zero()));

  touch->RemoveCheckCameraCanDrag(no);
  touch->AddCheckCameraCanDrag([](const Gesture&) { return true; });
  ASSERT_TRUE(gestures::Swipe(kCentre, {72, 40}));
  // The count stays at 1: with the check saying yes, the swipe moves the camera and is no longer
  // passed on.
  EXPECT_EQ(swipes, 1);
  EXPECT_FALSE(Near(touch->TargetPos, Vector3::Zero()));
}

TEST_F(TouchManager, MoveCameraToPositionClampsAndCallsBackOnceOnArrival) {
  touch->MoveCameraToPosition({500, 7, -300});
  // Each axis is clamped on its own, 500 to 200 and -300 to -200, and the height is dropped to 0.
  EXPECT_TRUE(Near(touch->TargetPos, {200, 0, -200}));

  touch->TargetPos = Vector3::Zero();
  int arrivals = 0, later = 0;
  float distanceAtArrival = -1;
  // The target lies 5 units away, so several physics steps pass before the callback is due.
  touch->MoveCameraToPosition({3, 0, 4}, [&] {
    ++arrivals;
    distanceAtArrival = Vector3::Distance(root->position(), touch->TargetPos);
    // Added while the arrival callbacks run: kept for the next arrival step.
    touch->updateCamera.Add([&] { ++later; });
  });
  bool wasFar = false;
  // Raised while the root is still travelling, so no arrival may have been counted yet. The flag
  // proves that this listener ran at all.
  touch->On_SwipeCamera.Add([&] {
    wasFar = true;
    EXPECT_EQ(arrivals, 0);
  });
  RunFor(1.0f, kDt);
  EXPECT_TRUE(wasFar);
  EXPECT_EQ(arrivals, 1);
  EXPECT_GE(distanceAtArrival, 0.0f);
  EXPECT_LE(distanceAtArrival, Touch::kArriveDistance);
  // Arrival callbacks are used once: the one added during the arrival runs a step later, and half
  // a second more repeats neither.
  EXPECT_EQ(later, 1);
  RunFor(0.5f, kDt);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(later, 1);

  touch->SetTargetPOS({900, 5, -900});  // not clamped
  EXPECT_TRUE(Near(touch->TargetPos, {900, 0, -900}));
}

TEST_F(TouchManager, PinchingInWidensTheBoundsUpToSize30AndOutNarrowsTheZoomDownTo10) {
  cam->orthographicSize = 20;
  // Ten pinches take the size from 20 to its limit of 30, and the eleventh below must change
  // nothing.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Inject(GestureType::PinchIn));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 30);
  // The wide bounds of 200 from the start are replaced by ones that fit the zoom, with x reaching
  // further than z.
  EXPECT_EQ(touch->BoundX, Vector2(-30, 30));
  EXPECT_EQ(touch->BoundZ, Vector2(-25, 25));
  EXPECT_EQ(touch->CurCamera(), cam);
  Inject(GestureType::PinchIn);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 30);
  EXPECT_EQ(touch->BoundX, Vector2(-30, 30));
  // Twisting stays off from the first pinch until PinchEnd, so one movement of two fingers cannot
  // do both.
  EXPECT_FALSE(gestures::IsTwistEnabled());
  ASSERT_TRUE(Inject(GestureType::PinchEnd));
  EXPECT_TRUE(gestures::IsTwistEnabled());

  // Starting one above the lower limit, two pinches out would go past 10 if the size were not held
  // there.
  cam->orthographicSize = 11;
  Inject(GestureType::PinchOut);
  Inject(GestureType::PinchOut);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
  EXPECT_EQ(touch->BoundX, Vector2(-30, 30));  // pinching out keeps the bounds
}

TEST_F(TouchManager, APinchDolliesTheCameraWhileItStaysBetweenTheDistanceLimits) {
  int pinches = 0;
  touch->On_Pinch.Add([&](const Gesture&) { ++pinches; });
  const Vector3 start = cam->transform().position();  // 142 from the root: beyond 110
  Gesture g;
  g.type = GestureType::Pinch;
  g.position = kCentre;
  g.deltaPinch = 1;  // too small a step to get within reach
  // The step is 1 · dt · 10 / (720 / 1280), about 0.3 units. That leaves the camera near 142,
  // still beyond 110, so the move is refused and no listener hears of it, although twisting is
  // already switched off.
  ASSERT_TRUE(gestures::Inject(g));
  EXPECT_TRUE(Near(cam->transform().position(), start));
  EXPECT_EQ(pinches, 0);
  EXPECT_FALSE(gestures::IsTwistEnabled());

  g.deltaPinch = 300;  // 300 · dt · 10 / (720 / 1280) ≈ 89 units forward
  ASSERT_TRUE(gestures::Inject(g));
  const Vector3 moved = cam->transform().position();
  EXPECT_NEAR(Vector3::Distance(moved, start), 300 * kDt * 10 / (720.0f / 1280.0f), 0.01f);
  EXPECT_GT(Vector3::Dot(moved - start, cam->transform().forward()), 0);
  // From 142 away, a step of 89 cannot bring the camera closer than about 53, whichever way it
  // faces.
  const float d = Vector3::Distance(root->position(), moved);
  EXPECT_GE(d, touch->MinDistance);
  EXPECT_LE(d, touch->MaxDistance);
  // An accepted dolly also sets the orthographic size to the new distance from the root.
  EXPECT_NEAR(cam->orthographicSize, d, 1e-3f);
  EXPECT_EQ(pinches, 1);
}

TEST_F(TouchManager, ATwistTurnsTheRootWhichTurnsBackAt50DegreesASecond) {
  int twists = 0;
  touch->On_Twist.Add([&](const Gesture&) { ++twists; });
  ASSERT_TRUE(Inject(GestureType::Twist, 30));
  EXPECT_EQ(twists, 1);
  EXPECT_NEAR(Quaternion::Angle(root->rotation(), Quaternion::Identity()), 30, 0.01f);
  EXPECT_EQ(root->rotation(), Quaternion::AngleAxis(30, Vector3::Up()));
  // The counterpart of the pinch lock: pinches are refused until TwistEnd.
  EXPECT_FALSE(gestures::IsPinchEnabled());
  EXPECT_FALSE(gestures::Pinch(10));
  ASSERT_TRUE(Inject(GestureType::TwistEnd));
  EXPECT_TRUE(gestures::IsPinchEnabled());

  RunFor(0.2f, kDt);  // about ten steps of one degree
  // At 50 degrees a second, 0.2 s takes off 10 of the 30 degrees. The tolerance leaves room for
  // one physics step of one degree either way.
  EXPECT_NEAR(Quaternion::Angle(root->rotation(), Quaternion::Identity()), 20, 1.1f);
  // Another 0.5 s would be worth 25 degrees with only about 20 left, so the turn has to stop at
  // the rest pose and not swing past it.
  RunFor(0.5f, kDt);
  EXPECT_NEAR(Quaternion::Angle(root->rotation(), Quaternion::Identity()), 0, 0.01f);
}

TEST_F(TouchManager, PassesEveryOtherGestureOnAndLogsWhatADragOrTapPicked) {
  std::map<std::string, int> raised;
  // Makes a listener that counts under the given name; the map is shared by reference, so the
  // listeners add to one tally.
  auto count = [&](const char* name) { return [&raised, name](const Gesture&) { ++raised[name]; }; };
  touch->On_SwipeStart.Add(count("SwipeStart"));
  touch->On_Drag.Add(count("Drag"));
  touch->On_SimpleTap.Add(count("SimpleTap"));
  touch->On_TouchDown.Add(count("TouchDown"));
  touch->On_TouchUp.Add(count("TouchUp"));
  Entity* crate = Entity::Create("Crate");

  // A drag start and a swipe start both arrive as SwipeStart, which explains the 2 expected for
  // it.
  gestures::DragStart(kCentre);
  gestures::SwipeStart(kCentre);
  gestures::Drag(kCentre, {1, 1});
  Inject(GestureType::Drag, 0, crate);
  gestures::Tap(kCentre, crate);
  gestures::TouchDown(kCentre);
  gestures::TouchUp(kCentre);
  EXPECT_EQ(raised, (std::map<std::string, int>{
                        {"SwipeStart", 2}, {"Drag", 2}, {"SimpleTap", 1}, {"TouchDown", 1}, {"TouchUp", 1}}));
  // One line comes from the drag that picked the crate and one from the tap on it; the first drag
  // picked nothing.
  EXPECT_EQ(CountLogged(log::Level::Info, "Crate"), 2u);

  // Without listeners nothing is raised and nothing breaks; destroyed, nothing is heard.
  Destroy(&touch->entity());
  // Lets the destruction finish before the counts are wiped, so what follows is heard by a manager
  // that is already gone.
  Frame(kDt);
  raised.clear();
  gestures::Tap(kCentre, crate);
  gestures::Swipe(kCentre, {50, 0});
  EXPECT_TRUE(raised.empty());
}

TEST_F(TouchManager, SetTouchActiveSwitchesTheRecogniser) {
  Touch::SetTouchActive(false);
  // Switched off, the recogniser itself refuses the swipe, so the manager is never asked.
  EXPECT_FALSE(gestures::Swipe(kCentre, {72, 0}));
  EXPECT_TRUE(Near(touch->TargetPos, Vector3::Zero()));
  Touch::SetTouchActive(true);
  EXPECT_TRUE(gestures::Swipe(kCentre, {72, 0}));
  EXPECT_FALSE(Near(touch->TargetPos, Vector3::Zero()));
}

}  // namespace
