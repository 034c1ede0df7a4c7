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
// It reads the bytes with the runtime's own wire reader and follows the runtime's rules:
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

[[nodiscard]] BodyScan ScanBody(const google::protobuf::Descriptor& type, std::span<const uint8_t> body,
                                size_t budget);
[[nodiscard]] BodyScan ScanBody(const google::protobuf::Descriptor& type, std::string_view body, size_t budget);
// For a body of the type of `message` (a parser's default instance, say); a generated class
// is known without asking it for its descriptor.
[[nodiscard]] BodyScan ScanBody(const google::protobuf::Message& message, std::span<const uint8_t> body,
                                size_t budget);

}  // namespace Tovu::Messages
