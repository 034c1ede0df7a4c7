#include "net/client_socket.h"

#include <array>
#include <deque>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include <asio.hpp>

#include "framework/exceptions.h"
#include "platform/engine/log.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "net";
constexpr size_t kReadChunk = 64 * 1024;

void LogFailure(const std::string& where) {
  engine::log::Error(where + ": " + ExceptionText(std::current_exception()), kTag);
}

// The connection whose chunk an OnReceive handler is handling on this thread.
thread_local const void* t_readingSocket = nullptr;
thread_local uint64_t t_readingGeneration = 0;

// Runs an I/O-thread step; nothing it throws leaves the thread.
template <class F>
void Guarded(const char* what, F&& step) noexcept {
  try {
    step();
  } catch (...) {
    try {
      LogFailure(std::string("Socket ") + what + " failed");
    } catch (...) {
    }
  }
}
}  // namespace

struct ClientSocket::Connection {
  Connection(asio::io_context& io, uint64_t gen, std::string peer)
      : generation(gen), where(std::move(peer)), socket(io), timer(io) {}
  const uint64_t generation;
  const std::string where;  // "host:port", for log lines
  // Touched on the I/O thread only.
  asio::ip::tcp::socket socket;
  asio::steady_timer timer;
  std::unique_ptr<asio::ip::tcp::resolver> resolver;
  std::array<uint8_t, kReadChunk> readBuffer;
};

struct ClientSocket::Impl {
  asio::io_context io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread thread;

  // The endpoint's monitor; re-entrant because Send and EndSend disconnect while holding it.
  mutable std::recursive_mutex monitor;
  bool m_PendingSend = false;
  std::deque<std::vector<uint8_t>> m_SendQueue;
  size_t queuedBytes = 0;
  size_t maxBuffers = 1024;
  size_t maxBytes = 16 << 20;
  std::shared_ptr<Connection> _socket;     // the last established connection, kept after it ends
  std::shared_ptr<Connection> connecting;  // an attempt under way
  uint64_t live = 0;                       // generation of the open connection; 0: none
  uint64_t lastGeneration = 0;

  // Under the monitor.
  void EnsureThread() {
    if (thread.joinable()) return;
    io.restart();
    work.emplace(asio::make_work_guard(io));
    thread = std::thread([this] {
      for (;;) {
        try {
          io.run();
          return;
        } catch (...) {
          try {
            LogFailure("Socket loop failed");
          } catch (...) {
          }
        }
      }
    });
  }
  // Closing happens on the I/O thread, where every other use of the socket is.
  void PostClose(const std::shared_ptr<Connection>& conn) {
    asio::post(io, [conn] {
      Guarded("close", [&] {
        std::error_code ec;
        conn->timer.cancel();
        if (conn->resolver) conn->resolver->cancel();
        conn->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        conn->socket.close(ec);
      });
    });
  }
  void DropQueue() {
    m_PendingSend = false;
    m_SendQueue.clear();
    queuedBytes = 0;
  }
};

ClientSocket::ClientSocket() : impl_(std::make_unique<Impl>()) {}

ClientSocket::~ClientSocket() { Shutdown(); }

bool ClientSocket::IsLive(const Connection& conn) const { return impl_->live != 0 && conn.generation == impl_->live; }

void ClientSocket::Connect(const std::string& host, uint16_t port) {
  Connect(host, port, std::chrono::milliseconds(m_ConnectTimeout));
}

void ClientSocket::Connect(const std::string& host, uint16_t port, std::chrono::milliseconds timeout) {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  if (impl_->live) Disconnect();
  if (impl_->connecting) {
    // What was sent for the dropped attempt goes with it.
    impl_->DropQueue();
    impl_->PostClose(std::exchange(impl_->connecting, nullptr));
  }
  impl_->EnsureThread();
  auto conn = std::make_shared<Connection>(impl_->io, ++impl_->lastGeneration, host + ":" + std::to_string(port));
  impl_->connecting = conn;
  asio::post(impl_->io, [this, conn, host, port, timeout] {
    Guarded("connect", [&] { StartConnect(conn, host, port, timeout); });
  });
}

void ClientSocket::StartConnect(const std::shared_ptr<Connection>& conn, const std::string& host, uint16_t port,
                                std::chrono::milliseconds timeout) {
  {
    std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
    if (impl_->connecting != conn) return;  // dropped before it began
  }
  conn->timer.expires_after(timeout);
  conn->timer.async_wait([this, conn](const std::error_code& ec) {
    if (ec != asio::error::operation_aborted) Guarded("connect time-out", [&] { ConnectTimedOut(conn); });
  });
  std::error_code ec;
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (!ec) {
    conn->socket.async_connect({address, port}, [this, conn](const std::error_code& e) {
      Guarded("connect", [&] { Connected(conn, e); });
    });
    return;
  }
  conn->resolver = std::make_unique<asio::ip::tcp::resolver>(impl_->io);
  conn->resolver->async_resolve(
      host, std::to_string(port),
      [this, conn](const std::error_code& e, const asio::ip::tcp::resolver::results_type& results) {
        if (e) return Guarded("resolve", [&] { Connected(conn, e); });
        asio::async_connect(conn->socket, results, [this, conn](const std::error_code& e2, const auto&) {
          Guarded("connect", [&] { Connected(conn, e2); });
        });
      });
}

