#include "services/service_settings.h"

#include "platform/engine/engine.h"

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

}  // namespace Tovu::Settings
