#pragma once
// The current revision of the server protocol: every message class (global namespace,
// write them as `::login_ack`), the ids and status codes (Tovu::Restaurant::Protobuf),
// the descriptor holders, and the helpers of contract.h every message goes through.
#include "net/messages/contract.h"
#include "net/messages/csbase.pb.h"
#include "net/messages/csminimall.pb.h"
#include "net/messages/csspace.pb.h"
#include "net/messages/error_code.pb.h"
#include "net/messages/msg_type.pb.h"

// The descriptor holders of the schema files.
class CsbaseReflection : public Tovu::Messages::FileHolder<common_ack> {};
class CsspaceReflection : public Tovu::Messages::FileHolder<building_info> {};
class CsminimallReflection : public Tovu::Messages::FileHolder<minimall_user_info> {};

namespace Tovu::Restaurant::Protobuf {
class MsgTypeReflection : public Tovu::Messages::FileHolder<MESSAGE_TYPE> {};
class ErrorCodeReflection : public Tovu::Messages::FileHolder<ERROR_TYPE> {};
}  // namespace Tovu::Restaurant::Protobuf

namespace Tovu::Messages {
// The default instance of the class an id carries (the class named like the id, in lower
// case); New() on it makes a message to parse into. Null for an id with no class: 21, 22
// and any number that names no member.
const Message* PrototypeFor(Tovu::Restaurant::Protobuf::MESSAGE_TYPE id);
}  // namespace Tovu::Messages
