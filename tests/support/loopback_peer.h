#pragma once
// LoopbackPeer: a scriptable server on 127.0.0.1 at a free port, for network tests. It
// accepts one client, then runs the steps the test queued, in order, on its own thread,
// while it keeps reading whatever the client sends (Received()).
//
//   test::LoopbackPeer peer;
//   peer.Expect(11).Answer({frame.substr(0, 5), frame.substr(5)}).Close();
//   socket.Connect("127.0.0.1", peer.port());
//   ASSERT_TRUE(peer.WaitDone());
//   EXPECT_EQ(peer.Received(), request);
//
// Steps:
//   Expect(n)     waits until the client has sent n more bytes than earlier Expects took
//   Answer(c)     writes each chunk of c with a write of its own (TCP may still join them)
//   Close()       shuts the connection down and closes it
//   AwaitClose()  waits until the client has closed its side
//   AcceptNext()  waits for the next client (bytes and Expects start afresh)
// Steps may be queued before or after the client connects. Waits end at a deadline.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

class LoopbackPeer {
 public:
  LoopbackPeer();
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  uint16_t port() const;

  LoopbackPeer& Expect(size_t bytes);
  LoopbackPeer& Answer(std::vector<std::string> chunks);
  LoopbackPeer& Close();
  LoopbackPeer& AwaitClose();
  LoopbackPeer& AcceptNext();

  // Each waits until its condition holds or the deadline passes; false on the deadline.
  bool WaitDone(std::chrono::milliseconds deadline = std::chrono::seconds(5));
  bool WaitReceived(size_t bytes, std::chrono::milliseconds deadline = std::chrono::seconds(5));
  bool WaitClientClosed(std::chrono::milliseconds deadline = std::chrono::seconds(5));

  // Every byte the current client has sent so far.
  std::string Received() const;
  // Clients accepted so far.
  int Connections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The big-endian frame of one body, as the wire carries it.
std::string FrameBytes(int32_t length, int32_t id, const std::string& body);
inline std::string FrameBytes(int32_t id, const std::string& body) {
  return FrameBytes(static_cast<int32_t>(body.size()), id, body);
}

}  // namespace test
