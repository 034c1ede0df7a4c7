#include "view/fgui_layer_manager.h"

#include "framework/exceptions.h"
#include "platform/engine/layers.h"

namespace Tovu::FGUI {

const char* FGUILayerManager::LayerName(ELayerType type) {
  switch (type) {
    case ELayerType::Background: return "Background";
    case ELayerType::UI: return "UI";
    case ELayerType::Overlay: return "Overlay";
  }
  return "";
}

void FGUILayerManager::Initialize(int designResolutionX, int designResolutionY,
                                  int screenMatchMode) {
  _designResolutionX = designResolutionX;
  _designResolutionY = designResolutionY;
  _iLayer = engine::layers::NameToLayer("UI");
  ApplyDesignResolution(_designResolutionX, _designResolutionY, screenMatchMode);
  InitLayers();
  entity().setLayer(_iLayer);
}

void FGUILayerManager::ApplyDesignResolution(int designResolutionX, int designResolutionY,
                                             int screenMatchMode) {
  ui::Root::Instance().SetContentScale(designResolutionX, designResolutionY, screenMatchMode);
}

void FGUILayerManager::InitLayers() {
  if (!_listLayers.empty()) {
    RepairLayers();
    return;
  }
  for (int i = 0; i < kLayerCount; ++i) {
    _listLayers.push_back(MakeLayer(static_cast<ELayerType>(i)));
    Attach(_listLayers.back());
  }
}

std::shared_ptr<ui::Component> FGUILayerManager::GetLayer(ELayerType type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(_listLayers.size())) throw ArgumentOutOfRange("type");
  RepairLayers();
  return _listLayers[static_cast<size_t>(index)];
}

std::shared_ptr<ui::Component> FGUILayerManager::MakeLayer(ELayerType type) {
  auto layer = std::make_shared<ui::Component>();
  layer->setName(LayerName(type));
  layer->setDisplayName(LayerName(type));
  return layer;
}

void FGUILayerManager::Attach(const std::shared_ptr<ui::Component>& layer) {
  ui::Root& root = ui::Root::Instance();
  layer->SetSize(root.width(), root.height());
  std::weak_ptr<ui::Component> weak = layer;
  root.onSizeChanged().Remove(layer.get());
  root.onSizeChanged().Add(layer.get(), [weak](ui::EventContext&) {
    if (auto l = weak.lock())
      l->SetSize(ui::Root::Instance().width(), ui::Root::Instance().height());
  });
  root.AddChild(layer);
}

void FGUILayerManager::RepairLayers() {
  ui::Root& root = ui::Root::Instance();
  for (auto& layer : _listLayers) {
    if (!layer->isDisposed() && layer->parent() == &root) continue;
    // The handler of a disposed layer goes with it; its address is free only after this.
    root.onSizeChanged().Remove(layer.get());
    if (layer->isDisposed())
      layer = MakeLayer(static_cast<ELayerType>(&layer - _listLayers.data()));
    Attach(layer);
  }
}

void FGUILayerManager::OnDestroyed() {
  if (!ui::Root::Exists()) return;
  for (auto& layer : _listLayers) ui::Root::Instance().onSizeChanged().Remove(layer.get());
}

}  // namespace Tovu::FGUI
