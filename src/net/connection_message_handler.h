#pragma once
// ConnectionMessageHandler<E>: frames messages onto its endpoint, and turns the bytes the
// endpoint receives back into decoded packets that reach their reply handlers on the main
// thread once per frame. E is the id enumeration the codec speaks.
//
//   ConnectionMessageHandler<Protocols::MESSAGE_TYPE> codec;     // looks ids up in NetworkProtocolMap
//   codec.AddReplyReceiver(Protocols::LOGIN_ACK, &OnLogin);
//   codec.clientSocket->Connect("127.0.0.1", port);
//   codec.SendMessage(Protocols::LOGIN_REQ, request);
//
// Receive road, on the endpoint's I/O thread, one chunk at a time: reassembly; then per
// frame receiveIdNotify, the warning "Server ReturnMsg ID:N", the protocol lookup (a frame
// whose id has no entry ends here), the id's own body limit, a scan of the body that
// estimates what it takes once decoded (ScanBody), room in the receive queue for that
// estimate, decoding outside the queue lock (a body that fails to decode is logged and
// queued as an absent message) and the append. A length outside 0..maxFrameBody ("Bad
// frame length: N"), a body over its id's limit, a body whose estimate passes
// maxDecodedBody and a full receive queue are protocol errors, each one error line: the
// reassembly is reset and the endpoint disconnected, and nothing of that frame is decoded.
// Every connect and disconnect also starts the reassembly afresh.
//
// The reassembly belongs to the receive thread: resets (every connect and disconnect) and
// new limits asked for from other threads are taken up before its next chunk, so a chunk
// that completes no frame takes no lock; a reset frame counts as held no longer at once.
//
// Dispatch (DispatchPacket, every frame through Loom): the queue is swapped with the batch
// of the last dispatch under its lock (both keep their storage); each packet's handlers
// then run outside it, in the order added, from the snapshot of the id's handler list
// that adding and removing replace. When a handler throws, the packets after its packet
// go back to the front of the queue for the next frame and the error goes on to Loom. A
// handler that dispatches again (pumping a frame itself) leaves the queue to the next frame.
//
// A message whose class carries a password is never sent over a connection without TLS:
// SendMessage refuses it with an error and sends nothing.
//
// Notifications and limits are set on the main thread before connecting; receiveIdNotify
// and frameNotify run on the receive thread and must not send.
#include <google/protobuf/arena.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/delegate.h"
#include "framework/loom.h"
#include "net/client_socket.h"
#include "net/connection_limits.h"
#include "net/frame.h"
#include "net/messages/body_scan.h"
#include "net/messages/contract.h"
#include "net/network_protocol_map.h"
#include "platform/engine/log.h"

namespace Tovu {

// What became of a received frame's body. Refused: a protocol error ended the connection
// before it was decoded.
enum class FrameDecode { Decoded, Failed, NoParser, Refused };

namespace detail {
inline constexpr const char* kNetTag = "net";
// The message's class has a password field.
bool CarriesCredentials(const google::protobuf::Message& message);
}  // namespace detail

template <class EMessageType>
class ConnectionMessageHandler {
  static_assert(std::is_enum_v<EMessageType>, "ids are an enumeration");
  static_assert(sizeof(std::underlying_type_t<EMessageType>) == 4 &&
                    std::is_signed_v<std::underlying_type_t<EMessageType>>,
                "every 32-bit id read from the wire must be a value of the enumeration");

 public:
  using ServerReplyHandler = Delegate<void(const google::protobuf::Message* message)>;
  using Notify = std::function<void(ClientSocket* sender)>;
  using IdNotify = std::function<void(EMessageType id)>;
  struct Packet {
    EMessageType id;
    std::unique_ptr<google::protobuf::Message> owned;  // the message, unless an arena holds it
    std::unique_ptr<google::protobuf::Arena> arena;
    const google::protobuf::Message* message = nullptr;  // null when the body failed to decode
    size_t size = 0;                                     // what it takes, as the queue counts it
  };

  Notify OnConnectedNotify;
  Notify OnCloseNotify;
  Notify OnTimeOutNotify;
  Notify OnErrorNotify;
  IdNotify sendIdNotify;
  IdNotify receiveIdNotify;
  // Every complete frame: its id, body bytes and what became of the body.
  std::function<void(EMessageType id, size_t size, FrameDecode result)> frameNotify;

  const std::unique_ptr<ClientSocket> clientSocket;

