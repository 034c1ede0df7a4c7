#include "services/service_settings.h"

#include "platform/engine/json.h"
#include "platform/engine/per_run.h"
#include "platform/engine/resources.h"

namespace Tovu::Settings {

namespace {
struct DevTools {
  bool enabled = kDevToolsDefault;
};
engine::PerRun<DevTools> g_devTools;
}  // namespace

bool DevToolsEnabled() { return g_devTools->enabled; }

void SetDevToolsEnabled(bool enabled) { g_devTools->enabled = enabled; }

std::string AttributionDevKey() {
  const auto data = engine::resources::LoadTyped(kAttributionSettingsPath, "AttributionSettings");
  return data ? engine::json::GetString(*data, "DevKey") : std::string();
}

}  // namespace Tovu::Settings
