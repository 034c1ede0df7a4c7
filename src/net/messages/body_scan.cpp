#include "net/messages/body_scan.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "net/messages/message_shape.h"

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

using detail::FieldKind;
using detail::FieldShape;
using detail::MessageShape;

// The object itself and the arrays of its lists.
size_t ObjectCost(const MessageShape& shape) { return Block(shape.objectBytes) + shape.lists * kListArray; }

// Records are followed by their end positions rather than by the reader's limits, which
// it keeps out of line: a field that runs past the end of its record shows when the
// record's loop ends.
class Scanner {
 public:
  Scanner(const uint8_t* data, int size, size_t budget) : in_(data, size), size_(size), budget_(budget) {}

  void Run(const MessageShape& top) {
    if (Charge(ObjectCost(top))) Message(top, 0, size_);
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
  // Reads a length and checks it stays inside the record that ends at byte `end`.
  bool Length(int& length, int end) {
    if (!in_.ReadVarintSizeAsInt(&length)) return Bad("bad length");
    if (length > end - in_.CurrentPosition()) return Bad("length past the end");
    return true;
  }
  bool Skip(int count) { return in_.Skip(count) || Bad("truncated value"); }

  // Fields until the record ends at byte `end`.
  bool Message(const MessageShape& shape, int depth, int end) {
    bool holdsUnknown = false;
    while (in_.CurrentPosition() < end) {
      const uint32_t tag = in_.ReadTagNoLastTag();
      if (tag == 0) return Bad("bad tag");
      const FieldShape* f = shape.Find(static_cast<int>(WFL::GetTagFieldNumber(tag)));
      const WireType wire = WFL::GetTagWireType(tag);
      const bool packed = f && f->repeated && f->kind == FieldKind::Scalar && wire == WFL::WIRETYPE_LENGTH_DELIMITED;
      const bool ok = f && (wire == f->wire || packed) ? Known(*f, packed, depth, end)
                                                       : Unknown(tag, holdsUnknown, depth, end);
      if (!ok) return false;
    }
    return in_.CurrentPosition() == end || Bad("a field runs past the end of its record");
  }

  bool Known(const FieldShape& f, bool packed, int depth, int end) {
    const size_t slot = f.repeated ? kPointerSlot : 0;
    int length = 0;
    switch (f.kind) {
      case FieldKind::Message:
        return Length(length, end) && Charge(ObjectCost(*f.sub) + slot) && Deeper(depth + 1) &&
               Message(*f.sub, depth + 1, in_.CurrentPosition() + length);
      case FieldKind::String:
        return Length(length, end) && Charge(StringCost(static_cast<size_t>(length)) + slot) && Skip(length);
      case FieldKind::Scalar: break;
    }
    const size_t value = f.repeated ? 2 * size_t{f.valueSize} : 0;
    if (packed) {
      // At most one value per byte for varints, one per 4 or 8 bytes for the fixed kinds.
      if (!Length(length, end)) return false;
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

  bool Unknown(uint32_t tag, bool& holdsUnknown, int depth, int end) {
    const auto number = static_cast<int>(WFL::GetTagFieldNumber(tag));
    if (number == 0) return Bad("field number 0");
    result.unknownFields = true;
    if (!std::exchange(holdsUnknown, true) && !Charge(kUnknownSet)) return false;
    if (!Charge(kUnknownEntry)) return false;
    int length = 0;
    switch (WFL::GetTagWireType(tag)) {
      case WFL::WIRETYPE_LENGTH_DELIMITED:
        return Length(length, end) && Charge(StringCost(static_cast<size_t>(length))) && Skip(length);
      case WFL::WIRETYPE_START_GROUP:
        return Charge(kUnknownGroup) && Deeper(depth + 1) && Group(number, depth + 1, end);
      case WFL::WIRETYPE_END_GROUP: return Bad("end of a group that was not opened");
      default: return Value(WFL::GetTagWireType(tag));
    }
  }

  // An unknown group's fields, up to its end tag, inside the record that ends at `end`.
  bool Group(int number, int depth, int end) {
    bool holdsUnknown = true;  // the group's set was charged with it
    for (;;) {
      if (in_.CurrentPosition() >= end) return Bad("group not closed");
      const uint32_t tag = in_.ReadTagNoLastTag();
      if (tag == 0) return Bad("bad tag");
      if (WFL::GetTagWireType(tag) == WFL::WIRETYPE_END_GROUP)
        return static_cast<int>(WFL::GetTagFieldNumber(tag)) == number || Bad("group closed by another number");
      if (!Unknown(tag, holdsUnknown, depth, end)) return false;
    }
  }

  pb::io::CodedInputStream in_;
  const int size_;
  const size_t budget_;
};

}  // namespace

namespace {

BodyScan Scan(const MessageShape& shape, std::span<const uint8_t> body, size_t budget) {
  if (body.size() > static_cast<size_t>(INT_MAX)) {
    BodyScan tooLarge;
    tooLarge.verdict = BodyScan::Verdict::Malformed;
    tooLarge.error = "too large";
    return tooLarge;
  }
  Scanner scanner(body.data(), static_cast<int>(body.size()), budget);
  scanner.Run(shape);
  return std::move(scanner.result);
}

}  // namespace

BodyScan ScanBody(const pb::Descriptor& type, std::span<const uint8_t> body, size_t budget) {
  return Scan(detail::ShapeOf(type), body, budget);
}

BodyScan ScanBody(const pb::Descriptor& type, std::string_view body, size_t budget) {
  return ScanBody(type, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()), budget);
}

BodyScan ScanBody(const pb::Message& message, std::span<const uint8_t> body, size_t budget) {
  return Scan(detail::ShapeOf(message), body, budget);
}

}  // namespace Tovu::Messages