  ConnectionMessageHandler() : ConnectionMessageHandler(NetworkProtocolMap::Instance().Table()) {}
  explicit ConnectionMessageHandler(std::shared_ptr<const ProtocolTable> protocols)
      : clientSocket(std::make_unique<ClientSocket>()), protocols_(std::move(protocols)) {
    using Self = ConnectionMessageHandler;
    clientSocket->OnConnect.Add(ClientSocket::ObjectHandler::Bind<&Self::OnConnected>(this));
    clientSocket->OnDisconnect.Add(ClientSocket::ObjectHandler::Bind<&Self::OnClose>(this));
    clientSocket->OnError.Add(ClientSocket::ErrorHandler::Bind<&Self::OnError>(this));
    clientSocket->OnTimeOut.Add(ClientSocket::ObjectHandler::Bind<&Self::OnTimeOut>(this));
    clientSocket->OnReceive.Add(ClientSocket::OnSocketDataHandler::Bind<&Self::OnReceive>(this));
    // The action outlives the codec in Loom's list: once the codec is gone it does nothing.
    Loom::OnMainThreadUpdate([this, alive = std::weak_ptr<const int>(alive_)] {
      if (!alive.expired()) DispatchPacket();
    });
  }
  ~ConnectionMessageHandler() { clientSocket->Shutdown(); }
  ConnectionMessageHandler(const ConnectionMessageHandler&) = delete;
  ConnectionMessageHandler& operator=(const ConnectionMessageHandler&) = delete;

  void SetLimits(const ConnectionLimits& limits) {
    {
      std::lock_guard<std::mutex> lock(receiveMutex_);
      asked_.limits = limits;
      asked_.changes.fetch_add(1, std::memory_order_release);
    }
    clientSocket->SetSendLimits(limits.maxSendBuffers, limits.maxSendBytes);
  }

  // ---- send

  // A serialisation failure (a body past 2 GiB) reaches the caller and nothing is sent;
  // transport failures are the endpoint's.
  void SendMessage(EMessageType messageID, const google::protobuf::Message& message) {
    if (detail::CarriesCredentials(message) && !clientSocket->IsSecure()) {
      engine::log::Error("Refused to send " + message.GetTypeName() + ": credentials never go over a connection without TLS",
                         detail::kNetTag);
      return;
    }
    if (sendIdNotify) sendIdNotify(messageID);
    clientSocket->Send(Encode(messageID, message));
  }
  // The body is sized once and written straight behind the header.
  static std::vector<uint8_t> Encode(EMessageType id, const google::protobuf::Message& message) {
    const Messages::SizedBody body(message);
    std::vector<uint8_t> frame = Frame::WithHeader(static_cast<int32_t>(id), body.size());
    body.WriteTo(frame.data() + Frame::kHeaderSize);
    return frame;
  }
  static std::vector<uint8_t> PacketEncode(EMessageType cmd, std::string_view data) {
    return Frame::Encode(static_cast<int32_t>(cmd), data);
  }

  // ---- endpoint events

  void OnConnected(ClientSocket* sender) {
    ResetReassembly();
    if (OnConnectedNotify) OnConnectedNotify(sender);
  }
  void OnClose(ClientSocket* sender) {
    ResetReassembly();
    if (OnCloseNotify) OnCloseNotify(sender);
  }
  void OnError(ClientSocket* sender, const std::exception& ex) {
    if (OnErrorNotify) OnErrorNotify(sender);
    engine::log::Error(ex.what(), detail::kNetTag);
  }
  void OnTimeOut(ClientSocket* sender) {
    if (OnTimeOutNotify) OnTimeOutNotify(sender);
  }

  // The receive entry: one chunk, in stream order, never two at a time.
  void OnReceive(ClientSocket*, std::span<const uint8_t> data) {
    if (asked_.changes.load(std::memory_order_acquire) != changesTaken_) TakeRequests();
    const FrameReassembly::Status status = reassembly_.Feed(data, frameSink_);
    buffered_.store(reassembly_.BufferedBytes(), std::memory_order_relaxed);
    if (status == FrameReassembly::Status::Ok) return;
    const std::string refusal = status == FrameReassembly::Status::BadLength
                                    ? "Bad frame length: " + std::to_string(reassembly_.badLength())
                                    : std::move(refusal_);
    ++protocolErrors_;
    engine::log::Error(refusal, detail::kNetTag);
    clientSocket->Disconnect();
  }

