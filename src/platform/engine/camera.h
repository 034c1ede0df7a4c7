#pragma once
// Camera and light stand-ins. Nothing renders headless; they hold their settings and
// do the screen geometry the game needs.
//
// Screen points are pixels from the bottom-left corner of the screen
// (app::ScreenWidth() x app::ScreenHeight()). A camera looks along its entity's
// forward (+z); in camera space it looks down -z, with +x right and +y up.
#include <memory>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace engine {

// What a camera clears its target to before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order among cameras
  int cullingMask = layers::kAllLayers;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // A base camera draws its scene, then the overlay cameras of its stack in order.
  enum class RenderType { Base, Overlay };
  RenderType renderType = RenderType::Base;
  std::vector<Ref<Camera>> cameraStack;  // entries of destroyed cameras read as empty
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  // Draws into this texture instead of the screen; none: the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // Draws once, now. Headless it records: the renderers it sees (enabled, on active
  // entities that are not being destroyed, on a layer in the culling mask), in creation
  // order, become the picture of the target texture (or of the screen).
  void Render();
  int renderCount() const { return renders_; }
  // The picture of the last Render; valid until the next one.
  const Picture& lastPicture() const { return last_; }

  // The first active, enabled camera on an entity tagged "MainCamera"; none otherwise.
  static Camera* Main();

  // Screen width over height (1 without a screen).
  float aspect() const;
  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(const Vector2& screen) const;
  // x, y in pixels; z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The world point at screen (x, y) and distance z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // A camera-space direction (+z pointing back at the viewer) in world space.
  Vector3 CameraToWorldDirection(const Vector3& cameraSpace) const;

  // "orthographic", "orthographicSize", "fieldOfView", "nearClipPlane", "farClipPlane",
  // "depth", "cullingMask" (number or layer names), "backgroundColor", "enabled".
  void Load(const Json& props) override;

 private:
  // Half the view size at distance 1 (perspective) or at any distance (orthographic).
  Vector2 HalfExtent(float distance) const;
  int renders_ = 0;
  Picture last_;
};

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  int cullingMask = layers::kAllLayers;

  // "lightType" ("Directional", "Point", "Spot"), "color", "intensity", "cullingMask", "enabled".
  void Load(const Json& props) override;
};

// Scene-wide lighting; back to its defaults when the engine shuts down.
namespace lighting {
// The ambient light's intensity factor (1 by default).
float AmbientIntensity();
void SetAmbientIntensity(float intensity);
}  // namespace lighting

}  // namespace engine
