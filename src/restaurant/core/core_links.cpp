#include "restaurant/core/core_links.h"

#include <memory>

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

CoreLinks& Links() {
  static std::unique_ptr<CoreLinks> links;
  if (!links) {
    links = std::make_unique<CoreLinks>();
    engine::Engine::AddResetHook([] { links.reset(); });
  }
  return *links;
}

}  // namespace Tovu::Restaurant
