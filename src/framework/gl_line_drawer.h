#pragma once
// GLLineDrawer: shows a polyline through its list of 3D points with the line renderer of
// its object (added when missing), drawn with one material shared by every drawer (made
// on first use from the built-in shader "Particles/Additive"; without that shader an
// error is logged and lines are drawn without a material), on the sorting layer "UI"
// with order -1. A new drawer shows 0 points in red, 0.05 wide, in world space.
//
// Code fills ListLinePos (assigning it marks the line for redrawing; code that edits the
// list in place sets IsLineInfoUpdated itself). The renderer is handed the points and the
// style in the interface-drawing pass, only while IsLineInfoUpdated is set.
//
// With IsDrawPosByMouse ("IsDrawPosByMouse" in scene data), the pointer draws: a press of
// the primary button adds the world point at distance 1 in front of the main camera under
// the pointer and turns the line green; its release turns it red; a release of the
// secondary button clears the line. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/gui_pass.h"
#include "platform/engine/material.h"
#include "platform/engine/render.h"

namespace Tovu {

class GLLineDrawer : public engine::Component {
  ENGINE_COMPONENT(GLLineDrawer)

 public:
  static constexpr const char* kShaderName = "Particles/Additive";

  class LineRendererParam {
   public:
    float WidthLineStart = 0.05f;
    float WidthLineEnd = 0.05f;
    engine::Color colorLineStart{1, 0, 0, 1};
    engine::Color colorLineEnd{1, 0, 0, 1};
    bool isUseWorldSpace = true;
  };

  // The shared material; made on first read (none when the shader is missing).
  static const std::shared_ptr<engine::Material>& S_LineMaterial();
  static void S_LineMaterial(std::shared_ptr<engine::Material> material);

  LineRendererParam LineParam;
  bool IsLineInfoUpdated = false;
  bool IsDrawPosByMouse = false;

  std::vector<engine::Vector3>& ListLinePos();
  void ListLinePos(std::vector<engine::Vector3> points);

  // Applies LineParam to the renderer now.
  void UpdateLineParam();
  static void UpdateLineParam(engine::LineRenderer& renderer, const LineRendererParam& param);

  // The renderer it draws with (none once that was destroyed).
  engine::LineRenderer* LineRenderer() const { return _lineRenderer.getLive(); }
  // The points last handed to the renderer.
  const std::vector<engine::Vector3>& AryPos() const { return _aryPos; }

  void Init();
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void Load(const engine::Json& props) override;
  // The interface-drawing pass.
  void OnGUI();

 private:
  engine::Ref<engine::LineRenderer> _lineRenderer;
  std::optional<std::vector<engine::Vector3>> _listLinePos;
  std::vector<engine::Vector3> _aryPos;
  engine::gui::Token _guiToken = 0;
};

}  // namespace Tovu
