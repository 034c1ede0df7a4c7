#include "net/messages/body_scan.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pb = google::protobuf;
using WireType = pb::internal::WireFormatLite::WireType;
using WFL = pb::internal::WireFormatLite;

namespace Tovu::Messages {
namespace {

// What one heap block of `n` bytes really takes: the allocator's header and rounding.
constexpr size_t Block(size_t n) { return std::max<size_t>(32, (n + 8 + 15) / 16 * 16); }
// A list's slot per entry: a pointer or the value, twice over for the list's doubling.
constexpr size_t kPointerSlot = 2 * sizeof(void*);
// The array behind a list, beyond its slots.
constexpr size_t kListArray = Block(8);
// A string the runtime allocates: the object, and its characters once past the inline ones
// (a first assignment may reserve twice the inline capacity).
constexpr size_t kInlineChars = 15;
size_t StringCost(size_t length) {
  return Block(sizeof(std::string)) + (length > kInlineChars ? Block(std::max(length, 2 * kInlineChars) + 1) : 0);
}
// Unknown fields: the message's first one allocates the set that holds them; each then
// takes an entry of the set's list (16 bytes, doubled); a group holds a set of its own.
constexpr size_t kUnknownSet = Block(48);
constexpr size_t kUnknownEntry = 2 * 16;
constexpr size_t kUnknownGroup = Block(24);

enum class Kind : uint8_t { Message, String, Scalar };

struct Shape;
struct FieldShape {
  int number = 0;
  Kind kind = Kind::Scalar;
  WireType wire = WFL::WIRETYPE_VARINT;  // how a single value travels
  bool repeated = false;
  uint8_t valueSize = 0;  // a scalar's size in memory
  const Shape* sub = nullptr;
};

// What the scan needs of a message type, derived once from its descriptor.
struct Shape {
  size_t objectCost = 0;  // the object itself and the arrays of its lists
  std::vector<FieldShape> fields;  // by number
  const FieldShape* Find(int number) const {
    const auto it = std::lower_bound(fields.begin(), fields.end(), number,
                                     [](const FieldShape& f, int n) { return f.number < n; });
    return it != fields.end() && it->number == number ? &*it : nullptr;
  }
};

class Shapes {
 public:
  const Shape& Of(const pb::Descriptor& type) {
    {
      std::shared_lock<std::shared_mutex> lock(mutex_);
      if (const auto it = shapes_.find(&type); it != shapes_.end()) return *it->second;
    }
    std::unique_lock<std::shared_mutex> lock(mutex_);
    return Build(type);
  }

 private:
  // Under the lock; a type that holds itself finds its own entry already there.
  const Shape& Build(const pb::Descriptor& type) {
    if (const auto it = shapes_.find(&type); it != shapes_.end()) return *it->second;
    Shape& shape = *shapes_.emplace(&type, std::make_unique<Shape>()).first->second;
    const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(&type);
    // An empty instance's own count is its object size; a type without a generated class
    // is given a generous one.
    size_t object = prototype ? prototype->SpaceUsedLong() : 64 + 48 * static_cast<size_t>(type.field_count());
    size_t lists = 0;
    for (int k = 0; k < type.field_count(); ++k) {
      const pb::FieldDescriptor& f = *type.field(k);
      FieldShape fs;
      fs.number = f.number();
      fs.repeated = f.is_repeated();
      fs.wire = WFL::WireTypeForFieldType(static_cast<WFL::FieldType>(f.type()));
      if (fs.repeated) ++lists;
      switch (f.cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
          fs.kind = Kind::Message;
          fs.sub = &Build(*f.message_type());
          break;
        case pb::FieldDescriptor::CPPTYPE_STRING: fs.kind = Kind::String; break;
        case pb::FieldDescriptor::CPPTYPE_INT64:
        case pb::FieldDescriptor::CPPTYPE_UINT64:
        case pb::FieldDescriptor::CPPTYPE_DOUBLE: fs.valueSize = 8; break;
        case pb::FieldDescriptor::CPPTYPE_BOOL: fs.valueSize = 1; break;
        default: fs.valueSize = 4; break;
      }
      shape.fields.push_back(fs);
    }
    std::sort(shape.fields.begin(), shape.fields.end(),
              [](const FieldShape& a, const FieldShape& b) { return a.number < b.number; });
    shape.objectCost = Block(object) + lists * kListArray;
    return shape;
  }

  std::shared_mutex mutex_;
  std::unordered_map<const pb::Descriptor*, std::unique_ptr<Shape>> shapes_;
};

Shapes& AllShapes() {
  static Shapes shapes;
  return shapes;
}

class Scanner {
 public:
  Scanner(const uint8_t* data, int size, size_t budget) : in_(data, size), budget_(budget) { in_.PushLimit(size); }

  void Run(const Shape& top) {
    if (Charge(top.objectCost)) Message(top, 0);
  }
  BodyScan result;

