#pragma once
// Private to net/messages: what the message helpers need to know of a message type,
// derived once from its descriptor and kept for the run. The body scan reads the fields
// by number; writing and parsing read which fields can hold a -0.0 float or a message
// with fields of its own to look into.
//
//   const MessageShape& shape = ShapeOf(*login_ack::descriptor());
//   if (!shape.holdsFloat) ...   // no -0.0 anywhere in such a message
//
// Types come from the generated pool, whose descriptors live for the run. Any thread may
// ask; a type asked for before is found without taking a lock.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/wire_format_lite.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovu::Messages::detail {

enum class FieldKind : uint8_t { Message, String, Scalar };

struct MessageShape;
struct FieldShape {
  const google::protobuf::FieldDescriptor* field = nullptr;
  int number = 0;
  FieldKind kind = FieldKind::Scalar;
  // How a single value travels.
  google::protobuf::internal::WireFormatLite::WireType wire = google::protobuf::internal::WireFormatLite::WIRETYPE_VARINT;
  bool repeated = false;
  bool isFloat = false;     // float or double
  uint8_t valueSize = 0;    // a scalar's size in memory
  const MessageShape* sub = nullptr;  // a message field's type
};

struct MessageShape {
  // What an empty instance takes, as the runtime counts it (a type without a generated
  // class is given a generous figure), and how many list fields it has.
  size_t objectBytes = 0;
  size_t lists = 0;
  std::vector<FieldShape> fields;                   // by number
  std::vector<const FieldShape*> singularFloats;    // fields a -0.0 can sit in
  std::vector<const FieldShape*> messages;          // message fields, single and lists
  // This type, or a type it can hold at any depth, has a singular float field.
  bool holdsFloat = false;
  // The fields again, at their small numbers (no field there: a null `field`), so that a
  // field is found with one load.
  std::vector<FieldShape> byNumber;

  const FieldShape* Find(int number) const {
    if (static_cast<size_t>(number) < byNumber.size()) {
      const FieldShape& f = byNumber[static_cast<size_t>(number)];
      return f.field ? &f : nullptr;
    }
    return FindLarge(number);
  }
  const FieldShape* FindLarge(int number) const;
};

const MessageShape& ShapeOf(const google::protobuf::Descriptor& type);
// The shape of the message's type; a generated class is known by its class alone, without
// asking the message for its descriptor.
const MessageShape& ShapeOf(const google::protobuf::Message& message);

}  // namespace Tovu::Messages::detail
