#include "framework/framework_components.h"

#include "framework/gl_line_drawer.h"
#include "platform/engine/registry.h"

namespace Tovu {

void RegisterFrameworkComponents() { engine::registry::Register<GLLineDrawer>(); }

}  // namespace Tovu
