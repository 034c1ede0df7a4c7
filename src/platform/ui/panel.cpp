#include "platform/ui/panel.h"

#include "platform/engine/log.h"
#include "platform/ui/package.h"
#include "platform/ui/state.h"

namespace ui {

void Panel::CreateUI() {
  if (ui_ || tried_) return;
  tried_ = true;
  if (!Package::GetByName(packageName)) {
    engine::log::Error("UI panel '" + entity().name() + "': package '" + packageName + "' is not added", detail::kTag);
    return;
  }
  ui_ = std::dynamic_pointer_cast<ui::Component>(Package::CreateObject(packageName, componentName));
  if (ui_) ui_->setOpaque(opaque_);
}

void Panel::SetOpaque(bool opaque) {
  opaque_ = opaque;
  if (ui_) ui_->setOpaque(opaque);
}

void Panel::SetScale(float unitsPerUIUnit) {
  transform().setLocalScale(engine::Vector3(unitsPerUIUnit, unitsPerUIUnit, unitsPerUIUnit));
}

void Panel::OnFirstFrame() {
  if (!packageName.empty() && !componentName.empty()) CreateUI();
}

void Panel::OnDestroyed() {
  if (ui_) ui_->Dispose();
  ui_.reset();
}

void Panel::Load(const engine::Json& props) {
  packageName = engine::json::GetString(props, "packageName", packageName);
  componentName = engine::json::GetString(props, "componentName", componentName);
  const std::string mode = engine::json::GetString(props, "renderMode", "world");
  renderMode = mode == "screen" ? RenderMode::ScreenSpaceOverlay : RenderMode::WorldSpace;
}

}  // namespace ui
