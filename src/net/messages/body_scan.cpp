#include "net/messages/body_scan.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/parse_context.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "net/messages/message_shape.h"

namespace pb = google::protobuf;
namespace pbi = google::protobuf::internal;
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

// The bytes are read with the runtime's own decoders of tags, lengths and varints, which
// may look up to 10 bytes ahead; within the body's last 16 bytes they read a zero-padded
// copy of them instead, so nothing past the body is touched. Records are followed by
// their end pointers; a field that runs past the end of its record shows when the
// record's loop ends. Without kCount nothing is charged.
template <bool kCount>
class Scanner {
 public:
  Scanner(BodyScan& result, std::span<const uint8_t> body, size_t budget)
      : result(result),
        begin_(reinterpret_cast<const char*>(body.data())),
        end_(begin_ + body.size()),
        tailBegin_(end_ - std::min<std::ptrdiff_t>(end_ - begin_, kLookAhead)),
        budget_(budget) {
    if (end_ - tailBegin_ == kLookAhead)
      std::memcpy(tail_, tailBegin_, kLookAhead);  // a copy of known size, done in place
    else
      std::memcpy(tail_, tailBegin_, static_cast<size_t>(end_ - tailBegin_));
  }

  void Run(const MessageShape& top) {
    if (Charge(ObjectCost(top))) Message(top, begin_, end_, 0);
  }

 private:
  static constexpr std::ptrdiff_t kLookAhead = 16;

  bool Charge(size_t bytes) {
    if constexpr (!kCount) return true;
    result.decodedBytes += bytes;
    if (result.decodedBytes <= budget_) return true;
    result.verdict = BodyScan::Verdict::OverBudget;
    return false;
  }
  // `at` is where the field that failed begins.
  std::nullptr_t Bad(const char* what, const char* at) {
    result.verdict = BodyScan::Verdict::Malformed;
    result.error = std::string(what) + " at byte " + std::to_string(at - begin_);
    return nullptr;
  }

  // `read` decodes at the pointer it is given and returns the pointer past what it read,
  // or null.
  template <class Read>
  const char* Guarded(const char* p, Read&& read) const {
    if (end_ - p >= kLookAhead) return read(p);
    const char* q = read(tail_ + (p - tailBegin_));
    return q && q - tail_ <= end_ - tailBegin_ ? tailBegin_ + (q - tail_) : nullptr;
  }
  const char* Tag(const char* p, uint32_t& tag) const {
    return Guarded(p, [&tag](const char* q) { return pbi::ReadTag(q, &tag); });
  }
  const char* Varint(const char* p, const char* field) {
    const char* q = Guarded(p, [](const char* r) {
      uint64_t ignored;
      return pbi::ParseBigVarint(r, &ignored);
    });
    return q ? q : Bad("truncated varint", field);
  }
  // A length, which must stay inside the record that ends at `end`; then `length` bytes.
  const char* Length(const char* p, const char* end, const char* field, int& length) {
    p = Guarded(p, [&length](const char* q) {
      length = static_cast<int>(pbi::ReadSize(&q));
      return q;
    });
    if (!p) return Bad("bad length", field);
    return length <= end - p ? p : Bad("length past the end", field);
  }
  const char* Skip(const char* p, const char* end, std::ptrdiff_t count, const char* field) {
    return count <= end - p ? p + count : Bad("truncated value", field);
  }
  // As deep as the runtime nests, never less.
  bool Deeper(int depth, const char* field) {
    return depth <= pb::io::CodedInputStream::GetDefaultRecursionLimit() || Bad("nesting too deep", field);
  }

  // Fields from `p` until the record ends at `end`.
  const char* Message(const MessageShape& shape, const char* p, const char* end, int depth) {
    bool holdsUnknown = false;
    const char* field = p;
    while (p < end) {
      field = p;
      uint32_t tag;
      p = Tag(p, tag);
      if (!p || tag == 0) return Bad("bad tag", field);
      const auto wire = static_cast<WireType>(tag & 7);
      const FieldShape* f = shape.Find(static_cast<int>(tag >> 3));
      const bool packed = f && f->repeated && f->kind == FieldKind::Scalar && wire == WFL::WIRETYPE_LENGTH_DELIMITED;
      p = f && (wire == f->wire || packed) ? Known(*f, packed, p, end, field, depth)
                                           : Unknown(tag, holdsUnknown, p, end, field, depth);
      if (!p) return nullptr;
    }
    return p == end ? p : Bad("a field runs past the end of its record", field);
  }

  const char* Known(const FieldShape& f, bool packed, const char* p, const char* end, const char* field, int depth) {
    const size_t slot = f.repeated ? kPointerSlot : 0;
    int length = 0;
    switch (f.kind) {
      case FieldKind::Message:
        if (!(p = Length(p, end, field, length))) return nullptr;
        if (!Charge(ObjectCost(*f.sub) + slot) || !Deeper(depth + 1, field)) return nullptr;
        return Message(*f.sub, p, p + length, depth + 1);
      case FieldKind::String:
        if (!(p = Length(p, end, field, length))) return nullptr;
        return Charge(StringCost(static_cast<size_t>(length)) + slot) ? p + length : nullptr;
      case FieldKind::Scalar: break;
    }
    const size_t value = f.repeated ? 2 * size_t{f.valueSize} : 0;
    if (packed) {
      // At most one value per byte for varints, one per 4 or 8 bytes for the fixed kinds.
      if (!(p = Length(p, end, field, length))) return nullptr;
      const size_t width = f.wire == WFL::WIRETYPE_FIXED32 ? 4 : f.wire == WFL::WIRETYPE_FIXED64 ? 8 : 1;
      return Charge(static_cast<size_t>(length) / width * value) ? p + length : nullptr;
    }
    return Charge(value) ? Value(f.wire, p, end, field) : nullptr;
  }