void ClientSocket::ConnectTimedOut(const std::shared_ptr<Connection>& conn) {
  {
    std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
    if (impl_->connecting != conn) return;
    impl_->connecting = nullptr;
    impl_->DropQueue();
  }
  std::error_code ec;
  if (conn->resolver) conn->resolver->cancel();
  conn->socket.close(ec);
  OnTimeOut.Raise(this);
}

void ClientSocket::Connected(const std::shared_ptr<Connection>& conn, const std::error_code& ec) {
  conn->timer.cancel();
  {
    std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
    if (impl_->connecting != conn) {
      // Timed out, dropped or replaced meanwhile.
      std::error_code ignored;
      conn->socket.close(ignored);
      engine::log::Info("A connect to " + conn->where + " ended after it was abandoned", kTag);
      return;
    }
    impl_->connecting = nullptr;
    if (ec) {
      impl_->DropQueue();
    } else {
      impl_->_socket = conn;
      impl_->live = conn->generation;
      // Sends made while connecting go first, in order; an OnConnect handler's queue behind.
      if (!impl_->m_SendQueue.empty()) {
        impl_->m_PendingSend = true;
        WriteNext(conn);
      }
    }
  }
  if (ec) {
    OnError.Raise(this, std::system_error(ec, "Connect to " + conn->where + " failed"));
    return;
  }
  std::error_code ignored;
  conn->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  try {
    OnConnect.Raise(this);
  } catch (...) {
    LogFailure("An OnConnect handler failed");
  }
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  if (IsLive(*conn)) StartRead(conn);
}

void ClientSocket::StartRead(const std::shared_ptr<Connection>& conn) {
  conn->socket.async_read_some(asio::buffer(conn->readBuffer), [this, conn](const std::error_code& ec, size_t n) {
    Guarded("read", [&] { Read(conn, ec, n); });
  });
}

void ClientSocket::Read(const std::shared_ptr<Connection>& conn, const std::error_code& ec, size_t count) {
  {
    std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
    if (!IsLive(*conn)) {
      engine::log::Info("A read of an earlier connection to " + conn->where + " ended", kTag);
      return;
    }
  }
  if (ec) {
    // The end of the stream closes quietly; any other failure is reported first.
    if (ec != asio::error::eof) OnError.Raise(this, std::system_error(ec, "Read from " + conn->where + " failed"));
    DisconnectIfLive(conn);
    return;
  }
  // A failing handler does not end the stream: the next chunk is read all the same.
  t_readingSocket = this;
  t_readingGeneration = conn->generation;
  try {
    OnReceive.Raise(this, std::span<const uint8_t>(conn->readBuffer.data(), count));
  } catch (...) {
    LogFailure("An OnReceive handler failed");
  }
  t_readingSocket = nullptr;
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  if (IsLive(*conn)) StartRead(conn);
}

void ClientSocket::DisconnectIfLive(const std::shared_ptr<Connection>& conn) {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  if (IsLive(*conn)) Disconnect();
}

void ClientSocket::Send(std::vector<uint8_t> bData) noexcept {
  try {
    // A connect attempt this send ends; told once the endpoint's lock is released, as a
    // failed connect is.
    std::shared_ptr<Connection> abandoned;
    if (!SendLocked(std::move(bData), abandoned) && abandoned) {
      OnError.Raise(this, std::system_error(std::make_error_code(std::errc::no_buffer_space),
                                            "Connect to " + abandoned->where + " abandoned"));
    }
  } catch (...) {
    try {
      LogFailure("Send failed");
    } catch (...) {
    }
  }
}

bool ClientSocket::SendLocked(std::vector<uint8_t> bData, std::shared_ptr<Connection>& abandoned) {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  try {
    FireOnSend(bData);
  } catch (...) {
    LogFailure("Send abandoned: the OnSend handler failed");
    return false;
  }
  Impl& s = *impl_;
  // While a connect is under way every buffer waits for it.
  if (s.m_PendingSend || (!s.live && s.connecting)) {
    if (s.m_SendQueue.size() >= s.maxBuffers || s.queuedBytes + bData.size() > s.maxBytes) {
      engine::log::Error("Send queue full (" + std::to_string(s.m_SendQueue.size()) + " buffers, " +
                             std::to_string(s.queuedBytes) + " bytes waiting); disconnecting",
                         kTag);
      if (!s.live) abandoned = s.connecting;
      SafeDisconnect();
      return false;
    }
    s.queuedBytes += bData.size();
    s.m_SendQueue.push_back(std::move(bData));
    return true;
  }
  if (!s.live) {
    engine::log::Error("Send failed: not connected", kTag);
    SafeDisconnect();
    return false;
  }
  s.m_PendingSend = true;
  StartWrite(s._socket, std::make_shared<std::vector<uint8_t>>(std::move(bData)));
  return true;
}

