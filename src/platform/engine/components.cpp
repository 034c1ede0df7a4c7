#include "platform/engine/physics.h"
#include "platform/engine/registry.h"

namespace engine {

// The engine's own component types, available to scene and template data.
void RegisterEngineComponents() { registry::Register<BoxCollider>(); }

}  // namespace engine
