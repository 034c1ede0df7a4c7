#include "restaurant/economy/world_links.h"

#include <memory>

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

WorldLinks& WorldCalls() {
  static std::unique_ptr<WorldLinks> links;
  if (!links) {
    links = std::make_unique<WorldLinks>();
    engine::Engine::AddResetHook([] { links.reset(); });
  }
  return *links;
}

}  // namespace Tovu::Restaurant
