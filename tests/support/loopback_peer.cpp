#include "support/loopback_peer.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include <asio.hpp>

namespace test {

namespace {
struct ExpectStep {
  size_t bytes;
};
struct AnswerStep {
  std::vector<std::string> chunks;
};
struct CloseStep {};
struct AwaitCloseStep {};
struct AcceptStep {};
using Step = std::variant<ExpectStep, AnswerStep, CloseStep, AwaitCloseStep, AcceptStep>;
}  // namespace

struct LoopbackPeer::Impl {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io, {asio::ip::make_address("127.0.0.1"), 0}};
  std::shared_ptr<asio::ip::tcp::socket> socket;
  std::array<char, 64 * 1024> readBuffer;
  const uint16_t port = acceptor.local_endpoint().port();
  std::thread thread;

  // Steps run on the peer's thread; the test thread reads the state below under the lock.
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<Step> script;
  std::string received;
  size_t unclaimed = 0;  // received bytes no Expect has taken yet
  bool clientClosed = false;
  bool busy = false;  // a write or an accept is under way
  int connections = 0;

  void Run() {
    Accept();
    io.run();
  }

  void Accept() {
    busy = true;
    acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket s) {
      if (ec) return;
      {
        std::lock_guard<std::mutex> lock(mutex);
        socket = std::make_shared<asio::ip::tcp::socket>(std::move(s));
        socket->set_option(asio::ip::tcp::no_delay(true));
        received.clear();
        unclaimed = 0;
        clientClosed = false;
        busy = false;
        ++connections;
      }
      changed.notify_all();
      Read(socket);
      Advance();
    });
  }

  void Read(std::shared_ptr<asio::ip::tcp::socket> s) {
    s->async_read_some(asio::buffer(readBuffer), [this, s](const std::error_code& ec, size_t n) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (s != socket) return;
        if (ec) {
          clientClosed = true;
        } else {
          received.append(readBuffer.data(), n);
          unclaimed += n;
        }
      }
      changed.notify_all();
      if (!ec) Read(s);
      Advance();
    });
  }

  // Runs steps until one has to wait.
  void Advance() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!script.empty() && !busy) {
      Step& step = script.front();
      if (auto* e = std::get_if<ExpectStep>(&step)) {
        if (unclaimed < e->bytes) return;
        unclaimed -= e->bytes;
      } else if (auto* a = std::get_if<AnswerStep>(&step)) {
        if (!socket) return;
        busy = true;
        auto chunks = std::make_shared<std::vector<std::string>>(std::move(a->chunks));
        script.pop_front();
        lock.unlock();
        Write(socket, chunks, 0);
        return;
      } else if (std::holds_alternative<CloseStep>(step)) {
        if (socket) {
          std::error_code ignored;
          socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
          socket->close(ignored);
        }
      } else if (std::holds_alternative<AwaitCloseStep>(step)) {
        if (!clientClosed) return;
      } else {
        script.pop_front();
        lock.unlock();
        Accept();
        return;
      }
      script.pop_front();
    }
    lock.unlock();
    changed.notify_all();
  }

  void Write(std::shared_ptr<asio::ip::tcp::socket> s, std::shared_ptr<std::vector<std::string>> chunks, size_t i) {
    if (i == chunks->size()) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        busy = false;
      }
      return Advance();
    }
    asio::async_write(*s, asio::buffer((*chunks)[i]), [this, s, chunks, i](const std::error_code& ec, size_t) {
      Write(s, chunks, ec ? chunks->size() : i + 1);
    });
  }

  void Queue(Step step) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      script.push_back(std::move(step));
    }
    asio::post(io, [this] { Advance(); });
  }

  template <class Pred>
  bool WaitFor(std::chrono::milliseconds deadline, Pred pred) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, deadline, pred);
  }
};

LoopbackPeer::LoopbackPeer() : impl_(std::make_unique<Impl>()) {
  impl_->thread = std::thread([this] { impl_->Run(); });
}

LoopbackPeer::~LoopbackPeer() {
  asio::post(impl_->io, [this] {
    std::error_code ignored;
    impl_->acceptor.close(ignored);
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      if (impl_->socket) impl_->socket->close(ignored);
      impl_->socket.reset();
    }
    // A client accepted just now would start a read of its own: run nothing more.
    impl_->io.stop();
  });
  impl_->thread.join();
}

uint16_t LoopbackPeer::port() const { return impl_->port; }

LoopbackPeer& LoopbackPeer::Expect(size_t bytes) {
  impl_->Queue(ExpectStep{bytes});
  return *this;
}
LoopbackPeer& LoopbackPeer::Answer(std::vector<std::string> chunks) {
  impl_->Queue(AnswerStep{std::move(chunks)});
  return *this;
}
LoopbackPeer& LoopbackPeer::Close() {
  impl_->Queue(CloseStep{});
  return *this;
}
LoopbackPeer& LoopbackPeer::AwaitClose() {
  impl_->Queue(AwaitCloseStep{});
  return *this;
}
LoopbackPeer& LoopbackPeer::AcceptNext() {
  impl_->Queue(AcceptStep{});
  return *this;
}

bool LoopbackPeer::WaitDone(std::chrono::milliseconds deadline) {
  return impl_->WaitFor(deadline, [&] { return impl_->script.empty() && !impl_->busy; });
}
bool LoopbackPeer::WaitReceived(size_t bytes, std::chrono::milliseconds deadline) {
  return impl_->WaitFor(deadline, [&] { return impl_->received.size() >= bytes; });
}
bool LoopbackPeer::WaitClientClosed(std::chrono::milliseconds deadline) {
  return impl_->WaitFor(deadline, [&] { return impl_->clientClosed; });
}

std::string LoopbackPeer::Received() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->received;
}

int LoopbackPeer::Connections() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->connections;
}

std::string FrameBytes(int32_t length, int32_t id, const std::string& body) {
  std::string out(8, '\0');
  for (int k = 0; k < 4; ++k) {
    out[k] = static_cast<char>(static_cast<uint32_t>(length) >> (24 - 8 * k));
    out[4 + k] = static_cast<char>(static_cast<uint32_t>(id) >> (24 - 8 * k));
  }
  return out + body;
}

}  // namespace test
