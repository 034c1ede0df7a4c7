#include "net/client_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "net_fixture.h"
#include "support/loopback_peer.h"

namespace {

using Socket = Tovu::ClientSocket;
using engine::log::Level;
using test::Count;
using test::IoHold;
using test::LoopbackPeer;
using namespace std::chrono_literals;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

template <class Done>
bool WaitUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

// An endpoint whose events are counted.
class ClientSocket : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    socket = std::make_unique<Socket>();
    socket->OnConnect.Add([this](Socket*) { connects.Add(); });
    socket->OnDisconnect.Add([this](Socket*) { disconnects.Add(); });
    socket->OnError.Add([this](Socket*, const std::exception& e) {
      {
        std::lock_guard<std::mutex> lock(errorMutex);
        lastError = e.what();
      }
      errors.Add();
    });
    socket->OnTimeOut.Add([this](Socket*) { timeouts.Add(); });
    socket->OnSend = [this](Socket*, std::span<const uint8_t>) { sends.Add(); };
  }
  void TearDown() override {
    socket.reset();
    EngineTest::TearDown();
  }
  void Connect(LoopbackPeer& peer) {
    const int before = connects.Get();
    socket->Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(connects.WaitFor(before + 1)) << "no connection";
  }

  std::unique_ptr<Socket> socket;
  Count connects, disconnects, errors, timeouts, sends;
  std::mutex errorMutex;
  std::string lastError;
};

}  // namespace

TEST_F(ClientSocket, SendsQueueBehindTheWriteInFlightAndGoOutInOrder) {
  LoopbackPeer peer;
  Connect(peer);
  {
    IoHold hold(*socket);
    socket->Send(Bytes("one;"));
    socket->Send(Bytes("two;"));
    socket->Send(Bytes("three;"));
    EXPECT_EQ(sends.Get(), 3) << "OnSend is raised at once for every buffer";
    EXPECT_TRUE(socket->PendingSend());
    EXPECT_EQ(socket->QueuedBuffers(), 2u) << "the second and third wait";
  }
  ASSERT_TRUE(peer.WaitReceived(14));
  EXPECT_EQ(peer.Received(), "one;two;three;");
  EXPECT_TRUE(WaitUntil([&] { return !socket->PendingSend(); })) << "the last completion ends the write";
  EXPECT_EQ(socket->QueuedBuffers(), 0u);
}

TEST_F(ClientSocket, DisconnectDropsWaitingBuffersAndAStaleWriteOnlyLogs) {
  LoopbackPeer peer;
  peer.AcceptNext();
  Connect(peer);
  {
    IoHold hold(*socket);
    socket->Send(Bytes("lost-1"));
    socket->Send(Bytes("lost-2"));
    socket->Disconnect();
    EXPECT_EQ(disconnects.Get(), 1);
    EXPECT_FALSE(socket->PendingSend());
    EXPECT_EQ(socket->QueuedBuffers(), 0u);
    // The first write was posted before the disconnect; it belongs to the old connection.
    socket->Connect("127.0.0.1", peer.port());
  }
  ASSERT_TRUE(connects.WaitFor(2));
  ASSERT_TRUE(WaitUntil([&] { return Logged(Level::Info, "A write for an earlier connection"); }));
  {
    IoHold hold(*socket);
    socket->Send(Bytes("fresh"));
    EXPECT_TRUE(socket->PendingSend()) << "the next send starts a write at once";
    EXPECT_EQ(socket->QueuedBuffers(), 0u);
  }
  ASSERT_TRUE(peer.WaitReceived(5));
  EXPECT_EQ(peer.Received(), "fresh");
  EXPECT_EQ(peer.Connections(), 2);
}

TEST_F(ClientSocket, DisconnectRaisesItsEventOnlyOnceThereWasAConnection) {
  socket->Disconnect();
  EXPECT_EQ(disconnects.Get(), 0);
  LoopbackPeer peer;
  Connect(peer);
  EXPECT_TRUE(socket->IsConnected());
  socket->Disconnect();
  socket->Disconnect();
  EXPECT_EQ(disconnects.Get(), 2);
  EXPECT_FALSE(socket->IsConnected());
  EXPECT_TRUE(peer.WaitClientClosed());
}

