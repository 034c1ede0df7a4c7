#pragma once
// Helpers of the server-client tests: frame pumping with a wall-clock deadline, a counter
// other threads bump, and the test codec over the superseded ids.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "net/connection_message_handler.h"
#include "net/messages/messages.h"
#include "net/messages/protocols.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace test {

namespace Protocols = Tovu::Restaurant::Protocols;
using Codec = Tovu::ConnectionMessageHandler<Protocols::MESSAGE_TYPE>;
using namespace std::chrono_literals;

// Steps frames until `done` holds; false when the deadline passes first.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds deadline = 2s) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step(1.0f / 60.0f);
    std::this_thread::yield();
  }
  return true;
}

// Counts events raised on any thread.
class Count {
 public:
  // Notifies under the lock: a waiter may destroy the counter as soon as it wakes.
  void Add() {
    std::lock_guard<std::mutex> lock(m_);
    ++n_;
    cv_.notify_all();
  }
  int Get() const {
    std::lock_guard<std::mutex> lock(m_);
    return n_;
  }
  bool WaitFor(int n, std::chrono::milliseconds deadline = 2s) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, deadline, [&] { return n_ >= n; });
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  int n_ = 0;
};

// Holds the endpoint's I/O thread until released, so that sends queue up behind it.
class IoHold {
 public:
  explicit IoHold(Tovu::ClientSocket& socket) {
    socket.RunOnIoThread([this] {
      std::unique_lock<std::mutex> lock(m_);
      held_ = true;
      cv_.notify_all();
      cv_.wait(lock, [&] { return released_; });
      left_ = true;
      cv_.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return held_; });
  }
  // Releases the thread and waits until it has let go of the hold.
  ~IoHold() {
    std::unique_lock<std::mutex> lock(m_);
    released_ = true;
    cv_.notify_all();
    cv_.wait(lock, [&] { return left_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool held_ = false, released_ = false, left_ = false;
};

inline std::string Body(const google::protobuf::Message& m) { return Tovu::Messages::Serialize(m); }

// A port of 127.0.0.1 where nothing listens: a connect is refused.
inline uint16_t ClosedPort() {
  asio::io_context io;
  asio::ip::tcp::acceptor closed(io, {asio::ip::make_address("127.0.0.1"), 0});
  return closed.local_endpoint().port();
}

// A listener that drops every handshake: a backlog of 0 with one client already waiting.
class StalledListener {
 public:
  StalledListener() {
    acceptor_.open(asio::ip::tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen(0);
    waiting_.connect(acceptor_.local_endpoint());
  }
  uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_{io_};
  asio::ip::tcp::socket waiting_{io_};
};

// A base-128 varint, as the wire writes lengths and tags.
inline std::string Varint(uint64_t v) {
  std::string out;
  for (; v >= 0x80; v >>= 7) out += static_cast<char>((v & 0x7F) | 0x80);
  return out + static_cast<char>(v);
}
// A length-delimited record of field `field`: its tag, the length, the bytes.
inline std::string Record(int field, const std::string& bytes) {
  return Varint(static_cast<uint64_t>(field) << 3 | 2) + Varint(bytes.size()) + bytes;
}
// A login_ack body of about `bytes` bytes whose player's avatar holds nothing but empty
// attribute entries of 2 bytes each: small on the wire, one message object per entry.
inline std::string AmplifyingLoginAck(size_t bytes) {
  std::string entries;
  entries.reserve(bytes);
  while (entries.size() + 2 < bytes) entries += std::string("\x22\x00", 2);
  return Record(2, Record(2, entries));
}

}  // namespace test
