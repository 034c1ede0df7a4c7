#include "platform/engine/engine.h"
#include "restaurant/world/agent_links.h"
#include "restaurant/world/economy_links.h"

namespace Tovu::Restaurant {

namespace {
template <class T>
T& Hooked(T& links, bool& hooked) {
  if (!hooked && engine::Engine::IsStarted()) {
    hooked = true;
    engine::Engine::AddResetHook([&links, &hooked] {
      links = T{};
      hooked = false;
    });
  }
  return links;
}
}  // namespace

EconomyLinks& Economy() {
  static EconomyLinks links;
  static bool hooked = false;
  if (!hooked && engine::Engine::IsStarted()) BindEconomyDefaults(links);
  return Hooked(links, hooked);
}

AgentLinks& Agents() {
  static AgentLinks links;
  static bool hooked = false;
  return Hooked(links, hooked);
}

}  // namespace Tovu::Restaurant
