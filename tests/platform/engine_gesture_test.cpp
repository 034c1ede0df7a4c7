#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/physics.h"
#include "platform/engine/registry.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using gestures::Gesture;
using gestures::GestureType;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class EngineGesture : public test::EngineTest {
 protected:
  // Records every gesture of the given types as "Type" strings and keeps the last one.
  void Record(std::initializer_list<GestureType> types) {
    for (GestureType t : types)
      gestures::Subscribe(t, [this](const Gesture& g) {
        log.push_back(std::string(gestures::Name(g.type)));
        last = g;
      });
  }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
  Gesture last;
};

TEST_F(EngineGesture, ATapCarriesThePickedEntityAndItsPositionInPixelsAndAsAFraction) {
  Record({GestureType::SimpleTap});
  ASSERT_EQ(app::ScreenWidth(), 720);
  ASSERT_EQ(app::ScreenHeight(), 1280);
  Entity* machine = Entity::Create("machine_1");
  EXPECT_TRUE(gestures::Tap({360, 320}, machine));
  EXPECT_EQ(Take(), std::vector<std::string>{"SimpleTap"});
  EXPECT_EQ(last.picked.get(), machine);
  EXPECT_TRUE(last.position == Vector2(360, 320));
  EXPECT_TRUE(last.screenFraction == Vector2(0.5f, 0.25f));
  EXPECT_TRUE(gestures::Tap({10, 10}, nullptr));
  EXPECT_FALSE(last.picked);
}

TEST_F(EngineGesture, TapsOffTheScreenAndNonFiniteInputAreDropped) {
  Record({GestureType::SimpleTap, GestureType::Drag, GestureType::Swipe, GestureType::Pinch, GestureType::Twist});
  struct Case {
    const char* what;
    Vector2 at;
    bool delivered;
  } taps[] = {
      {"left of the screen", {-1, 10}, false}, {"right of it", {720.5f, 10}, false},
      {"above it", {10, 1281}, false},         {"NaN", {kNaN, 10}, false},
      {"infinite", {10, kInf}, false},         {"bottom-left corner", {0, 0}, true},
      {"top-right corner", {720, 1280}, true},
  };
  for (const auto& c : taps) {
    EXPECT_EQ(gestures::Tap(c.at, nullptr), c.delivered) << c.what;
    EXPECT_EQ(gestures::Tap(c.at), c.delivered) << c.what << " (picking)";
  }
  EXPECT_TRUE(last.screenFraction == Vector2(1, 1));
  Take();
  EXPECT_FALSE(gestures::Drag({10, 10}, {kNaN, 0}));
  EXPECT_FALSE(gestures::Swipe({10, 10}, {0, -kInf}));
  EXPECT_FALSE(gestures::Pinch(kNaN));
  EXPECT_FALSE(gestures::Twist(kInf));
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(gestures::Drag({-50, 2000}, {3, -4})) << "a drag may leave the screen";
  EXPECT_TRUE(last.delta == Vector2(3, -4));
}

TEST_F(EngineGesture, EveryEventReachesItsOwnSubscribers) {
  Record({GestureType::DragStart, GestureType::Drag, GestureType::DragEnd, GestureType::SwipeStart, GestureType::Swipe,
          GestureType::Pinch, GestureType::PinchIn, GestureType::PinchOut, GestureType::PinchEnd, GestureType::Twist,
          GestureType::TwistEnd, GestureType::TouchDown, GestureType::TouchUp});
  gestures::TouchDown({5, 5});
  gestures::DragStart({5, 5});
  gestures::Drag({8, 1}, {3, -4});
  gestures::DragEnd({8, 1});
  gestures::SwipeStart({8, 1});
  gestures::Swipe({9, 1}, {1, 0});
  gestures::TouchUp({9, 1});
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"TouchDown", "DragStart", "Drag", "DragEnd", "SwipeStart", "Swipe", "TouchUp"}));
  gestures::Pinch(5);
  EXPECT_FLOAT_EQ(last.deltaPinch, 5);
  gestures::Pinch(-3);
  gestures::Pinch(0);
  gestures::PinchEnd();
  gestures::Twist(-12.5f);
  EXPECT_FLOAT_EQ(last.twistAngle, -12.5f);
  gestures::TwistEnd();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Pinch", "PinchOut", "Pinch", "PinchIn", "Pinch", "PinchEnd", "Twist",
                                              "TwistEnd"}));
}

