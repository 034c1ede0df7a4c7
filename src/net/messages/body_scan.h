#pragma once
// ScanBody: one pass over a message body's wire bytes, before anything is decoded, that
// tells what decoding it would cost. A body is small on the wire but may be large in
// memory: a 2-byte empty list entry becomes a whole message object. The scan charges each
// sub-message, list entry, string and unknown field at an upper estimate of what the
// runtime allocates for it (object sizes taken from the generated classes, allocator
// overhead and list growth included) and stops as soon as the charge passes the budget.
//
//   const BodyScan s = ScanBody(*login_ack::descriptor(), body, 8 << 20);
//   if (s.verdict == BodyScan::Verdict::OverBudget) ...   // refuse before decoding
//
// A small body can be bounded by its size alone (ScanType::Bound); one whose bound fits is
// only looked through for unknown fields (FindUnknownFields), with nothing counted.
//
// It reads the bytes with the runtime's own wire decoders and follows the runtime's rules:
// a known field number with an unexpected wire type is an unknown field, a repeated
// scalar may come packed or one value per tag, unknown groups nest. Bytes the runtime
// would refuse (a bad tag, a truncated value, a length past the end, an unclosed group,
// nesting past the runtime's limit) are Malformed; what the scan lets through the
// runtime may still refuse (invalid UTF-8, for one).
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tovu::Messages {

struct BodyScan {
  enum class Verdict { Fits, OverBudget, Malformed };
  Verdict verdict = Verdict::Fits;
  // Upper estimate, in bytes, of the memory the decoded message holds (while decoding,
  // unknown fields included); when the scan stopped early, of what it had read by then.
  size_t decodedBytes = 0;
  // The body holds a field its type does not know (as far as it was read).
  bool unknownFields = false;
  // Why the bytes are malformed, and at which byte.
  std::string error;
};

namespace detail {
struct MessageShape;
}

// A message type as the scan reads it, learnt once and kept by whoever scans many bodies
// of it (a codec keeps one per reply id).
class ScanType {
 public:
  explicit ScanType(const google::protobuf::Descriptor& type);
  // A parser's default instance, say; a generated class is known without asking it for
  // its descriptor.
  explicit ScanType(const google::protobuf::Message& prototype);

  // What a body of `size` bytes of this type can be charged at most, whatever it holds:
  // the empty message and, for each wire byte, the most any byte of any type it can
  // hold may cost.
  size_t Bound(size_t size) const { return base_ + size * perByte_; }

 private:
  explicit ScanType(const detail::MessageShape& shape);
  friend BodyScan ScanBody(const ScanType&, std::span<const uint8_t>, size_t);
  friend BodyScan FindUnknownFields(const ScanType&, std::span<const uint8_t>);
  const detail::MessageShape* shape_;
  size_t base_ = 0;
  size_t perByte_ = 0;
};

[[nodiscard]] BodyScan ScanBody(const ScanType& type, std::span<const uint8_t> body, size_t budget);
[[nodiscard]] BodyScan ScanBody(const google::protobuf::Descriptor& type, std::span<const uint8_t> body,
                                size_t budget);
[[nodiscard]] BodyScan ScanBody(const google::protobuf::Descriptor& type, std::string_view body, size_t budget);
[[nodiscard]] BodyScan ScanBody(const google::protobuf::Message& message, std::span<const uint8_t> body,
                                size_t budget);

// The same pass for a body whose Bound the caller can afford: nothing is charged
// (decodedBytes stays 0); unknown fields and malformed bytes are found as ScanBody finds
// them.
[[nodiscard]] BodyScan FindUnknownFields(const ScanType& type, std::span<const uint8_t> body);

}  // namespace Tovu::Messages