TEST_F(ClientSocket, ASendWithoutAConnectionLogsOneError) {
  ExpectError("Send failed: not connected");
  socket->Send(Bytes("x"));
  EXPECT_EQ(CountLogged(Level::Error, ""), 1u);
  EXPECT_FALSE(socket->PendingSend());
  EXPECT_EQ(socket->QueuedBuffers(), 0u);
  EXPECT_EQ(disconnects.Get(), 0);
}

TEST_F(ClientSocket, SendsWhileConnectingGoOutOnceConnectedInOrder) {
  LoopbackPeer peer;
  socket->OnConnect.Add([](Socket* s) { s->Send(Bytes("hello;")); });
  {
    IoHold hold(*socket);  // the connect cannot finish before the sends
    socket->Connect("127.0.0.1", peer.port());
    socket->Send(Bytes("one;"));
    socket->Send(Bytes("two;"));
    EXPECT_EQ(socket->QueuedBuffers(), 2u);
    EXPECT_FALSE(socket->PendingSend()) << "nothing is written yet";
  }
  ASSERT_TRUE(peer.WaitReceived(14));
  EXPECT_EQ(peer.Received(), "one;two;hello;") << "an OnConnect handler's send comes after them";
  EXPECT_TRUE(WaitUntil([&] { return !socket->PendingSend(); }));
  EXPECT_EQ(errors.Get(), 0);
  EXPECT_EQ(disconnects.Get(), 0);
}

TEST_F(ClientSocket, AConnectThatDoesNotHappenDropsTheSendsWaitingForIt) {
  test::StalledListener stalled;
  LoopbackPeer replaced, next;
  struct Case {
    const char* name;
    uint16_t port;
    Count* event;  // the attempt's own outcome
  };
  const Case cases[] = {
      {"refused", test::ClosedPort(), &errors},
      {"timed out", stalled.port(), &timeouts},
      {"replaced by another connect", replaced.port(), &connects},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = c.event->Get();
    {
      IoHold hold(*socket);
      socket->Connect("127.0.0.1", c.port, 100ms);
      socket->Send(Bytes("stale;"));
      if (c.event == &connects) socket->Connect("127.0.0.1", next.port());
      EXPECT_EQ(socket->QueuedBuffers(), c.event == &connects ? 0u : 1u);
    }
    ASSERT_TRUE(c.event->WaitFor(before + 1));
    EXPECT_EQ(socket->QueuedBuffers(), 0u);
    EXPECT_FALSE(socket->PendingSend());
  }
  socket->Send(Bytes("fresh"));
  ASSERT_TRUE(next.WaitReceived(5));
  EXPECT_EQ(next.Received(), "fresh") << "nothing of the dropped attempt reaches the next connection";
  EXPECT_EQ(replaced.Received(), "");
  EXPECT_EQ(disconnects.Get(), 0);
}

TEST_F(ClientSocket, TheEndOfTheStreamDisconnectsWithoutAnError) {
  LoopbackPeer peer;
  peer.Answer({"hello"}).Close();
  std::atomic<size_t> received{0};
  socket->OnReceive.Add([&](Socket*, std::span<const uint8_t> data) { received += data.size(); });
  Connect(peer);
  ASSERT_TRUE(disconnects.WaitFor(1));
  EXPECT_EQ(received.load(), 5u);
  EXPECT_FALSE(socket->IsConnected());
  EXPECT_EQ(errors.Get(), 0);
}

TEST_F(ClientSocket, ARefusedConnectRaisesOnError) {
  const uint16_t port = test::ClosedPort();
  socket->Connect("127.0.0.1", port);
  ASSERT_TRUE(errors.WaitFor(1));
  std::lock_guard<std::mutex> lock(errorMutex);
  EXPECT_NE(lastError.find("Connect to 127.0.0.1:" + std::to_string(port) + " failed"), std::string::npos) << lastError;
  EXPECT_EQ(connects.Get(), 0);
  EXPECT_FALSE(socket->IsConnected());
}

