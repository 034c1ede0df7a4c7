#include "restaurant/flow/login_reply.h"

#include "net/net_links.h"
#include "net/s2c_handler.h"
#include "restaurant/core/database_mgr.h"

namespace Tovu::Restaurant {

void LoginReply::Register() {
  NetCalls().saveRunningGame = [] { DatabaseMGR::Instance().SaveSceneInfo(); };
  S2C_Handler::Register();
}

void LoginReply::Unregister() { S2C_Handler::Unregister(); }

}  // namespace Tovu::Restaurant
