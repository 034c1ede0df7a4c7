#include "net/network_manager.h"

#include "net/messages/messages.h"

namespace Tovu::Restaurant {

NetworkManager::~NetworkManager() { Shutdown(); }

void NetworkManager::OnSendID(Protocols::MESSAGE_TYPE id) {
  NetworkMessageManager::OnSendID(id);
  engine::log::Info("Send Message:" + Messages::MemberName(id), detail::kNetTag);
}

void NetworkManager::OnReceiveID(Protocols::MESSAGE_TYPE id) {
  NetworkMessageManager::OnReceiveID(id);
  engine::log::Info("Receive Message:" + Messages::MemberName(id), detail::kNetTag);
}

void C2S_Command::Login(const std::string& serverId, const std::string& userId, const std::string& uuid) {
  ::login_req request;
  request.set_server_id(serverId);
  request.set_user_id(userId);
  request.set_uuid(uuid);
  NetworkManager& manager = NetworkManager::Instance();
  manager.loginOutstanding = true;
  manager.SendMessage(Protocols::LOGIN_REQ, request);
}

}  // namespace Tovu::Restaurant