TEST_F(EngineGesture, SwitchesTurnOffPinchingTwistingOrEverything) {
  Record({GestureType::Pinch, GestureType::PinchIn, GestureType::PinchEnd, GestureType::Twist, GestureType::TwistEnd,
          GestureType::SimpleTap, GestureType::Drag});
  gestures::SetPinchEnabled(false);
  EXPECT_FALSE(gestures::Pinch(-2));
  EXPECT_FALSE(gestures::PinchEnd());
  EXPECT_TRUE(gestures::Twist(10));
  EXPECT_EQ(Take(), std::vector<std::string>{"Twist"});
  gestures::SetPinchEnabled(true);
  gestures::SetTwistEnabled(false);
  EXPECT_FALSE(gestures::Twist(10));
  EXPECT_FALSE(gestures::TwistEnd());
  EXPECT_TRUE(gestures::Pinch(-2));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Pinch", "PinchIn"}));
  gestures::SetTwistEnabled(true);

  gestures::SetEnabled(false);
  EXPECT_FALSE(gestures::IsEnabled());
  EXPECT_FALSE(gestures::Tap({1, 1}, nullptr));
  EXPECT_FALSE(gestures::Drag({1, 1}, {1, 1}));
  EXPECT_FALSE(gestures::Pinch(1));
  EXPECT_TRUE(Take().empty());
  gestures::SetEnabled(true);
  EXPECT_TRUE(gestures::Tap({1, 1}, nullptr));
  EXPECT_EQ(Take(), std::vector<std::string>{"SimpleTap"});
}

TEST_F(EngineGesture, HandlersMayUnsubscribeAndSubscribeDuringADelivery) {
  std::vector<std::string> calls;
  gestures::Token self = 0, victim = 0;
  self = gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) {
    calls.push_back("self");
    gestures::Unsubscribe(self);
    gestures::Unsubscribe(victim);
    gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) { calls.push_back("newcomer"); });
  });
  victim = gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) { calls.push_back("victim"); });
  const gestures::Token stays =
      gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) { calls.push_back("stays"); });
  EXPECT_NE(self, victim);
  gestures::Tap({1, 1}, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "stays"}));
  calls.clear();
  gestures::Tap({1, 1}, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"stays", "newcomer"}));
  gestures::Unsubscribe(stays);
  gestures::Unsubscribe(stays);
  gestures::Unsubscribe(0);
  calls.clear();
  gestures::Tap({1, 1}, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"newcomer"});
}

TEST_F(EngineGesture, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  ExpectError("handler of gesture SimpleTap failed: boom");
  int ran = 0;
  gestures::Subscribe(GestureType::SimpleTap, [](const Gesture&) { throw std::runtime_error("boom"); });
  gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) { ++ran; });
  EXPECT_TRUE(gestures::Tap({1, 1}, nullptr));
  EXPECT_EQ(ran, 1);
}

