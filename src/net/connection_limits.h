#pragma once
// How much a connection may hold before the peer is treated as broken. A frame longer
// than maxFrameBody, a receive queue past either of its caps or a send queue past either
// of its caps is a protocol error: logged, then the connection is closed.
#include <cstddef>
#include <cstdint>

namespace Tovu {

struct ConnectionLimits {
  int64_t maxFrameBody = 4 << 20;        // body bytes of one frame
  size_t maxReceivePackets = 1024;       // decoded packets waiting for the next frame
  size_t maxReceiveBytes = 16 << 20;     // their body bytes
  size_t maxSendBuffers = 1024;          // buffers waiting behind the write in flight
  size_t maxSendBytes = 16 << 20;        // their bytes
};

}  // namespace Tovu
