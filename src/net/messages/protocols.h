#pragma once
// The superseded revision of the server protocol, reached as Tovu::Restaurant::Protocols.
// Its classes share 50 short names with the current ones (`Protocols::login_ack` is not
// `::login_ack`): never put a using-directive for it in a file that uses current messages.
#include "net/messages/contract.h"
#include "net/messages/superseded/cspayload.pb.h"
#include "net/messages/superseded/error_code.pb.h"
#include "net/messages/superseded/msg_type.pb.h"

// The schema keeps its package, so the generated code lives in the package's namespace.
namespace Plov::Ashcairn::Protocols {
class CspayloadReflection : public Tovu::Messages::FileHolder<common_ack> {};
class MsgTypeReflection : public Tovu::Messages::FileHolder<MESSAGE_TYPE> {};
class ErrorCodeReflection : public Tovu::Messages::FileHolder<ERROR_TYPE> {};
}  // namespace Plov::Ashcairn::Protocols

namespace Tovu::Restaurant {
namespace Protocols = ::Plov::Ashcairn::Protocols;
}  // namespace Tovu::Restaurant

namespace Tovu::Messages {
// As for the current ids: the class of this revision named like the id, or null.
const Message* PrototypeFor(Tovu::Restaurant::Protocols::MESSAGE_TYPE id);
}  // namespace Tovu::Messages