TEST_F(EngineGesture, ATapWithoutAPickedEntityPicksByTheMainCameraRay) {
  Record({GestureType::SimpleTap});
  Entity* camObj = Entity::Create("MainCamera");
  camObj->setTag("MainCamera");
  camObj->transform().setPosition({0, 20, -20});
  camObj->transform().setEulerAngles({45, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 10;

  auto place = [](const char* name, const Vector3& at, int layer) {
    Entity* e = Entity::Create(name);
    e->setLayer(layer);
    e->transform().setPosition(at);
    e->AddComponent<BoxCollider>()->setSize({2, 2, 2});
    return e;
  };
  Entity* machine = place("machine_1", {3, 1, 2}, layers::kDefault);
  // A customer standing between the camera and the machine, on the agents' layer.
  place("customer", machine->transform().position() - camObj->transform().forward() * 4, layers::kAgents);
  const Vector3 screen = cam->WorldToScreenPoint(machine->transform().position());
  const Vector2 tap{screen.x, screen.y};

  gestures::Tap(tap);
  ASSERT_TRUE(last.picked);
  EXPECT_EQ(last.picked->name(), "customer") << "everything is pickable by default";
  gestures::SetPickMask(layers::Mask(layers::kDefault));
  gestures::Tap(tap);
  EXPECT_EQ(last.picked.get(), machine);
  gestures::Tap({tap.x - 300, tap.y});
  EXPECT_FALSE(last.picked) << "nothing under the finger";
  gestures::SetPickMask(0);
  gestures::Tap(tap);
  EXPECT_FALSE(last.picked) << "picking off";
  gestures::SetPickMask(layers::Mask(layers::kDefault));
  cam->setEnabled(false);
  gestures::Tap(tap);
  EXPECT_FALSE(last.picked) << "no main camera";
  // A camera set for picking need not be the main one.
  gestures::SetPickCamera(cam);
  cam->setEnabled(true);
  camObj->setTag("Untagged");
  gestures::Tap(tap);
  EXPECT_EQ(last.picked.get(), machine);
  EXPECT_EQ(Take().size(), 6u);
}

TEST_F(EngineGesture, ThePickMaskComesFromSceneData) {
  BuildEntities(Json::parse(R"({"name": "Touch", "components": [
      {"type": "GestureSettings", "pickMask": ["Default", "EditUI"]}]})"),
                nullptr, scenes::ActiveScene());
  EXPECT_EQ(gestures::PickMask(), layers::Mask(layers::kDefault) | layers::Mask(layers::kEditUI));
}

TEST_F(EngineGesture, StateEndsWithTheEngine) {
  int calls = 0;
  gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) { ++calls; });
  gestures::SetEnabled(false);
  gestures::SetPinchEnabled(false);
  gestures::SetPickMask(0);
  Restart();
  EXPECT_TRUE(gestures::IsEnabled());
  EXPECT_TRUE(gestures::IsPinchEnabled());
  EXPECT_EQ(gestures::PickMask(), layers::kAllLayers);
  gestures::Tap({1, 1}, nullptr);
  EXPECT_EQ(calls, 0);
}

TEST_F(EngineGesture, ATokenFromAnEarlierRunNeverUnsubscribesOneOfThisRun) {
  const gestures::Token old = gestures::Subscribe(GestureType::SimpleTap, [](const Gesture&) {});
  Restart();
  int calls = 0;
  gestures::Subscribe(GestureType::SimpleTap, [&](const Gesture&) { ++calls; });
  gestures::Unsubscribe(old);
  gestures::Tap({1, 1}, nullptr);
  EXPECT_EQ(calls, 1);
}

// Reads the pointer buttons the way a frame callback does.
class ButtonWatch : public Component {
  ENGINE_COMPONENT(ButtonWatch)
 public:
  std::vector<std::string> frames;
  void OnFrame() override {
    std::string s;
    if (input::GetButtonDown(0)) s += "down ";
    if (input::GetButton(0)) s += "held ";
    if (input::GetButtonUp(0)) s += "up ";
    if (input::GetButtonUp(1)) s += "up1 ";
    frames.push_back(s);
  }
};

TEST_F(EngineGesture, PointerButtonsCountForTheFrameTheyAreInjectedFor) {
  auto* w = Entity::Create("w")->AddComponent<ButtonWatch>();
  Frame();
  input::InjectButtonDown(0, {100, 200});
  EXPECT_TRUE(input::PointerPosition() == Vector2(100, 200));
  Frame();
  Frame();
  input::InjectButtonUp(0, {110, 210});
  input::InjectButtonUp(1, {110, 210});
  Frame();
  Frame();
  // A click inside one frame.
  input::InjectButtonDown(0, {1, 1});
  input::InjectButtonUp(0, {1, 1});
  Frame();
  EXPECT_EQ(w->frames, (std::vector<std::string>{"", "down held ", "held ", "up up1 ", "", "down up "}));
  EXPECT_FALSE(input::GetButtonDown(7));
  EXPECT_FALSE(input::GetButton(-1));
  input::InjectButtonDown(9, {5, 5});
  EXPECT_TRUE(input::PointerPosition() == Vector2(1, 1)) << "an unknown button is ignored";
}

}  // namespace
