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
// Dispatch (DispatchPacket, every frame through Loom): the queue is swapped out under its
// lock; each packet's handlers then run outside it, in the order added. When a handler
// throws, the packets after its packet go back to the front of the queue for the next
// frame and the error goes on to Loom.
//
// A message whose class carries a password is never sent over a connection without TLS:
// SendMessage refuses it with an error and sends nothing.
//
// Notifications and limits are set on the main thread before connecting; receiveIdNotify
// and frameNotify run on the receive thread and must not send.
#include <google/protobuf/message.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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
    std::shared_ptr<const google::protobuf::Message> message;  // null when the body failed to decode
    size_t size = 0;                                           // what it takes, as the queue counts it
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
      reassembly_.SetMaxBody(limits.maxFrameBody);
      decodeBudget_ = limits.maxDecodedBody;
    }
    {
      std::lock_guard<std::mutex> lock(locker);
      limits_ = limits;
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
  static std::vector<uint8_t> Encode(EMessageType id, const google::protobuf::Message& message) {
    return PacketEncode(id, Messages::Serialize(message));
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
    std::string refusal;
    {
      std::lock_guard<std::mutex> lock(receiveMutex_);
      const FrameReassembly::Status status =
          reassembly_.Feed(data, [this](std::span<const uint8_t> frame) { return PushPacket(frame); });
      if (status == FrameReassembly::Status::Ok) return;
      refusal = status == FrameReassembly::Status::BadLength
                    ? "Bad frame length: " + std::to_string(reassembly_.badLength())
                    : std::move(refusal_);
    }
    ++protocolErrors_;
    engine::log::Error(refusal, detail::kNetTag);
    clientSocket->Disconnect();
  }

  // ---- reply handlers and dispatch (main thread)

  void AddReplyReceiver(EMessageType messageID, ServerReplyHandler handler) {
    if (!handler) return;
    m_replyHandlers[messageID].Add(std::move(handler));
  }
  void RemoveReplyReceiver(EMessageType messageID, const ServerReplyHandler& handler) {
    if (!handler) return;
    const auto it = m_replyHandlers.find(messageID);
    if (it == m_replyHandlers.end()) return;
    it->second.RemoveLast(handler);
    if (it->second.Empty()) m_replyHandlers.erase(it);
  }
  size_t HandlerCount(EMessageType messageID) const {
    const auto it = m_replyHandlers.find(messageID);
    return it == m_replyHandlers.end() ? 0 : it->second.Count();
  }

  void DispatchPacket() {
    std::deque<Packet> batch;
    {
      std::lock_guard<std::mutex> lock(locker);
      if (receivePakcetQueue.empty()) return;
      batch.swap(receivePakcetQueue);
      dispatchingBytes_ = std::exchange(queuedBytes_, 0);
    }
    while (!batch.empty()) {
      const Packet packet = std::move(batch.front());
      batch.pop_front();
      const auto it = m_replyHandlers.find(packet.id);
      if (it == m_replyHandlers.end()) continue;
      const auto handlers = it->second;  // a handler may change the table
      try {
        handlers.Invoke(packet.message.get());
      } catch (...) {
        Requeue(std::move(batch));
        throw;
      }
    }
    std::lock_guard<std::mutex> lock(locker);
    dispatchingBytes_ = 0;
  }

  // ---- state, for tests and tools

  size_t QueuedPackets() const {
    std::lock_guard<std::mutex> lock(locker);
    return receivePakcetQueue.size();
  }
  // Bytes the reassembly holds for a frame split over chunks.
  size_t BufferedBytes() const {
    std::lock_guard<std::mutex> lock(receiveMutex_);
    return reassembly_.BufferedBytes();
  }
  // Bad lengths, refused frames, full queues and bodies that failed to decode, since creation.
  uint64_t ProtocolErrors() const { return protocolErrors_.load(); }
  // What the connection holds, in bytes, as the limits count it: decoded packets waiting
  // (the one being decoded too) or being handed out, and the frame being gathered.
  size_t HeldBytes() const {
    size_t held = BufferedBytes();
    std::lock_guard<std::mutex> lock(locker);
    return held + queuedBytes_ + reservedBytes_ + dispatchingBytes_;
  }

 private:
  // One frame without its length field; false ends the connection, refusal_ saying why.
  bool PushPacket(std::span<const uint8_t> frame) {
    const int32_t raw = Frame::ReadInt32(frame.data());
    const auto id = static_cast<EMessageType>(raw);
    if (receiveIdNotify) receiveIdNotify(id);
    engine::log::Warning("Server ReturnMsg ID:" + std::to_string(raw), detail::kNetTag);
    const std::span<const uint8_t> body = frame.subspan(4);
    const auto protocol = protocols_->Get(id);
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
    const Messages::BodyScan scan = Messages::ScanBody(*prototype.GetDescriptor(), body, decodeBudget_);
    if (scan.verdict == Messages::BodyScan::Verdict::OverBudget)
      return Refuse(id, body.size(),
                    frameText() + " would take over " + std::to_string(decodeBudget_) + " bytes decoded");
    const bool decodable = scan.verdict == Messages::BodyScan::Verdict::Fits;
    const size_t cost = sizeof(Packet) + (decodable ? scan.decodedBytes : 0);
    {
      std::lock_guard<std::mutex> lock(locker);
      if (receivePakcetQueue.size() >= limits_.maxReceivePackets ||
          queuedBytes_ + cost > limits_.maxReceiveBytes) {
        refusal_ = "Receive queue full (" + std::to_string(limits_.maxReceivePackets) + " packets or " +
                   std::to_string(limits_.maxReceiveBytes) + " bytes); disconnecting";
        if (frameNotify) frameNotify(id, body.size(), FrameDecode::Refused);
        return false;
      }
      reservedBytes_ = cost;
    }
    std::shared_ptr<const google::protobuf::Message> message;
    if (decodable) {
      message = Decode(body, prototype);
    } else {
      // The runtime would refuse these bytes too; they are not handed to it.
      engine::log::Error("Parse failed for " + prototype.GetTypeName() + " (" + std::to_string(body.size()) +
                             " bytes): " + scan.error,
                         detail::kNetTag);
    }
    if (!message) ++protocolErrors_;
    if (frameNotify) frameNotify(id, body.size(), message ? FrameDecode::Decoded : FrameDecode::Failed);
    std::lock_guard<std::mutex> lock(locker);
    reservedBytes_ = 0;
    queuedBytes_ += cost;
    receivePakcetQueue.push_back(Packet{id, std::move(message), cost});
    return true;
  }

  bool Refuse(EMessageType id, size_t size, std::string why) {
    refusal_ = std::move(why);
    if (frameNotify) frameNotify(id, size, FrameDecode::Refused);
    return false;
  }

  static std::shared_ptr<const google::protobuf::Message> Decode(std::span<const uint8_t> bytes,
                                                                 const google::protobuf::Message& prototype) {
    std::shared_ptr<google::protobuf::Message> message(prototype.New());
    if (const Messages::ParseResult r = Messages::Parse(*message, bytes); !r) {
      engine::log::Error(r.error, detail::kNetTag);
      return nullptr;
    }
    return message;
  }

  void ResetReassembly() {
    std::lock_guard<std::mutex> lock(receiveMutex_);
    reassembly_.Reset();
  }

  void Requeue(std::deque<Packet> rest) {
    std::lock_guard<std::mutex> lock(locker);
    dispatchingBytes_ = 0;
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
      queuedBytes_ += it->size;
      receivePakcetQueue.push_front(std::move(*it));
    }
  }

  std::unordered_map<EMessageType, MulticastDelegate<void(const google::protobuf::Message*)>> m_replyHandlers;

  mutable std::mutex locker;  // guards the queue, the byte counts and the limits
  std::deque<Packet> receivePakcetQueue;
  size_t queuedBytes_ = 0;
  size_t reservedBytes_ = 0;     // the packet being decoded
  size_t dispatchingBytes_ = 0;  // the batch DispatchPacket is handing out
  ConnectionLimits limits_;

  mutable std::mutex receiveMutex_;  // guards the receive state against resets from other threads
  FrameReassembly reassembly_;
  size_t decodeBudget_ = ConnectionLimits{}.maxDecodedBody;
  std::string refusal_;  // why PushPacket ended the connection

  std::shared_ptr<const ProtocolTable> protocols_;
  std::atomic<uint64_t> protocolErrors_{0};
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Tovu