  // ---- reply handlers and dispatch (main thread)

  // Adding and removing replace the id's list; a dispatch under way keeps the one it took.
  void AddReplyReceiver(EMessageType messageID, ServerReplyHandler handler) {
    if (!handler) return;
    std::shared_ptr<const ReplyHandlers>& slot = m_replyHandlers[messageID];
    auto next = slot ? std::make_shared<ReplyHandlers>(*slot) : std::make_shared<ReplyHandlers>();
    next->Add(std::move(handler));
    slot = std::move(next);
  }
  void RemoveReplyReceiver(EMessageType messageID, const ServerReplyHandler& handler) {
    if (!handler) return;
    const auto it = m_replyHandlers.find(messageID);
    if (it == m_replyHandlers.end() || !it->second->Contains(handler)) return;
    auto next = std::make_shared<ReplyHandlers>(*it->second);
    next->RemoveLast(handler);
    if (next->Empty())
      m_replyHandlers.erase(it);
    else
      it->second = std::move(next);
  }
  size_t HandlerCount(EMessageType messageID) const {
    const auto it = m_replyHandlers.find(messageID);
    return it == m_replyHandlers.end() ? 0 : it->second->Count();
  }

  void DispatchPacket() {
    if (dispatching_) return;
    {
      std::lock_guard<std::mutex> lock(locker);
      if (receivePakcetQueue.empty()) return;
      batch_.swap(receivePakcetQueue);
      queuedPackets_.store(0, std::memory_order_relaxed);
      dispatchingBytes_.store(queuedBytes_.load(std::memory_order_relaxed), std::memory_order_relaxed);
      queuedBytes_.store(0, std::memory_order_relaxed);
    }
    dispatching_ = true;
    size_t next = 0;
    try {
      while (next < batch_.size()) {
        const Packet& packet = batch_[next++];
        const auto it = m_replyHandlers.find(packet.id);
        if (it == m_replyHandlers.end()) continue;
        const std::shared_ptr<const ReplyHandlers> handlers = it->second;  // a handler may change the table
        for (const ServerReplyHandler& handler : handlers->Handlers()) handler(packet.message);
      }
    } catch (...) {
      dispatching_ = false;
      Requeue(next);
      throw;
    }
    dispatching_ = false;
    batch_.clear();
    dispatchingBytes_.store(0, std::memory_order_relaxed);
  }

  // ---- state, for tests and tools

  size_t QueuedPackets() const {
    std::lock_guard<std::mutex> lock(locker);
    return receivePakcetQueue.size();
  }
  // Bytes the reassembly holds for a frame split over chunks.
  size_t BufferedBytes() const {
    std::lock_guard<std::mutex> lock(receiveMutex_);
    return asked_.resets != resetsTaken_.load(std::memory_order_acquire) ? 0 : buffered_.load(std::memory_order_relaxed);
  }
  // Bad lengths, refused frames, full queues and bodies that failed to decode, since creation.
  uint64_t ProtocolErrors() const { return protocolErrors_.load(); }
  // What the connection holds, in bytes, as the limits count it: decoded packets waiting
  // (the one being decoded too) or being handed out, and the frame being gathered.
  size_t HeldBytes() const {
    size_t held = BufferedBytes();
    std::lock_guard<std::mutex> lock(locker);  // the counts as one moment has them
    return held + queuedBytes_.load(std::memory_order_relaxed) + reservedBytes_.load(std::memory_order_relaxed) +
           dispatchingBytes_.load(std::memory_order_relaxed);
  }

