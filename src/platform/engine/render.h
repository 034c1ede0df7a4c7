#pragma once
// Renderer stand-ins: they keep what would be drawn and report their world bounds.
// Particle systems only count and record their play state; text elements keep their text.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/material.h"
#include "platform/engine/math.h"

namespace engine {

class Renderer : public Component {
 public:
  // The world-space axis-aligned box around what it draws.
  virtual Bounds bounds() const = 0;
  // Shared with every renderer given the same materials; none draws with the default.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  // The first shared material, or none.
  std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
  void setSharedMaterial(std::shared_ptr<Material> m) { sharedMaterials = {std::move(m)}; }
};

class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  // The mesh's box in the entity's local space.
  Bounds localBounds{Vector3::Zero(), Vector3::One()};

  Bounds bounds() const override;
  // "center": [x, y, z], "size": [x, y, z], "enabled".
  void Load(const Json& props) override;
};

class LineRenderer : public Renderer {
  ENGINE_COMPONENT(LineRenderer)
 public:
  float startWidth = 1.0f, endWidth = 1.0f;
  Color startColor = Color::White(), endColor = Color::White();
  bool useWorldSpace = true;  // points are world positions, else local to the entity
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Keeps the first points; new ones are at the origin. Negative counts give 0.
  void setPositionCount(int count);
  void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
  // Out-of-range indices are ignored (GetPosition gives zero).
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  const std::vector<Vector3>& positions() const { return points_; }

  // Around the points in world space; a zero box at the entity without points.
  Bounds bounds() const override;
  // "positions": [[x, y, z], ...], "startWidth", "endWidth", "startColor", "endColor",
  // "useWorldSpace", "sortingLayerName", "sortingOrder", "enabled".
  void Load(const Json& props) override;

 private:
  std::vector<Vector3> points_;
};

// A line of text shown in the world (a frame counter, a label).
class TextElement : public Component {
  ENGINE_COMPONENT(TextElement)
 public:
  std::string text;
  // "text".
  void Load(const Json& props) override;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  // Starts (or restarts) the effect.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Plays since creation.
  int playCount() const { return plays_; }

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace engine
