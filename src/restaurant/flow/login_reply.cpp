#include "restaurant/flow/login_reply.h"

namespace Tovu::Restaurant {

// S2C_Handler::Register() joins here with the server client.
void LoginReply::Register() {}

// S2C_Handler::Unregister() joins here with the server client.
void LoginReply::Unregister() {}

}  // namespace Tovu::Restaurant
