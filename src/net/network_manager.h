#pragma once
// NetworkManager: the game's network manager. It speaks the ids of the superseded protocol
// revision with the message classes of the current one (the two number the login alike),
// and logs "Send Message:" and "Receive Message:" directly followed by the id's member
// name, or its number when it names none.
//
//   NetworkManager::Instance().Connect("127.0.0.1", port);
//   C2S_Command::Login(serverId, userId, uuid);     // once connected
#include <string>

#include "net/messages/protocols.h"
#include "net/network_message_manager.h"

namespace Tovu::Restaurant {

class NetworkManager : public NetworkMessageManager<Protocols::MESSAGE_TYPE, NetworkManager> {
 public:
  NetworkManager() = default;
  ~NetworkManager() override;

  void OnSendID(Protocols::MESSAGE_TYPE id) override;
  void OnReceiveID(Protocols::MESSAGE_TYPE id) override;

  // A login request waits for its reply: set by C2S_Command::Login, cleared by the first
  // login reply. Main thread.
  bool loginOutstanding = false;
};

class C2S_Command {
 public:
  // Sends login_req {server_id, user_id, uuid} with LoginReq.
  static void Login(const std::string& serverId, const std::string& userId, const std::string& uuid);
};

}  // namespace Tovu::Restaurant
