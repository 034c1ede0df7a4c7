#pragma once
// ClientSocket: one TCP connection to the game server. Writes whole byte buffers in the
// order Send got them, one write in flight at a time, the rest waiting in a bounded
// queue; reads the stream in chunks and reports them, in stream order, one at a time.
//
//   ClientSocket s;
//   s.OnReceive.Add(Delegate<...>::Bind<&Codec::OnReceive>(&codec));
//   s.Connect("127.0.0.1", 9000);          // returns at once; OnConnect or OnError follow
//   s.Send(std::move(frame));              // never throws; waits for the connect, if need be
//   s.Disconnect();                        // drops waiting buffers, closes, OnDisconnect
//
// Threads: every socket operation runs on the endpoint's own I/O thread, started by the
// first Connect. Connect, Send and Disconnect may be called from any thread. OnConnect,
// OnReceive, OnError, OnTimeOut and write completions are raised on the I/O thread;
// OnDisconnect on whichever thread disconnects. No exception leaves the I/O thread: a
// failing handler there is logged at error level.
//
// Each connection has a generation: a completion that belongs to an earlier connection
// (or to one already disconnected) only logs. Disconnect on an endpoint that has had a
// connection raises OnDisconnect every time it is called; on one that never had a
// connection it raises nothing. A Send while a connect is under way waits in the send
// queue (within its caps) and is written once connected, in order, before anything an
// OnConnect handler sends; a connect that fails, times out or is replaced drops what
// waits and raises its usual event. A Send with neither a connection nor an attempt
// logs one error.
//
// The connection is plain TCP (IsSecure() is false): callers keep credentials off it.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "framework/delegate.h"

namespace Tovu {

// A multicast event whose handlers any thread may add or remove while another raises
// it; raising calls the handlers present when it starts, in the order added. Handlers
// are found by (function, receiver), so one bound anew removes the one added earlier.
template <class... Args>
class SocketEvent {
 public:
  using Handler = Delegate<void(Args...)>;

  void Add(Handler handler) {
    if (!handler) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->Add(std::move(handler));
    list_ = std::move(next);
  }
  // Removes the last occurrence.
  void Remove(const Handler& handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!list_ || !list_->Contains(handler)) return;
    auto next = std::make_shared<List>(*list_);
    next->RemoveLast(handler);
    list_ = std::move(next);
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return list_ ? list_->Count() : 0;
  }
  // An error from a handler ends the raise and reaches the caller.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      snapshot = list_;
    }
    if (!snapshot) return;
    for (const Handler& h : snapshot->Handlers()) h(args...);
  }

 private:
  using List = MulticastDelegate<void(Args...)>;
  mutable std::mutex mutex_;  // guards the pointer only, never held while handlers run
  std::shared_ptr<const List> list_;
};

class ClientSocket {
 public:
  // `data` is valid during the call only.
  using OnSocketDataHandler = Delegate<void(ClientSocket* sender, std::span<const uint8_t> data)>;
  using ObjectHandler = Delegate<void(ClientSocket* sender)>;
  using ErrorHandler = Delegate<void(ClientSocket* sender, const std::exception& ex)>;

  ClientSocket();
  // Shutdown, then the endpoint is gone.
  ~ClientSocket();
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;

  SocketEvent<ClientSocket*, std::span<const uint8_t>> OnReceive;
  SocketEvent<ClientSocket*> OnConnect;
  SocketEvent<ClientSocket*> OnDisconnect;
  SocketEvent<ClientSocket*, const std::exception&> OnError;
  // The connect did not finish within its time-out; the attempt is abandoned.
  SocketEvent<ClientSocket*> OnTimeOut;
  // Raised for every buffer handed to Send, on the sender's thread. Set it before
  // sending; nothing in the game sets it.
  OnSocketDataHandler OnSend;

  // Milliseconds a connect may take.
  int64_t m_ConnectTimeout = 10000;

  // Opens a connection (a live one is disconnected first, an attempt under way is
  // dropped). A numeric address is used as it is, a name is resolved first.
  void Connect(const std::string& host, uint16_t port);
  void Connect(const std::string& host, uint16_t port, std::chrono::milliseconds timeout);
  // Queues or writes one buffer (queues it while connecting). A full queue is a protocol
  // error: logged, disconnected.
  void Send(std::vector<uint8_t> bData) noexcept;
  // Drops waiting buffers, ends the connection and raises OnDisconnect when the endpoint
  // has had one. An OnDisconnect handler's error reaches the caller. Called by an
  // OnReceive handler once its chunk's connection has ended, it does nothing.
  void Disconnect();
  void FireOnSend(std::span<const uint8_t> b);
  void FireOnDisconnect();
  // Ends any connection without raising events and stops the I/O thread (joined unless
  // called on it). A later Connect starts it again.
  void Shutdown();

  bool IsConnected() const;
  bool IsSecure() const { return false; }
  // A write is in flight.
  bool PendingSend() const;
  // Buffers waiting behind it.
  size_t QueuedBuffers() const;
  void SetSendLimits(size_t maxBuffers, size_t maxBytes);

  // Runs `job` on the I/O thread after the work already posted there (starting the
  // thread when needed). For tests and tools that must order themselves against it.
  void RunOnIoThread(std::function<void()> job);

 private:
  struct Connection;
  struct Impl;

  // Send's work under the monitor; false when the buffer was not taken, with `abandoned`
  // set to a connect attempt the refusal ended.
  bool SendLocked(std::vector<uint8_t> bData, std::shared_ptr<Connection>& abandoned);
  void StartWrite(const std::shared_ptr<Connection>& conn, std::shared_ptr<std::vector<uint8_t>> buffer);
  void EndSend(const std::shared_ptr<Connection>& conn, const std::error_code& ec);
  // Writes the oldest waiting buffer; under the monitor, on the I/O thread.
  void WriteNext(const std::shared_ptr<Connection>& conn);
  void StartConnect(const std::shared_ptr<Connection>& conn, const std::string& host, uint16_t port,
                    std::chrono::milliseconds timeout);
  void Connected(const std::shared_ptr<Connection>& conn, const std::error_code& ec);
  void ConnectTimedOut(const std::shared_ptr<Connection>& conn);
  void StartRead(const std::shared_ptr<Connection>& conn);
  void Read(const std::shared_ptr<Connection>& conn, const std::error_code& ec, size_t count);
  void DisconnectIfLive(const std::shared_ptr<Connection>& conn);
  void SafeDisconnect() noexcept;
  bool IsLive(const Connection& conn) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace Tovu
