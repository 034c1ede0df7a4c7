#include "services/ui_framework_config.h"

#include "platform/engine/per_run.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "UIFrameworkConfig";
engine::PerRun<std::shared_ptr<UIFrameworkConfig>> g_instance;

void Hold(std::shared_ptr<UIFrameworkConfig> config) { *g_instance = std::move(config); }
}  // namespace

std::shared_ptr<UIFrameworkConfig> UIFrameworkConfig::FromJson(const engine::Json& data) {
  namespace json = engine::json;
  auto c = std::make_shared<UIFrameworkConfig>();
  c->DesignResolutionX = json::GetInt(data, "DesignResolutionX", c->DesignResolutionX);
  c->DesignResolutionY = json::GetInt(data, "DesignResolutionY", c->DesignResolutionY);
  if (c->DesignResolutionX <= 0 || c->DesignResolutionY <= 0) {
    engine::log::Error("UIFrameworkConfig design resolution " + std::to_string(c->DesignResolutionX) + " x " +
                           std::to_string(c->DesignResolutionY) + " is not positive; using 1136 x 640",
                       kTag);
    c->DesignResolutionX = kDefaultDesignX;
    c->DesignResolutionY = kDefaultDesignY;
  }
  const int mode = json::GetInt(data, "UIScreenMatchMode", 0);
  if (mode < 0 || mode > 2) {
    engine::log::Warning("UIFrameworkConfig screen match mode " + std::to_string(mode) + " is unknown; using 0", kTag);
    c->UIScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  } else {
    c->UIScreenMatchMode = static_cast<ScreenMatchMode>(mode);
  }
  c->UIPackage_FolderPath = json::GetString(data, "UIPackage_FolderPath", c->UIPackage_FolderPath);
  c->UIPackage_DefaultPackagePath = json::GetString(data, "UIPackage_DefaultPackagePath", c->UIPackage_DefaultPackagePath);
  c->UIPackage_DefaultPackageName = json::GetString(data, "UIPackage_DefaultPackageName", c->UIPackage_DefaultPackageName);
  return c;
}

std::shared_ptr<UIFrameworkConfig> UIFrameworkConfig::Load(std::string_view path) {
  auto data = engine::resources::LoadTyped(path, "UIFrameworkConfig");
  return data ? FromJson(*data) : nullptr;
}

std::shared_ptr<UIFrameworkConfig> UIFrameworkConfig::Instance() {
  const auto& held = *g_instance;
  if (held) return held;
  if (auto loaded = Load(DEFAULT_ASSET_PATH))
    Hold(std::move(loaded));
  else if (!engine::resources::Exists(DEFAULT_ASSET_PATH))
    Hold(std::make_shared<UIFrameworkConfig>());
  if (!held) engine::log::Error("no config exist", kTag);
  return held;
}

void UIFrameworkConfig::Initialize(std::string_view configPath) {
  if (auto loaded = Load(configPath)) Hold(std::move(loaded));
}

}  // namespace Tovu
