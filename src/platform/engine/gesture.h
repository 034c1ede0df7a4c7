#pragma once
// Touch gestures and pointer buttons. Headless, both are injected: by tests and by the
// runner's bot, through the same calls a touch backend would make.
//
// The gesture recogniser delivers each injected gesture at once, synchronously, to the
// handlers subscribed to its type, in subscription order. A handler may subscribe or
// unsubscribe (itself too) while a gesture is delivered; one unsubscribed during a
// delivery is not called by it any more, one subscribed during it waits for the next.
//
// Positions are pixels from the bottom-left corner of the screen. A gesture with a
// non-finite position or delta, and a tap outside the screen, is dropped. Switches: the
// whole recogniser, pinch recognition (pinch, pinch in/out, pinch end) and twist
// recognition (twist, twist end). Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/entity.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"

namespace engine {

class Camera;

namespace gestures {

enum class GestureType {
  SimpleTap,
  DragStart,
  Drag,
  DragEnd,
  SwipeStart,
  Swipe,
  Pinch,
  PinchIn,
  PinchOut,
  PinchEnd,
  Twist,
  TwistEnd,
  TouchDown,
  TouchUp,
};
std::string_view Name(GestureType type);

struct Gesture {
  GestureType type = GestureType::SimpleTap;
  Vector2 position;        // pixels
  Vector2 screenFraction;  // position / screen size: 0..1 on screen
  Vector2 delta;           // drag, swipe: pixels moved since the last step
  float deltaPinch = 0;    // pinch: change of the fingers' distance in pixels (> 0: apart)
  float twistAngle = 0;    // twist: degrees turned since the last step
  Ref<Entity> picked;      // the entity under the finger, or none
};

using Handler = std::function<void(const Gesture&)>;
using Token = uint64_t;

// Returns a token for Unsubscribe (never 0).
Token Subscribe(GestureType type, Handler handler);
// An unknown or spent token does nothing.
void Unsubscribe(Token token);

void SetEnabled(bool enabled);
bool IsEnabled();
void SetPinchEnabled(bool enabled);
bool IsPinchEnabled();
void SetTwistEnabled(bool enabled);
bool IsTwistEnabled();

// A tap injected without a picked entity picks the nearest box collider on these layers
// along the pick camera's ray through the tap (0: no picking).
void SetPickMask(int mask);
int PickMask();
// The camera picks are made with; none (the default) means the main camera.
void SetPickCamera(Camera* camera);

// Injection. Each returns whether the gesture was delivered (false when the recogniser
// or its switch is off, or the input is dropped).
bool Tap(const Vector2& position);
bool Tap(const Vector2& position, Entity* picked);
bool DragStart(const Vector2& position);
bool Drag(const Vector2& position, const Vector2& delta);
bool DragEnd(const Vector2& position);
bool SwipeStart(const Vector2& position);
bool Swipe(const Vector2& position, const Vector2& delta);
// Delivers the pinch, then pinch out (delta > 0) or pinch in (delta < 0). The position
// is the point between the fingers; none: the screen centre.
bool Pinch(float delta);
bool Pinch(float delta, const Vector2& position);
bool PinchEnd();
bool Twist(float angleDegrees);
bool TwistEnd();
bool TouchDown(const Vector2& position);
bool TouchUp(const Vector2& position);
// Any gesture as given; its screen fraction is filled in.
bool Inject(Gesture gesture);

}  // namespace gestures

// Recogniser settings authored in scene data: "pickMask" (a number or layer names).
class GestureSettings : public Component {
  ENGINE_COMPONENT(GestureSettings)
 public:
  int pickMask = layers::kAllLayers;
  void OnCreate() override;
  void Load(const Json& props) override;
};

// Pointer buttons (0 primary, 1 secondary, 2 middle) and the pointer position. A press
// or release counts for the frame in which it is injected, or, injected between frames,
// for the next frame.
namespace input {

constexpr int kButtonCount = 3;

bool GetButtonDown(int button);
bool GetButtonUp(int button);
// Held: down and not yet up.
bool GetButton(int button);
Vector2 PointerPosition();

void InjectButtonDown(int button, const Vector2& position);
void InjectButtonUp(int button, const Vector2& position);
void SetPointerPosition(const Vector2& position);

}  // namespace input

}  // namespace engine
