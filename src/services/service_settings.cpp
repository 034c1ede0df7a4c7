#include "services/service_settings.h"

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/resources.h"

namespace Tovu::Settings {

namespace {
bool devTools = kDevToolsDefault;
bool resetHooked = false;
}  // namespace

bool DevToolsEnabled() { return devTools; }

void SetDevToolsEnabled(bool enabled) {
  devTools = enabled;
  if (!resetHooked) {
    resetHooked = true;
    engine::Engine::AddResetHook([] {
      devTools = kDevToolsDefault;
      resetHooked = false;
    });
  }
}

std::string AttributionDevKey() {
  const auto data = engine::resources::LoadTyped(kAttributionSettingsPath, "AttributionSettings");
  return data ? engine::json::GetString(*data, "DevKey") : std::string();
}

}  // namespace Tovu::Settings
