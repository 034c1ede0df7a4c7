#pragma once
// How much a connection may hold before the peer is treated as broken. A frame longer
// than maxFrameBody (or than its id's own limit), a body that would take more than
// maxDecodedBody once decoded, a receive queue past either of its caps or a send queue
// past either of its caps is a protocol error: logged, then the connection is closed.
//
// What a connection holds stays within 2 x maxReceiveBytes + maxFrameBody: the packets
// waiting (with the one being decoded), the packets the main thread is handing out, and
// the frame being gathered. Decoded sizes are the scan's upper estimates (ScanBody).
#include <cstddef>
#include <cstdint>

namespace Tovu {

struct ConnectionLimits {
  int64_t maxFrameBody = 4 << 20;        // body bytes of one frame
  size_t maxDecodedBody = 8 << 20;       // what one body may take once decoded
  size_t maxReceivePackets = 1024;       // decoded packets waiting for the next frame
  size_t maxReceiveBytes = 16 << 20;     // what they take decoded
  size_t maxSendBuffers = 1024;          // buffers waiting behind the write in flight
  size_t maxSendBytes = 16 << 20;        // their bytes
};

}  // namespace Tovu
