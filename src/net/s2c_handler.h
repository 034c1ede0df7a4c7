#pragma once
// S2C_Handler: the server replies the game handles. The launcher registers them at
// start-up and removes them on exit; nothing here connects or sends.
//
//   S2C_Handler::Register();     // LoginAck's parser (bodies up to 64 KiB), the network manager, OnLoginReturn
//   S2C_Handler::Unregister();   // takes OnLoginReturn off again (creates no manager)
//
// A login reply counts only while a login request waits for it (the first reply ends the
// wait). It is a failure with a warning, changing nothing, when it is not a decodable
// login_ack, has no common record or carries a non-zero status ("Login failed: status N",
// with the server's text cleaned for the log). A success saves the running restaurant
// (NetCalls().saveRunningGame), sets IsLogin and loads "Scene1" alone behind the loading
// view.
#include <google/protobuf/message.h>

#include "net/messages/messages.h"

namespace Tovu::Restaurant {

class S2C_Handler {
 public:
  static void Register();
  static void InitProtocolMap();
  static void Unregister();
  // True when the status is 0.
  static bool CheckCommonError(const ::common_ack& commonAck);
  // The reply handler of LoginAck; `message` is null when the body failed to decode.
  static void OnLoginReturn(const google::protobuf::Message* message);
};

}  // namespace Tovu::Restaurant