 private:
  // One frame without its length field; false ends the connection, refusal_ saying why.
  bool PushPacket(std::span<const uint8_t> frame) {
    const int32_t raw = Frame::ReadInt32(frame.data());
    const auto id = static_cast<EMessageType>(raw);
    if (receiveIdNotify) receiveIdNotify(id);
    LogFrameId(raw);
    const std::span<const uint8_t> body = frame.subspan(4);
    const ProtocolTable::Protocol* protocol = FindProtocol(raw);
    if (!protocol) {
      if (frameNotify) frameNotify(id, body.size(), FrameDecode::NoParser);
      return true;
    }
    const auto frameText = [&] {
      return "Frame " + std::to_string(raw) + " of " + std::to_string(body.size()) + " bytes";
    };
    if (body.size() > protocol->maxBody)
      return Refuse(id, body.size(),
                    frameText() + " is longer than its id allows (" + std::to_string(protocol->maxBody) + ")");
    const google::protobuf::Message& prototype = *protocol->parser;
    const Messages::BodyScan scan = Messages::ScanBody(prototype, body, decodeBudget_);
    if (scan.verdict == Messages::BodyScan::Verdict::OverBudget)
      return Refuse(id, body.size(),
                    frameText() + " would take over " + std::to_string(decodeBudget_) + " bytes decoded");
    const bool decodable = scan.verdict == Messages::BodyScan::Verdict::Fits;
    const size_t cost = sizeof(Packet) + (decodable ? scan.decodedBytes : 0);
    if (!QueueHasRoom(cost)) {
      refusal_ = "Receive queue full (" + std::to_string(maxPackets_) + " packets or " + std::to_string(maxBytes_) +
                 " bytes); disconnecting";
      if (frameNotify) frameNotify(id, body.size(), FrameDecode::Refused);
      return false;
    }
    reservedBytes_.store(cost, std::memory_order_relaxed);
    Packet packet{id, nullptr, nullptr, nullptr, cost};
    if (decodable) {
      Decode(packet, body, prototype, scan);
    } else {
      // The runtime would refuse these bytes too; they are not handed to it.
      engine::log::Error("Parse failed for " + prototype.GetTypeName() + " (" + std::to_string(body.size()) +
                             " bytes): " + scan.error,
                         detail::kNetTag);
    }
    if (!packet.message) ++protocolErrors_;
    if (frameNotify) frameNotify(id, body.size(), packet.message ? FrameDecode::Decoded : FrameDecode::Failed);
    std::lock_guard<std::mutex> lock(locker);
    receivePakcetQueue.push_back(std::move(packet));
    queuedPackets_.store(receivePakcetQueue.size(), std::memory_order_relaxed);
    queuedBytes_.store(queuedBytes_.load(std::memory_order_relaxed) + cost, std::memory_order_relaxed);
    reservedBytes_.store(0, std::memory_order_relaxed);
    return true;
  }

  // Only the receive thread adds to the queue; others only take from it (a handler's
  // failure puts back what was taken), so the counts read without the lock are no lower
  // than the truth, and a refusal is confirmed under it.
  bool QueueHasRoom(size_t cost) {
    const auto room = [&](size_t packets) {
      return packets < maxPackets_ && queuedBytes_.load(std::memory_order_relaxed) + cost <= maxBytes_;
    };
    if (room(queuedPackets_.load(std::memory_order_relaxed))) return true;
    std::lock_guard<std::mutex> lock(locker);
    return room(receivePakcetQueue.size());
  }

  bool Refuse(EMessageType id, size_t size, std::string why) {
    refusal_ = std::move(why);
    if (frameNotify) frameNotify(id, size, FrameDecode::Refused);
    return false;
  }

  // Entries are never removed or replaced, so one found stays right: the receive thread
  // keeps those it has found and asks the shared table only for an id it has not met.
  const ProtocolTable::Protocol* FindProtocol(int32_t raw) {
    for (const ProtocolTable::Protocol& p : foundProtocols_)
      if (p.cmd == raw) return &p;
    std::optional<ProtocolTable::Protocol> p = protocols_->Get(static_cast<EMessageType>(raw));
    if (!p) return nullptr;
    foundProtocols_.push_back(*p);
    return &foundProtocols_.back();
  }

  // Every frame logs its id: built on the stack, not on the heap.
  static void LogFrameId(int32_t raw) {
    constexpr std::string_view kText = "Server ReturnMsg ID:";
    char text[kText.size() + 12];
    kText.copy(text, kText.size());
    const char* end = std::to_chars(text + kText.size(), std::end(text), raw).ptr;
    engine::log::Warning(std::string_view(text, static_cast<size_t>(end - text)), detail::kNetTag);
  }

  // A message the scan expects to take more than this goes on an arena.
  static constexpr size_t kArenaFrom = 16 << 10;

