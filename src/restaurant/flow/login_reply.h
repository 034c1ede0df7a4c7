#pragma once
// The one place where the game registers the server's login reply at start-up and
// removes it at exit (S2C_Handler::Register and Unregister of the server client); the
// launcher and the developer harness's alternative launcher call these. Registering also
// tells the server client how to save the running game, which a successful login reply
// does before it replaces the scenes.
namespace Tovu::Restaurant {

struct LoginReply {
  static void Register();
  static void Unregister();
};

}  // namespace Tovu::Restaurant