  // A varint or fixed-width value.
  const char* Value(WireType wire, const char* p, const char* end, const char* field) {
    switch (wire) {
      case WFL::WIRETYPE_VARINT: return Varint(p, field);
      case WFL::WIRETYPE_FIXED64: return Skip(p, end, 8, field);
      case WFL::WIRETYPE_FIXED32: return Skip(p, end, 4, field);
      default: return Bad("bad wire type", field);
    }
  }

  const char* Unknown(uint32_t tag, bool& holdsUnknown, const char* p, const char* end, const char* field, int depth) {
    const auto number = static_cast<int>(tag >> 3);
    if (number == 0) return Bad("field number 0", field);
    result.unknownFields = true;
    if (!std::exchange(holdsUnknown, true) && !Charge(kUnknownSet)) return nullptr;
    if (!Charge(kUnknownEntry)) return nullptr;
    int length = 0;
    switch (const auto wire = static_cast<WireType>(tag & 7)) {
      case WFL::WIRETYPE_LENGTH_DELIMITED:
        if (!(p = Length(p, end, field, length))) return nullptr;
        return Charge(StringCost(static_cast<size_t>(length))) ? p + length : nullptr;
      case WFL::WIRETYPE_START_GROUP:
        if (!Charge(kUnknownGroup) || !Deeper(depth + 1, field)) return nullptr;
        return Group(number, p, end, field, depth + 1);
      case WFL::WIRETYPE_END_GROUP: return Bad("end of a group that was not opened", field);
      default: return Value(wire, p, end, field);
    }
  }

  // An unknown group's fields, up to its end tag, inside the record that ends at `end`.
  const char* Group(int number, const char* p, const char* end, const char* opened, int depth) {
    bool holdsUnknown = true;  // the group's set was charged with it
    for (;;) {
      if (p >= end) return Bad("group not closed", opened);
      const char* field = p;
      uint32_t tag;
      p = Tag(p, tag);
      if (!p || tag == 0) return Bad("bad tag", field);
      if ((tag & 7) == WFL::WIRETYPE_END_GROUP)
        return static_cast<int>(tag >> 3) == number ? p : Bad("group closed by another number", field);
      if (!(p = Unknown(tag, holdsUnknown, p, end, field, depth))) return nullptr;
    }
  }

  BodyScan& result;
  const char* const begin_;
  const char* const end_;
  const char* const tailBegin_;
  const size_t budget_;
  char tail_[2 * kLookAhead] = {};  // the bytes from tailBegin_ to the end, then zeros
};

// The most one wire byte of a body of `shape` may be charged: each charge above is made
// for two bytes at least (a tag and a length, value or end tag), a packed value for one.
size_t PerByte(const MessageShape& shape, std::unordered_set<const MessageShape*>& seen) {
  if (!seen.insert(&shape).second) return 0;
  // An unknown field first in its record, or an unknown group, and the fields below.
  size_t most = (kUnknownSet + kUnknownEntry + std::max(StringCost(0), kUnknownGroup) + 1) / 2;
  for (const FieldShape& f : shape.fields) {
    const size_t slot = f.repeated ? kPointerSlot : 0;
    switch (f.kind) {
      case FieldKind::Message:
        most = std::max({most, (ObjectCost(*f.sub) + slot + 1) / 2, PerByte(*f.sub, seen)});
        break;
      case FieldKind::String: most = std::max(most, (StringCost(0) + slot + 1) / 2); break;
      case FieldKind::Scalar:
        if (f.repeated) most = std::max(most, 2 * size_t{f.valueSize});
        break;
    }
  }
  return most;
}

template <bool kCount>
BodyScan Scan(const MessageShape& shape, std::span<const uint8_t> body, size_t budget) {
  BodyScan result;
  if (body.size() > static_cast<size_t>(INT_MAX)) {
    result.verdict = BodyScan::Verdict::Malformed;
    result.error = "too large";
    return result;
  }
  Scanner<kCount>(result, body, budget).Run(shape);
  return result;
}

}  // namespace

ScanType::ScanType(const MessageShape& shape) : shape_(&shape), base_(ObjectCost(shape)) {
  std::unordered_set<const MessageShape*> seen;
  perByte_ = PerByte(shape, seen);
}

ScanType::ScanType(const pb::Descriptor& type) : ScanType(detail::ShapeOf(type)) {}

ScanType::ScanType(const pb::Message& prototype) : ScanType(detail::ShapeOf(prototype)) {}

BodyScan ScanBody(const ScanType& type, std::span<const uint8_t> body, size_t budget) {
  return Scan<true>(*type.shape_, body, budget);
}

BodyScan FindUnknownFields(const ScanType& type, std::span<const uint8_t> body) {
  return Scan<false>(*type.shape_, body, 0);
}

BodyScan ScanBody(const pb::Descriptor& type, std::span<const uint8_t> body, size_t budget) {
  return Scan<true>(detail::ShapeOf(type), body, budget);
}

BodyScan ScanBody(const pb::Descriptor& type, std::string_view body, size_t budget) {
  return ScanBody(type, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()), budget);
}

BodyScan ScanBody(const pb::Message& message, std::span<const uint8_t> body, size_t budget) {
  return Scan<true>(detail::ShapeOf(message), body, budget);
}

}  // namespace Tovu::Messages