  // A large message is decoded onto an arena whose first block is the scan's estimate of
  // what it takes: decoding allocates once instead of once per record, and the packet
  // frees it at once. A small one is cheaper on the heap than an arena is to set up.
  static void Decode(Packet& packet, std::span<const uint8_t> bytes, const google::protobuf::Message& prototype,
                     const Messages::BodyScan& scan) {
    google::protobuf::Message* message;
    if (scan.decodedBytes >= kArenaFrom) {
      google::protobuf::ArenaOptions options;
      options.start_block_size = scan.decodedBytes;
      options.max_block_size = std::max(options.start_block_size, options.max_block_size);
      packet.arena = std::make_unique<google::protobuf::Arena>(options);
      message = prototype.New(packet.arena.get());
    } else {
      packet.owned.reset(prototype.New());
      message = packet.owned.get();
    }
    if (const Messages::ParseResult r = Messages::Parse(*message, bytes, scan); !r) {
      engine::log::Error(r.error, detail::kNetTag);
      packet.owned.reset();
      packet.arena.reset();
      return;
    }
    packet.message = message;
  }

  // Asked from any thread; the receive entry starts afresh before its next chunk.
  void ResetReassembly() {
    std::lock_guard<std::mutex> lock(receiveMutex_);
    ++asked_.resets;
    asked_.changes.fetch_add(1, std::memory_order_release);
  }

  // On the receive thread: takes up the resets and limits asked for since the last chunk.
  void TakeRequests() {
    std::lock_guard<std::mutex> lock(receiveMutex_);
    changesTaken_ = asked_.changes.load(std::memory_order_relaxed);
    reassembly_.SetMaxBody(asked_.limits.maxFrameBody);
    decodeBudget_ = asked_.limits.maxDecodedBody;
    maxPackets_ = asked_.limits.maxReceivePackets;
    maxBytes_ = asked_.limits.maxReceiveBytes;
    if (asked_.resets == resetsTaken_.load(std::memory_order_relaxed)) return;
    reassembly_.Reset();
    buffered_.store(0, std::memory_order_relaxed);
    resetsTaken_.store(asked_.resets, std::memory_order_release);
  }

  // The packets from `next` on go back to the front of the queue.
  void Requeue(size_t next) {
    {
      std::lock_guard<std::mutex> lock(locker);
      size_t bytes = queuedBytes_.load(std::memory_order_relaxed);
      for (size_t i = next; i < batch_.size(); ++i) bytes += batch_[i].size;
      queuedBytes_.store(bytes, std::memory_order_relaxed);
      receivePakcetQueue.insert(receivePakcetQueue.begin(), std::make_move_iterator(batch_.begin() + next),
                                std::make_move_iterator(batch_.end()));
      queuedPackets_.store(receivePakcetQueue.size(), std::memory_order_relaxed);
      dispatchingBytes_.store(0, std::memory_order_relaxed);
    }
    batch_.clear();
  }

  using ReplyHandlers = MulticastDelegate<void(const google::protobuf::Message*)>;
  std::unordered_map<EMessageType, std::shared_ptr<const ReplyHandlers>> m_replyHandlers;
  std::vector<Packet> batch_;  // the packets DispatchPacket is handing out; main thread
  bool dispatching_ = false;

  mutable std::mutex locker;  // guards the queue; its counts change under it, and are read without it
  std::vector<Packet> receivePakcetQueue;
  std::atomic<size_t> queuedPackets_{0};
  std::atomic<size_t> queuedBytes_{0};
  std::atomic<size_t> reservedBytes_{0};     // the packet being decoded
  std::atomic<size_t> dispatchingBytes_{0};  // the batch DispatchPacket is handing out

  // What other threads ask of the receive state, under receiveMutex_; `changes` moves with
  // every request, so the receive entry sees one with a single load.
  struct Requests {
    std::atomic<uint64_t> changes{0};
    uint64_t resets = 0;
    ConnectionLimits limits;
  };
  mutable std::mutex receiveMutex_;
  Requests asked_;
  std::atomic<uint64_t> resetsTaken_{0};
  std::atomic<size_t> buffered_{0};  // what the reassembly holds, as of its last chunk

  // The receive thread's own.
  uint64_t changesTaken_ = 0;
  FrameReassembly reassembly_;
  const FrameReassembly::FrameSink frameSink_ = [this](std::span<const uint8_t> frame) { return PushPacket(frame); };
  size_t decodeBudget_ = ConnectionLimits{}.maxDecodedBody;
  size_t maxPackets_ = ConnectionLimits{}.maxReceivePackets;
  size_t maxBytes_ = ConnectionLimits{}.maxReceiveBytes;
  std::string refusal_;  // why PushPacket ended the connection
  std::vector<ProtocolTable::Protocol> foundProtocols_;

  std::shared_ptr<const ProtocolTable> protocols_;
  std::atomic<uint64_t> protocolErrors_{0};
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Tovu
