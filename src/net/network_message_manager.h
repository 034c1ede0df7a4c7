#pragma once
// NetworkMessageManager<E, TManager>: the base of a network manager, one plain singleton
// of TManager for the whole run. It owns the frame codec (and so the endpoint and the
// per-frame dispatch), logs "Socket Closed." when the endpoint closes and "Timeout!" when
// a connect times out, and hands every sent and received id to the virtual OnSendID and
// OnReceiveID (OnReceiveID on the receive thread).
//
//   class GameNet : public NetworkMessageManager<Ids, GameNet> {
//    public:
//     ~GameNet() override { Shutdown(); }   // no notification reaches a half-destroyed manager
//     void OnSendID(Ids id) override;
//   };
//   GameNet::Instance().AddHandler(Ids::LOGIN_ACK, &OnLogin);
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/singleton.h"
#include "net/connection_message_handler.h"
#include "platform/engine/log.h"

namespace Tovu {

template <class EMessageType, class TManager>
class NetworkMessageManager : public SingletonLite<TManager> {
 public:
  using Codec = ConnectionMessageHandler<EMessageType>;
  using ServerReplyHandler = typename Codec::ServerReplyHandler;

  const std::unique_ptr<Codec> connectionHandler;
  // Set by the login handler; main thread.
  bool IsLogin = false;

  virtual ~NetworkMessageManager() { Shutdown(); }
  NetworkMessageManager(const NetworkMessageManager&) = delete;
  NetworkMessageManager& operator=(const NetworkMessageManager&) = delete;

  void AddHandler(EMessageType cmd, ServerReplyHandler handler) {
    connectionHandler->AddReplyReceiver(cmd, std::move(handler));
  }
  void RemoveHandler(EMessageType cmd, const ServerReplyHandler& handler) {
    connectionHandler->RemoveReplyReceiver(cmd, handler);
  }
  void SendMessage(EMessageType cmd, const google::protobuf::Message& message) {
    connectionHandler->SendMessage(cmd, message);
  }
  void Connect(const std::string& host, uint16_t port) { connectionHandler->clientSocket->Connect(host, port); }
  void Connect(const std::string& host, uint16_t port, std::chrono::milliseconds timeout) {
    connectionHandler->clientSocket->Connect(host, port, timeout);
  }
  void Disconnect() { connectionHandler->clientSocket->Disconnect(); }
  // Ends the connection quietly and stops the I/O thread.
  void Shutdown() { connectionHandler->clientSocket->Shutdown(); }

  virtual void OnSendID(EMessageType id) {}
  virtual void OnReceiveID(EMessageType id) {}

 protected:
  NetworkMessageManager() : connectionHandler(std::make_unique<Codec>()) {
    connectionHandler->sendIdNotify = [this](EMessageType id) { OnSendID(id); };
    connectionHandler->receiveIdNotify = [this](EMessageType id) { OnReceiveID(id); };
    connectionHandler->OnCloseNotify = [](ClientSocket*) { engine::log::Error("Socket Closed.", detail::kNetTag); };
    connectionHandler->OnTimeOutNotify = [](ClientSocket*) { engine::log::Error("Timeout!", detail::kNetTag); };
    IsLogin = false;
  }
};

}  // namespace Tovu
