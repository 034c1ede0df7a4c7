#pragma once
// The wire frame, the same both ways: body length N (signed 32-bit, big-endian, the body
// only), message id (signed 32-bit, big-endian), then the N body bytes.
//
//   std::vector<uint8_t> f = Frame::Encode(1, body);   // 8 + body.size() bytes
//
// FrameReassembly cuts a byte stream, chunked any way, back into frames. Each byte is
// copied at most once: a frame that lies whole inside a chunk is handed out in place,
// only a frame split over chunks is gathered into a buffer. A length outside
// 0..maxBody ends the stream: the state is reset and Feed reports it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Tovu::Frame {

inline constexpr size_t kHeaderSize = 8;

int32_t ReadInt32(const uint8_t* p);
void WriteInt32(uint8_t* p, int32_t value);
// The frame of one body; std::length_error when the body does not fit the length field.
std::vector<uint8_t> Encode(int32_t id, std::string_view body);
// A frame whose header is written and whose `bodySize` body bytes, behind it, are left for
// the caller to write; std::length_error as for Encode.
std::vector<uint8_t> WithHeader(int32_t id, size_t bodySize);

}  // namespace Tovu::Frame

namespace Tovu {

class FrameReassembly {
 public:
  // One complete frame without its length field: the id, then the body. Valid during the
  // call only. Returning false stops the chunk there; the state is then reset.
  using FrameSink = std::function<bool(std::span<const uint8_t> frame)>;
  enum class Status { Ok, BadLength, Stopped };

  Status Feed(std::span<const uint8_t> chunk, const FrameSink& sink) {
    // The common call of a frame split over many chunks: more of it, not its end.
    if (buffer_ && !chunk.empty() && static_cast<int64_t>(chunk.size()) < expectSize_) {
      uint8_t* to = buffer_.get() + (totalSize_ - expectSize_);
      if (chunk.size() == 1)
        *to = chunk[0];  // a call to memcpy would cost more than the byte
      else
        std::memcpy(to, chunk.data(), chunk.size());
      expectSize_ -= static_cast<int64_t>(chunk.size());
      return Status::Ok;
    }
    return FeedFrames(chunk, sink);
  }
  void Reset();

  void SetMaxBody(int64_t maxBody) { maxBody_ = maxBody; }
  // The length field that ended the stream (after BadLength).
  int64_t badLength() const { return badLength_; }
  // Bytes held for the open frame (0 when none is open).
  size_t BufferedBytes() const { return buffer_ ? static_cast<size_t>(totalSize_) : 0; }
  bool FrameOpen() const { return expectSize_ > 0; }

 private:
  bool Open(int64_t bodyLength);
  Status FeedFrames(std::span<const uint8_t> chunk, const FrameSink& sink);

  int64_t maxBody_ = 4 << 20;
  uint8_t lengthBytes_[4] = {};
  size_t lengthFill_ = 0;  // bytes of a length field carried over from earlier chunks
  int64_t expectSize_ = 0;  // id and body bytes the open frame still needs; 0: none open
  int64_t totalSize_ = 0;   // N + 4 of the open frame
  std::unique_ptr<uint8_t[]> buffer_;  // the open frame, once it spans chunks
  int64_t badLength_ = 0;
};

}  // namespace Tovu
