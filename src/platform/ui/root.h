#pragma once
// The UI root and the stage (pointer and key input).
//
// The root is one component per engine run, as large as the screen divided by the content
// scale: with a design size W x H, match mode 0 scales by min(screenW / W, screenH / H),
// mode 1 by screenW / W, mode 2 by screenH / H. Its onSizeChanged runs whenever its size
// changes (a new content scale or a new screen size, picked up at the next frame).
#include <memory>

#include "platform/ui/component.h"

namespace engine {
class Camera;
}

namespace ui {

class Window;

enum class ScreenMatchMode { MatchWidthOrHeight = 0, MatchWidth = 1, MatchHeight = 2 };

class Root : public Component {
 public:
  // Created on first use; disposed when the engine shuts down.
  static Root& Instance();
  static bool Exists();

  // A design size of zero or less is refused with an error; an unknown mode counts as 0.
  void SetContentScale(int designWidth, int designHeight, int matchMode);
  float contentScaleFactor() const { return scale_; }
  int designWidth() const { return designWidth_; }
  int designHeight() const { return designHeight_; }
  ScreenMatchMode matchMode() const { return mode_; }
  // Sets the engine's screen size and applies it at once.
  void SetScreenSize(int width, int height);
  // Applies the engine's current screen size (the frame step does it every frame).
  void RefreshScreenSize();

  void ShowWindow(Window* window);
  void HideWindow(Window* window);
  void HideWindowImmediately(Window* window);

  // The element with keyboard focus (a text input), or none.
  Object* focus() const;
  void SetFocus(Object* element);
  void ClearFocus() { SetFocus(nullptr); }

  Root();

 private:
  void Apply(int screenWidth, int screenHeight);
  float scale_ = 1;
  int designWidth_ = 0, designHeight_ = 0;
  ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
  int screenWidth_ = 0, screenHeight_ = 0;
};

// Pointer input in screen pixels (tests and the runner inject it). A touch that begins
// and ends on an element clicks it, unless a long press began meanwhile.
namespace stage {
void TouchBegin(float screenX, float screenY);
// Begins a touch on `element` itself, wherever it is (for tests of covered elements).
void TouchBeginOn(Object* element);
void TouchMove(float screenX, float screenY);
void TouchEnd();
bool isTouchDown();
// Whether the pointer (the last touch position) is over a touchable UI element.
bool IsTouchOverUI();
Vector2 pointerPosition();  // in root coordinates
// The topmost touchable element under a point of the root's space, or none.
std::shared_ptr<Object> HitTest(Vector2 rootPoint);
// One key press to the focused text input.
void TypeKey(int keyCode, char32_t character = 0);
// The camera that draws the UI: an orthographic camera on the entity "Stage Camera",
// seeing the UI layer, made with the root in the active scene. None once destroyed.
engine::Camera* StageCamera();
}  // namespace stage

// The font of text fields that set none.
void SetDefaultFont(std::string font);
const std::string& DefaultFont();

}  // namespace ui