 private:
  bool Charge(size_t bytes) {
    result.decodedBytes += bytes;
    if (result.decodedBytes <= budget_) return true;
    result.verdict = BodyScan::Verdict::OverBudget;
    return false;
  }
  bool Bad(const char* what) {
    result.verdict = BodyScan::Verdict::Malformed;
    result.error = std::string(what) + " at byte " + std::to_string(in_.CurrentPosition());
    return false;
  }
  // As deep as the runtime nests, never less.
  bool Deeper(int depth) {
    return depth <= pb::io::CodedInputStream::GetDefaultRecursionLimit() || Bad("nesting too deep");
  }
  // Reads a length and checks it stays inside the enclosing record.
  bool Length(int& length) {
    if (!in_.ReadVarintSizeAsInt(&length)) return Bad("bad length");
    if (length > in_.BytesUntilLimit()) return Bad("length past the end");
    return true;
  }
  bool Skip(int count) { return in_.Skip(count) || Bad("truncated value"); }

  // Fields until the enclosing record ends.
  bool Message(const Shape& shape, int depth) {
    bool holdsUnknown = false;
    while (in_.BytesUntilLimit() > 0) {
      const uint32_t tag = in_.ReadTagNoLastTag();
      if (tag == 0) return Bad("bad tag");
      const FieldShape* f = shape.Find(static_cast<int>(WFL::GetTagFieldNumber(tag)));
      const WireType wire = WFL::GetTagWireType(tag);
      const bool packed = f && f->repeated && f->kind == Kind::Scalar && wire == WFL::WIRETYPE_LENGTH_DELIMITED;
      const bool ok = f && (wire == f->wire || packed) ? Known(*f, packed, depth) : Unknown(tag, holdsUnknown, depth);
      if (!ok) return false;
    }
    return true;
  }

  bool Known(const FieldShape& f, bool packed, int depth) {
    const size_t slot = f.repeated ? kPointerSlot : 0;
    int length = 0;
    switch (f.kind) {
      case Kind::Message: {
        if (!Length(length) || !Charge(f.sub->objectCost + slot) || !Deeper(depth + 1)) return false;
        const auto limit = in_.PushLimit(length);
        if (!Message(*f.sub, depth + 1)) return false;
        in_.PopLimit(limit);
        return true;
      }
      case Kind::String:
        return Length(length) && Charge(StringCost(static_cast<size_t>(length)) + slot) && Skip(length);
      case Kind::Scalar: break;
    }
    const size_t value = f.repeated ? 2 * size_t{f.valueSize} : 0;
    if (packed) {
      // At most one value per byte for varints, one per 4 or 8 bytes for the fixed kinds.
      if (!Length(length)) return false;
      const size_t width = f.wire == WFL::WIRETYPE_FIXED32 ? 4 : f.wire == WFL::WIRETYPE_FIXED64 ? 8 : 1;
      return Charge(static_cast<size_t>(length) / width * value) && Skip(length);
    }
    return Charge(value) && Value(f.wire);
  }

  // A varint or fixed-width value.
  bool Value(WireType wire) {
    uint64_t ignored;
    switch (wire) {
      case WFL::WIRETYPE_VARINT: return in_.ReadVarint64(&ignored) || Bad("truncated varint");
      case WFL::WIRETYPE_FIXED64: return Skip(8);
      case WFL::WIRETYPE_FIXED32: return Skip(4);
      default: return Bad("bad wire type");
    }
  }

  bool Unknown(uint32_t tag, bool& holdsUnknown, int depth) {
    const auto number = static_cast<int>(WFL::GetTagFieldNumber(tag));
    if (number == 0) return Bad("field number 0");
    result.unknownFields = true;
    if (!std::exchange(holdsUnknown, true) && !Charge(kUnknownSet)) return false;
    if (!Charge(kUnknownEntry)) return false;
    int length = 0;
    switch (WFL::GetTagWireType(tag)) {
      case WFL::WIRETYPE_LENGTH_DELIMITED:
        return Length(length) && Charge(StringCost(static_cast<size_t>(length))) && Skip(length);
      case WFL::WIRETYPE_START_GROUP: return Charge(kUnknownGroup) && Deeper(depth + 1) && Group(number, depth + 1);
      case WFL::WIRETYPE_END_GROUP: return Bad("end of a group that was not opened");
      default: return Value(WFL::GetTagWireType(tag));
    }
  }

  // An unknown group's fields, up to its end tag.
  bool Group(int number, int depth) {
    bool holdsUnknown = true;  // the group's set was charged with it
    for (;;) {
      if (in_.BytesUntilLimit() <= 0) return Bad("group not closed");
      const uint32_t tag = in_.ReadTagNoLastTag();
      if (tag == 0) return Bad("bad tag");
      if (WFL::GetTagWireType(tag) == WFL::WIRETYPE_END_GROUP)
        return static_cast<int>(WFL::GetTagFieldNumber(tag)) == number || Bad("group closed by another number");
      if (!Unknown(tag, holdsUnknown, depth)) return false;
    }
  }

  pb::io::CodedInputStream in_;
  const size_t budget_;
};

}  // namespace

BodyScan ScanBody(const pb::Descriptor& type, std::span<const uint8_t> body, size_t budget) {
  if (body.size() > static_cast<size_t>(INT_MAX)) {
    BodyScan tooLarge;
    tooLarge.verdict = BodyScan::Verdict::Malformed;
    tooLarge.error = "too large";
    return tooLarge;
  }
  Scanner scanner(body.data(), static_cast<int>(body.size()), budget);
  scanner.Run(AllShapes().Of(type));
  return std::move(scanner.result);
}

BodyScan ScanBody(const pb::Descriptor& type, std::string_view body, size_t budget) {
  return ScanBody(type, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()), budget);
}

}  // namespace Tovu::Messages