void ClientSocket::StartWrite(const std::shared_ptr<Connection>& conn, std::shared_ptr<std::vector<uint8_t>> buffer) {
  asio::post(impl_->io, [this, conn, buffer = std::move(buffer)] {
    Guarded("write", [&] {
      {
        std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
        if (!IsLive(*conn)) {
          engine::log::Info("A write for an earlier connection to " + conn->where + " was dropped", kTag);
          return;
        }
      }
      asio::async_write(conn->socket, asio::buffer(*buffer), [this, conn, buffer](const std::error_code& ec, size_t) {
        Guarded("write completion", [&] { EndSend(conn, ec); });
      });
    });
  });
}

void ClientSocket::EndSend(const std::shared_ptr<Connection>& conn, const std::error_code& ec) {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  if (!IsLive(*conn)) {
    engine::log::Info("A write completion of an earlier connection to " + conn->where + " was ignored", kTag);
    return;
  }
  Impl& s = *impl_;
  try {
    if (ec) throw std::system_error(ec, "Write to " + conn->where + " failed");
    if (s.m_SendQueue.empty()) {
      s.m_PendingSend = false;
      return;
    }
    WriteNext(conn);
  } catch (const std::exception& e) {
    engine::log::Error(e.what(), kTag);
    Disconnect();
  }
}

void ClientSocket::WriteNext(const std::shared_ptr<Connection>& conn) {
  Impl& s = *impl_;
  auto next = std::make_shared<std::vector<uint8_t>>(std::move(s.m_SendQueue.front()));
  s.m_SendQueue.pop_front();
  s.queuedBytes -= next->size();
  asio::async_write(conn->socket, asio::buffer(*next), [this, conn, next](const std::error_code& e, size_t) {
    Guarded("write completion", [&] { EndSend(conn, e); });
  });
}

void ClientSocket::Disconnect() {
  std::shared_ptr<Connection> socket;
  {
    std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
    // A receive handler ends the connection its chunk came from, never a later one.
    if (t_readingSocket == this && t_readingGeneration != impl_->live) return;
    impl_->DropQueue();
    impl_->live = 0;
    socket = impl_->_socket;
    if (impl_->connecting) impl_->PostClose(std::exchange(impl_->connecting, nullptr));
    if (socket) impl_->PostClose(socket);
  }
  if (socket) FireOnDisconnect();
}

void ClientSocket::SafeDisconnect() noexcept {
  try {
    Disconnect();
  } catch (...) {
    try {
      LogFailure("An OnDisconnect handler failed");
    } catch (...) {
    }
  }
}

void ClientSocket::FireOnSend(std::span<const uint8_t> b) {
  if (OnSend) OnSend(this, b);
}

void ClientSocket::FireOnDisconnect() { OnDisconnect.Raise(this); }

void ClientSocket::Shutdown() {
  std::thread thread;
  {
    std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
    impl_->DropQueue();
    impl_->live = 0;
    if (impl_->connecting) impl_->PostClose(std::exchange(impl_->connecting, nullptr));
    if (impl_->_socket) impl_->PostClose(impl_->_socket);
    impl_->work.reset();
    thread = std::move(impl_->thread);
  }
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    // It cannot wait for itself; it ends once this handler returns.
    engine::log::Error("ClientSocket::Shutdown called on its own I/O thread", kTag);
    thread.detach();
    return;
  }
  thread.join();
}

bool ClientSocket::IsConnected() const {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  return impl_->live != 0;
}

bool ClientSocket::PendingSend() const {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  return impl_->m_PendingSend;
}

size_t ClientSocket::QueuedBuffers() const {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  return impl_->m_SendQueue.size();
}

void ClientSocket::SetSendLimits(size_t maxBuffers, size_t maxBytes) {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  impl_->maxBuffers = maxBuffers;
  impl_->maxBytes = maxBytes;
}

void ClientSocket::RunOnIoThread(std::function<void()> job) {
  std::lock_guard<std::recursive_mutex> lock(impl_->monitor);
  impl_->EnsureThread();
  asio::post(impl_->io, [job = std::move(job)] { Guarded("job", job); });
}

}  // namespace Tovu
