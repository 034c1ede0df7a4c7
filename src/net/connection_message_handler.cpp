#include "net/connection_message_handler.h"

#include <google/protobuf/descriptor.h>

namespace Tovu::detail {

bool CarriesCredentials(const google::protobuf::Message& message) {
  return message.GetDescriptor()->FindFieldByName("password") != nullptr;
}

}  // namespace Tovu::detail
