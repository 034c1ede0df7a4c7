#include "restaurant/flow/login_reply.h"

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

namespace {
struct Calls {
  std::function<void()> registration, removal;
  bool hooked = false;
};

Calls& Replaced() {
  static Calls calls;
  return calls;
}
}  // namespace

// S2C_Handler::Register() joins here with the server client.
void LoginReply::Register() {
  if (Replaced().registration) Replaced().registration();
}

// S2C_Handler::Unregister() joins here with the server client.
void LoginReply::Unregister() {
  if (Replaced().removal) Replaced().removal();
}

void LoginReply::ReplaceForTests(std::function<void()> registration, std::function<void()> removal) {
  Calls& c = Replaced();
  c.registration = std::move(registration);
  c.removal = std::move(removal);
  if (c.hooked) return;
  c.hooked = true;
  engine::Engine::AddResetHook([] { Replaced() = Calls{}; });
}

}  // namespace Tovu::Restaurant
