#include "net/frame.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Tovu::Frame {

int32_t ReadInt32(const uint8_t* p) {
  const uint32_t u = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
  return static_cast<int32_t>(u);
}

void WriteInt32(uint8_t* p, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(u >> 24);
  p[1] = static_cast<uint8_t>(u >> 16);
  p[2] = static_cast<uint8_t>(u >> 8);
  p[3] = static_cast<uint8_t>(u);
}

std::vector<uint8_t> WithHeader(int32_t id, size_t bodySize) {
  if (bodySize > static_cast<size_t>(INT32_MAX))
    throw std::length_error("a frame body of " + std::to_string(bodySize) + " bytes does not fit its length field");
  std::vector<uint8_t> frame(kHeaderSize + bodySize);
  WriteInt32(frame.data(), static_cast<int32_t>(bodySize));
  WriteInt32(frame.data() + 4, id);
  return frame;
}

std::vector<uint8_t> Encode(int32_t id, std::string_view body) {
  std::vector<uint8_t> frame = WithHeader(id, body.size());
  if (!body.empty()) std::memcpy(frame.data() + kHeaderSize, body.data(), body.size());
  return frame;
}

}  // namespace Tovu::Frame

namespace Tovu {

void FrameReassembly::Reset() {
  lengthFill_ = 0;
  expectSize_ = 0;
  totalSize_ = 0;
  buffer_.reset();
}

bool FrameReassembly::Open(int64_t bodyLength) {
  if (bodyLength < 0 || bodyLength > maxBody_) {
    badLength_ = bodyLength;
    Reset();
    return false;
  }
  totalSize_ = bodyLength + 4;
  expectSize_ = totalSize_;
  return true;
}

FrameReassembly::Status FrameReassembly::FeedFrames(std::span<const uint8_t> chunk, const FrameSink& sink) {
  const uint8_t* data = chunk.data();
  const size_t count = chunk.size();
  size_t pos = 0;
  while (pos < count) {
    if (expectSize_ == 0) {
      int64_t length;
      if (lengthFill_ == 0 && count - pos >= 4) {
        length = Frame::ReadInt32(data + pos);
        pos += 4;
      } else {
        // A length field split over chunks is carried until it is whole.
        const size_t take = std::min(4 - lengthFill_, count - pos);
        std::memcpy(lengthBytes_ + lengthFill_, data + pos, take);
        lengthFill_ += take;
        pos += take;
        if (lengthFill_ < 4) return Status::Ok;
        lengthFill_ = 0;
        length = Frame::ReadInt32(lengthBytes_);
      }
      if (!Open(length)) return Status::BadLength;
    }
    const auto available = static_cast<int64_t>(count - pos);
    if (!buffer_) {
      // Nothing of this frame gathered yet: when it lies whole in the chunk, hand it out
      // in place.
      if (available >= expectSize_) {
        const std::span<const uint8_t> frame(data + pos, static_cast<size_t>(totalSize_));
        pos += static_cast<size_t>(totalSize_);
        expectSize_ = 0;
        if (!sink(frame)) {
          Reset();
          return Status::Stopped;
        }
        continue;
      }
      buffer_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(totalSize_));
    }
    const auto take = static_cast<size_t>(std::min(expectSize_, available));
    std::memcpy(buffer_.get() + (totalSize_ - expectSize_), data + pos, take);
    pos += take;
    expectSize_ -= static_cast<int64_t>(take);
    if (expectSize_ > 0) return Status::Ok;
    const std::unique_ptr<uint8_t[]> frame = std::move(buffer_);
    if (!sink(std::span<const uint8_t>(frame.get(), static_cast<size_t>(totalSize_)))) {
      Reset();
      return Status::Stopped;
    }
  }
  return Status::Ok;
}

}  // namespace Tovu
