#pragma once
// A world-space UI panel: an engine component that shows one component of an added
// package on its entity. The panel owns the UI; destroying the entity disposes it.
#include <memory>
#include <string>

#include "platform/engine/entity.h"

namespace ui {

class Component;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Panel : public engine::Component {
  ENGINE_COMPONENT(UIPanel)
 public:
  std::string packageName;
  std::string componentName;
  RenderMode renderMode = RenderMode::WorldSpace;

  // Builds the UI now (otherwise on the first frame). Once built, later calls do
  // nothing; a missing package or component logs one error and builds nothing.
  void CreateUI();
  const std::shared_ptr<ui::Component>& ui() const { return ui_; }
  // Whether the panel's UI catches touches.
  void SetOpaque(bool opaque);
  bool opaque() const { return opaque_; }
  // World units of one UI unit (the entity's local scale on all three axes).
  void SetScale(float unitsPerUIUnit);

  void OnFirstFrame() override;
  void OnDestroyed() override;
  // {"packageName": "...", "componentName": "...", "renderMode": "world"|"screen"}
  void Load(const engine::Json& props) override;

 private:
  std::shared_ptr<ui::Component> ui_;
  bool opaque_ = true;
  bool tried_ = false;
};

}  // namespace ui
