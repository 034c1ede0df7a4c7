#pragma once
// The launcher's registration of the server's login reply (its parser and handler) and
// its removal at exit. The server client (net/) brings S2C_Handler::Register and
// Unregister; these two are where they are called, and do nothing until it is there.
namespace Tovu::Restaurant {

struct LoginReply {
  static void Register();
  static void Unregister();
};

}  // namespace Tovu::Restaurant
