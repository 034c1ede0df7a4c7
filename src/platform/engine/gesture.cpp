/*
 * Delivers gestures to subscribed handlers and keeps pointer button state for polling. The gesture
 * calls build a Gesture and hand it to Deliver, which applies the switches and checks and then
 * runs the handlers of that type. Their bool result says that the gesture passed the checks, not
 * that a handler was there. Button state works without callbacks: a press or release stores the
 * current frame number, and the queries compare it with the frame in which they are asked.
 */
#include "platform/engine/gesture.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/per_run.h"
#include "platform/engine/physics.h"

namespace engine {

namespace gestures {

namespace {

struct Subscription {
  GestureType type;
  // Shared so that a delivery in progress keeps the function alive when its handler unsubscribes
  // itself.
  std::shared_ptr<Handler> handler;
};

struct State {
  std::map<Token, Subscription> subs;  // in subscription order
  Token nextToken = 1;
  bool enabled = true;
  bool pinch = true;
  bool twist = true;
  int pickMask = layers::kAllLayers;
  Ref<Camera> pickCamera;
};

PerRun<State> g_state;
State& S() { return *g_state; }

bool IsPinchType(GestureType t) {
  return t == GestureType::Pinch || t == GestureType::PinchIn || t == GestureType::PinchOut ||
         t == GestureType::PinchEnd;
}
bool IsTwistType(GestureType t) { return t == GestureType::Twist || t == GestureType::TwistEnd; }

Vector2 ScreenSize() { return {static_cast<float>(app::ScreenWidth()), static_cast<float>(app::ScreenHeight())}; }

Vector2 ScreenCentre() { return ScreenSize() * 0.5f; }

bool OnScreen(const Vector2& p) {
  const Vector2 s = ScreenSize();
  // The edges count as inside, so x = 1080 is on a 1080 wide screen. With a zero screen size
  // nothing is.
  return s.x > 0 && s.y > 0 && p.x >= 0 && p.x <= s.x && p.y >= 0 && p.y <= s.y;
}

Entity* Pick(const Vector2& position) {
  State& s = S();
  if (s.pickMask == 0) return nullptr;
  Camera* cam = s.pickCamera.getLive();
  // Falls back to the main camera when the chosen one is gone, disabled or on an inactive entity.
  if (!cam || !cam->isActiveAndEnabled()) cam = Camera::Main();
  if (!cam) return nullptr;
  const Ray ray = cam->ScreenPointToRay(position);
  // The ray's length is the depth between the clip planes: 0.5 and 100 give 99.5.
  const float reach = cam->farClipPlane - cam->nearClipPlane;
  auto hit = physics::Raycast(ray, reach, {s.pickMask, nullptr});
  return hit ? hit->entity : nullptr;
}

bool Deliver(Gesture g) {
  State& s = S();
  if (!s.enabled) return false;
  // A switch also silences the end event, so turning pinch off in mid-gesture means that no
  // PinchEnd arrives.
  if ((IsPinchType(g.type) && !s.pinch) || (IsTwistType(g.type) && !s.twist)) return false;
  if (!g.position.IsFinite() || !g.delta.IsFinite() || !std::isfinite(g.deltaPinch) || !std::isfinite(g.twistAngle))
    return false;
  // Only taps must lie on the screen; a drag or swipe may run past the edge and is still
  // delivered.
  if (g.type == GestureType::SimpleTap && !OnScreen(g.position)) return false;
  const Vector2 size = ScreenSize();
  // Overwrites whatever the caller put there: x = 270 on a 1080 wide screen gives 0.25. For
  // gestures off the screen the fraction can be below 0 or above 1.
  g.screenFraction = {size.x > 0 ? g.position.x / size.x : 0.0f, size.y > 0 ? g.position.y / size.y : 0.0f};

  // Handlers may subscribe or unsubscribe while they run, which would disturb a loop over the map
  // itself. One added during a delivery first sees the next gesture.
  std::vector<std::pair<Token, std::shared_ptr<Handler>>> batch;
  for (const auto& [token, sub] : s.subs)
    if (sub.type == g.type) batch.emplace_back(token, sub.handler);
  for (auto& [token, handler] : batch) {
    if (S().subs.count(token) == 0) continue;  // unsubscribed by an earlier handler
    // An exception is logged and ends only its own handler; the remaining ones still run.
    try {
      (*handler)(g);
    } catch (...) {
      LogCallbackError("handler", "gesture " + std::string(Name(g.type)), std::current_exception());
    }
  }
  return true;
}

Gesture Make(GestureType type, const Vector2& position) {
  Gesture g;
  g.type = type;
  g.position = position;
  return g;
}

}  // namespace

std::string_view Name(GestureType type) {
  switch (type) {
    case GestureType::SimpleTap:
      return "SimpleTap";
    case GestureType::DragStart:
      return "DragStart";
    case GestureType::Drag:
      return "Drag";
    case GestureType::DragEnd:
      return "DragEnd";
    case GestureType::SwipeStart:
      return "SwipeStart";
    case GestureType::Swipe:
      return "Swipe";
    case GestureType::Pinch:
      return "Pinch";
    case GestureType::PinchIn:
      return "PinchIn";
    case GestureType::PinchOut:
      return "PinchOut";
    case GestureType::PinchEnd:
      return "PinchEnd";
    case GestureType::Twist:
      return "Twist";
    case GestureType::TwistEnd:
      return "TwistEnd";
    case GestureType::TouchDown:
      return "TouchDown";
    case GestureType::TouchUp:
      return "TouchUp";
  }
  return "Unknown";
}

Token Subscribe(GestureType type, Handler handler) {
  State& s = S();
  // A token is handed out even for an empty handler. Nothing is stored for it, since calling an
  // empty function would throw, and unsubscribing it does nothing.
  const Token t = detail::RunScopedId(s.nextToken++);
  if (handler) s.subs.emplace(t, Subscription{type, std::make_shared<Handler>(std::move(handler))});
  return t;
}

// An unknown or already removed token is ignored. Inside a handler this also stops a delivery
// still pending in the same batch.
void Unsubscribe(Token token) { S().subs.erase(token); }

void SetEnabled(bool enabled) { S().enabled = enabled; }
bool IsEnabled() { return S().enabled; }
void SetPinchEnabled(bool enabled) { S().pinch = enabled; }
bool IsPinchEnabled() { return S().pinch; }
void SetTwistEnabled(bool enabled) { S().twist = enabled; }
bool IsTwistEnabled() { return S().twist; }
void SetPickMask(int mask) { S().pickMask = mask; }
int PickMask() { return S().pickMask; }
void SetPickCamera(Camera* camera) { S().pickCamera = Ref<Camera>(camera); }

bool Tap(const Vector2& position) {
  // No pick for a tap that would be dropped anyway.
  if (!IsEnabled() || !position.IsFinite() || !OnScreen(position)) return false;
  // The raycast is done here, before Deliver, which repeats the checks for callers that bring
  // their own picked entity.
  return Tap(position, Pick(position));
}

// Takes the caller's pick as it is, without a raycast; null means that nothing was hit.
bool Tap(const Vector2& position, Entity* picked) {
  Gesture g = Make(GestureType::SimpleTap, position);
  g.picked = Ref<Entity>(picked);
  return Deliver(std::move(g));
}

bool DragStart(const Vector2& position) { return Deliver(Make(GestureType::DragStart, position)); }

bool Drag(const Vector2& position, const Vector2& delta) {
  Gesture g = Make(GestureType::Drag, position);
  g.delta = delta;
  return Deliver(std::move(g));
}

bool DragEnd(const Vector2& position) { return Deliver(Make(GestureType::DragEnd, position)); }
bool SwipeStart(const Vector2& position) { return Deliver(Make(GestureType::SwipeStart, position)); }

bool Swipe(const Vector2& position, const Vector2& delta) {
  Gesture g = Make(GestureType::Swipe, position);
  g.delta = delta;
  return Deliver(std::move(g));
}

bool Pinch(float delta) { return Pinch(delta, ScreenCentre()); }

bool Pinch(float delta, const Vector2& position) {
  Gesture g = Make(GestureType::Pinch, position);
  g.deltaPinch = delta;
  // Passed as a copy because `g` is used again below. If the general event is dropped, the
  // directional one is not tried.
  if (!Deliver(g)) return false;
  if (delta != 0.0f) {
    // A delta of 0.2 sends Pinch and then PinchOut, -0.2 sends Pinch and then PinchIn, and 0 sends
    // Pinch alone.
    g.type = delta > 0.0f ? GestureType::PinchOut : GestureType::PinchIn;
    Deliver(g);
  }
  return true;
}

bool PinchEnd() { return Deliver(Make(GestureType::PinchEnd, ScreenCentre())); }

bool Twist(float angleDegrees) {
  Gesture g = Make(GestureType::Twist, ScreenCentre());
  g.twistAngle = angleDegrees;
  return Deliver(std::move(g));
}

bool TwistEnd() { return Deliver(Make(GestureType::TwistEnd, ScreenCentre())); }
bool TouchDown(const Vector2& position) { return Deliver(Make(GestureType::TouchDown, position)); }
bool TouchUp(const Vector2& position) { return Deliver(Make(GestureType::TouchUp, position)); }
// The caller fills in the fields, but the same switches and checks apply as for the other
// gestures.
bool Inject(Gesture gesture) { return Deliver(std::move(gesture)); }

}  // namespace gestures

// Load only stores the mask, and this call puts it into effect, so Load has to run first for an
// authored value to count.
void GestureSettings::OnCreate() { gestures::SetPickMask(pickMask); }

void GestureSettings::Load(const Json& props) { pickMask = detail::GetMask(props, "pickMask", pickMask); }

namespace input {

namespace {
struct Buttons {
  // -1 stands for never, so an untouched button does not look pressed or released in frame 0.
  int64_t downFrame[kButtonCount] = {-1, -1, -1};
  int64_t upFrame[kButtonCount] = {-1, -1, -1};
  bool held[kButtonCount] = {false, false, false};
  Vector2 position;
};

PerRun<Buttons> g_buttons;
Buttons& B() { return *g_buttons; }

// Guards the array accesses: an unknown button reads as not pressed, and injecting one does
// nothing.
bool Valid(int button) { return button >= 0 && button < kButtonCount; }
}  // namespace

// Stays true for the whole frame of the press and lapses when the frame count moves on, so nothing
// has to be reset.
bool GetButtonDown(int button) { return Valid(button) && B().downFrame[button] == time::FrameCount(); }
bool GetButtonUp(int button) { return Valid(button) && B().upFrame[button] == time::FrameCount(); }
bool GetButton(int button) { return Valid(button) && B().held[button]; }
Vector2 PointerPosition() { return B().position; }

void SetPointerPosition(const Vector2& position) {
  // A position that is not finite is ignored and the last good one stays; a button event that came
  // with it still counts.
  if (position.IsFinite()) B().position = position;
}

void InjectButtonDown(int button, const Vector2& position) {
  if (!Valid(button)) return;
  SetPointerPosition(position);
  B().downFrame[button] = time::FrameCount();
  B().held[button] = true;
}

void InjectButtonUp(int button, const Vector2& position) {
  if (!Valid(button)) return;
  SetPointerPosition(position);
  // downFrame is left alone, so a press and release within one frame are both seen by
  // GetButtonDown and GetButtonUp, while GetButton is already false.
  B().upFrame[button] = time::FrameCount();
  B().held[button] = false;
}

}  // namespace input

}  // namespace engine
