#pragma once
// What every wire message offers beyond the generated class: value equality and hash,
// writing without -0.0 floats, parsing that keeps no unknown fields and gives an error
// text, names for logs. Code that writes, reads or compares messages goes through these,
// never through SerializeAsString, ParseFromArray or MessageDifferencer directly: unknown
// fields are dropped as a body is read, so a message that only these helpers have read
// holds none, and writing does not look for them.
//
// Generated names: the field `user_id` is read with user_id(), set with set_user_id(),
// numbered by kUserIdFieldNumber; a list is changed through mutable_x() or add_x(). A
// sub-message getter returns a default instance when the record is absent, so presence is
// has_x(), never a null check. Copies are deep (copy constructor, or New() and CopyFrom).
// Never pass a null char pointer to a string setter.
#include <google/protobuf/generated_enum_reflection.h>
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tovu::Messages {

using google::protobuf::Message;
struct BodyScan;

// Same type and every field equal, in field order: floats by IEEE == (0 equals -0, a NaN
// equals nothing), a present sub-message never equals an absent one, lists element by
// element. A message always equals itself. Unknown fields do not count.
bool Equals(const Message& a, const Message& b);

// Starts at 1 and mixes in every field not at its default; equal messages hash alike.
// For use inside the process only.
size_t Hash(const Message& message);

// The wire body: ascending field order, defaults and -0.0 left out, present sub-messages
// always written. Only a type that can hold a float is searched for -0.0 (whether it can
// is learnt once per type). Throws std::length_error past 2 GiB.
std::string Serialize(const Message& message);
// Exactly the byte count Serialize gives.
size_t Size(const Message& message);

// The body Serialize gives, sized once and written into the caller's buffer (behind a
// frame header, say). The message must stay as it is, and alive, until WriteTo is done.
//
//   const SizedBody body(message);
//   std::vector<uint8_t> out(8 + body.size());
//   body.WriteTo(out.data() + 8);
class SizedBody {
 public:
  // Throws std::length_error past 2 GiB.
  explicit SizedBody(const Message& message);
  size_t size() const { return size_; }
  // Writes exactly size() bytes at `out`.
  void WriteTo(uint8_t* out) const;

 private:
  std::unique_ptr<Message> keep_;  // the cleaned copy, when the message needed one
  const Message* message_;
  size_t size_ = 0;
};

// Non-default scalars of `from` replace those of `into` (-0.0 counts as default),
// sub-messages merge, lists append. Both must be of one type (std::invalid_argument).
void Merge(Message& into, const Message& from);

struct ParseResult {
  bool ok = false;
  std::string error;  // why the body was refused; empty when ok
  explicit operator bool() const { return ok; }
};
// Reads a body into a cleared `out`; on failure `out` is left cleared. Fields the type does
// not know are skipped and gone: one pass over the bytes (ScanBody) tells whether there
// are any to drop. Strings holding invalid UTF-8 fail the whole body.
[[nodiscard]] ParseResult Parse(Message& out, std::string_view body);
[[nodiscard]] ParseResult Parse(Message& out, std::span<const uint8_t> body);
// The same for a body ScanBody has read through (verdict Fits): what the scan found says
// whether unknown fields are there to drop, so the message is not looked through again.
[[nodiscard]] ParseResult Parse(Message& out, std::span<const uint8_t> body, const BodyScan& scan);
// Reads a body over what `out` holds: scalars replace, sub-messages merge, lists append.
// On failure `out` may hold part of the body.
[[nodiscard]] ParseResult MergeFromBody(Message& out, std::string_view body);

// The proto3 JSON text (lowerCamelCase names, defaults omitted). Never log it: use DebugDump.
std::string ToString(const Message& message);
// The JSON text with every non-empty `password`, `email` and `uuid` shown as "***".
std::string DebugDump(const Message& message);

// The member name of an enumeration value for logs: LOGIN_REQ gives "LoginReq",
// MINIMALL_GET_CS_SHOP_HR_REQ "MinimallGetCsShopHrReq"; a number that names no member
// gives its decimal text.
std::string MemberName(const google::protobuf::EnumDescriptor* type, int value);
template <class E>
  requires google::protobuf::is_proto_enum<E>::value
std::string MemberName(E value) {
  return MemberName(google::protobuf::GetEnumDescriptor<E>(), static_cast<int>(value));
}

// Base of a schema file's descriptor holder, which finds the file through one of its
// message classes or enumerations. The descriptor is built on first use and kept.
template <class T>
struct FileHolder {
  static const google::protobuf::FileDescriptor* Descriptor() {
    if constexpr (std::is_enum_v<T>)
      return google::protobuf::GetEnumDescriptor<T>()->file();
    else
      return T::descriptor()->file();
  }
};

// Sends the protobuf runtime's own log lines to the engine log (tag "net"); a line the
// runtime writes while Parse runs becomes part of that parse's error text instead.
// Parse and Serialize call it; calling it again does nothing.
void RouteRuntimeLog();

}  // namespace Tovu::Messages
