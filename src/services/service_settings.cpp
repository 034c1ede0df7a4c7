#include "services/service_settings.h"

#include "platform/engine/json.h"
#include "platform/engine/resources.h"

namespace Tovu::Settings {

std::string AttributionDevKey() {
  const auto data = engine::resources::LoadTyped(kAttributionSettingsPath, "AttributionSettings");
  return data ? engine::json::GetString(*data, "DevKey") : std::string();
}

}  // namespace Tovu::Settings
