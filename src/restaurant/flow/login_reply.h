#pragma once
// The one place where the game registers the server's login reply (its parser and
// handler) at start-up and removes it at exit: S2C_Handler::Register and Unregister of
// the server client (net/). The launcher and the developer harness's alternative launcher
// call these. Until the server client is there they do nothing.
#include <functional>

namespace Tovu::Restaurant {

struct LoginReply {
  static void Register();
  static void Unregister();
  // Tests see the calls: both replaced until the engine shuts down.
  static void ReplaceForTests(std::function<void()> registration, std::function<void()> removal);
};

}  // namespace Tovu::Restaurant