TEST_F(ClientSocket, AConnectThatDoesNotFinishTimesOut) {
  test::StalledListener stalled;
  socket->Connect("127.0.0.1", stalled.port(), 100ms);
  ASSERT_TRUE(timeouts.WaitFor(1));
  EXPECT_EQ(connects.Get(), 0);
  EXPECT_EQ(errors.Get(), 0);
}

TEST_F(ClientSocket, AFullSendQueueDisconnects) {
  ExpectError("Send queue full");
  struct Case {
    size_t maxBuffers, maxBytes;
    std::vector<std::string> sends;  // the first is in flight, the last overflows
  };
  size_t overflows = 0;
  for (const Case& c : {Case{2, 1 << 20, {"a", "b", "c", "d"}}, Case{8, 10, {"a", "12345678", "123"}}}) {
    LoopbackPeer peer;
    Connect(peer);
    socket->SetSendLimits(c.maxBuffers, c.maxBytes);
    const int before = disconnects.Get();
    {
      IoHold hold(*socket);
      for (const std::string& s : c.sends) socket->Send(Bytes(s));
      EXPECT_EQ(disconnects.Get(), before + 1);
      EXPECT_FALSE(socket->PendingSend());
      EXPECT_EQ(socket->QueuedBuffers(), 0u);
    }
    EXPECT_EQ(CountLogged(Level::Error, "Send queue full"), ++overflows);
  }
  // While connecting, the overflow ends the attempt as a failed connect.
  LoopbackPeer late;
  socket->SetSendLimits(2, 1 << 20);
  const int errorsBefore = errors.Get();
  {
    IoHold hold(*socket);
    socket->Connect("127.0.0.1", late.port());
    for (const char* s : {"a", "b", "c"}) socket->Send(Bytes(s));
    EXPECT_EQ(socket->QueuedBuffers(), 0u);
  }
  ASSERT_TRUE(errors.WaitFor(errorsBefore + 1));
  EXPECT_EQ(CountLogged(Level::Error, "Send queue full"), ++overflows);
  EXPECT_FALSE(socket->IsConnected());
  std::lock_guard<std::mutex> lock(errorMutex);
  EXPECT_NE(lastError.find("abandoned"), std::string::npos) << lastError;
}

TEST_F(ClientSocket, AFailingOnSendHandlerAbandonsTheSend) {
  ExpectError("Send abandoned: the OnSend handler failed: refused");
  LoopbackPeer peer;
  Connect(peer);
  socket->OnSend = [](Socket*, std::span<const uint8_t>) { throw std::runtime_error("refused"); };
  socket->Send(Bytes("x"));
  EXPECT_FALSE(socket->PendingSend());
  EXPECT_TRUE(socket->IsConnected());
}

TEST_F(ClientSocket, AThrowingReceiveHandlerIsLoggedAndReadingGoesOn) {
  ExpectError("An OnReceive handler failed: boom");
  LoopbackPeer peer;
  Count chunks;
  socket->OnReceive.Add([&](Socket*, std::span<const uint8_t>) {
    chunks.Add();
    throw std::runtime_error("boom");
  });
  peer.Answer({"first"});
  Connect(peer);
  ASSERT_TRUE(chunks.WaitFor(1));
  peer.Answer({"second"});
  ASSERT_TRUE(chunks.WaitFor(2));
  EXPECT_TRUE(socket->IsConnected());
}

TEST_F(ClientSocket, AReceiveHandlerDisconnectsOnlyTheConnectionItsChunkCameFrom) {
  LoopbackPeer first, second;
  first.Answer({"bad"});
  Count inHandler, reconnected;
  socket->OnReceive.Add([&](Socket* sender, std::span<const uint8_t>) {
    inHandler.Add();
    ASSERT_TRUE(reconnected.WaitFor(1));
    sender->Disconnect();  // as a codec does on a bad frame
  });
  Connect(first);
  ASSERT_TRUE(inHandler.WaitFor(1));
  // Meanwhile the game disconnects and connects elsewhere.
  socket->Disconnect();
  socket->Connect("127.0.0.1", second.port());
  reconnected.Add();
  ASSERT_TRUE(connects.WaitFor(2)) << "the new attempt survives the handler's disconnect";
  EXPECT_EQ(disconnects.Get(), 1);
  EXPECT_TRUE(socket->IsConnected());
}
