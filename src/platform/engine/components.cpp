#include "platform/engine/registry.h"

namespace engine {

// The engine's own component types, available to scene and template data.
void RegisterEngineComponents() {}

}  // namespace engine
