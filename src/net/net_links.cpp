#include "net/net_links.h"

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

NetLinks& NetCalls() {
  static NetLinks links;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::AddResetHook([] {
      links = NetLinks{};
      hooked = false;
    });
  }
  return links;
}

}  // namespace Tovu::Restaurant
