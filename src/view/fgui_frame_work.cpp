#include "view/fgui_frame_work.h"

#include "view/fgui_layer_manager.h"
#include "view/view_manager.h"
#include "view/view_skin.h"
#include "services/ui_framework_config.h"

namespace Tovu::FGUI {

void FGUIFrameWork::Initialize(std::string_view configPath) {
  UIFrameworkConfig::Initialize(configPath);
  // With no settings to be had ("no config exist" is logged) the defaults still apply.
  auto config = UIFrameworkConfig::Instance();
  if (!config) config = std::make_shared<UIFrameworkConfig>();
  FGUILayerManager::Instance()->Initialize(config->DesignResolutionX, config->DesignResolutionY,
                                           static_cast<int>(config->UIScreenMatchMode));
  Inner::FGUI::UIFrameWork::Initialize();
}

void FGUIFrameWork::Clear() {
  ViewSkinLibrary::Instance()->Clear();
  ViewManager::Instance()->DestroyAllViews();
}

}  // namespace Tovu::FGUI

namespace Tovu::Inner::FGUI {

void UIFrameWork::Initialize() {
  Tovu::FGUI::ViewSkinLibrary::Instance()->Initialize();
  Tovu::FGUI::ViewCacheManager::Instance()->Initialize();
  Tovu::FGUI::ViewManager::Instance()->Initialize();
}

}  // namespace Tovu::Inner::FGUI
