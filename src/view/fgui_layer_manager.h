#pragma once
// The three full-size layers of the UI root (a manager on "ManagerRoot" itself):
// "Background", "UI" (where views go) and "Overlay", in that order, so Overlay draws
// topmost. Each follows the root's size through its size-changed event.
//
//   FGUILayerManager::Instance()->Initialize(1136, 640, 0);
//   auto layer = FGUILayerManager::Instance()->GetUILayer();
//
// Whoever disposes the root's children (the screen stack's Clear) takes the layers with
// them: InitLayers and GetLayer check that each layer is alive and still on the root, and
// build the missing ones again (same names, appended to the root); a layer that is alive
// but off the root goes back on it, with whatever it holds. GetLayer before the layers
// were first built, or with a value outside ELayerType, throws ArgumentOutOfRange.
// Main thread only.
#include <memory>
#include <vector>

#include "framework/singleton.h"
#include "platform/ui/toolkit.h"

namespace Tovu::FGUI {

class FGUILayerManager : public Singleton<FGUILayerManager, IDependeniceMode> {
  ENGINE_COMPONENT(FGUILayerManager)

 public:
  enum class ELayerType { Background = 0, UI = 1, Overlay = 2 };
  static constexpr int kLayerCount = 3;
  static const char* LayerName(ELayerType type);

  using Singleton::Initialize;
  // Stores the design size, takes the render layer "UI", applies the content scale,
  // builds the layers (once) and moves the manager's object to the render layer.
  void Initialize(int designResolutionX, int designResolutionY, int screenMatchMode);
  // The UI root's content scale: the design size fitted to the screen by the mode.
  void ApplyDesignResolution(int designResolutionX, int designResolutionY, int screenMatchMode);
  // Builds the layers; afterwards only repairs them.
  void InitLayers();
  std::shared_ptr<ui::Component> GetLayer(ELayerType type);
  std::shared_ptr<ui::Component> GetUILayer() { return GetLayer(ELayerType::UI); }

  int DesignResolutionX() const { return _designResolutionX; }
  int DesignResolutionY() const { return _designResolutionY; }
  // The engine render layer named "UI".
  int RenderLayer() const { return _iLayer; }

  void OnDestroyed() override;

 private:
  std::shared_ptr<ui::Component> MakeLayer(ELayerType type);
  // Puts `layer` on the root at the root's size, resized with it from now on.
  void Attach(const std::shared_ptr<ui::Component>& layer);
  void RepairLayers();

  std::vector<std::shared_ptr<ui::Component>> _listLayers;
  int _iLayer = -1;
  int _designResolutionX = 1136;
  int _designResolutionY = 640;
};

}  // namespace Tovu::FGUI
