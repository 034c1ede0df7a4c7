#include "net/s2c_handler.h"

#include <string>
#include <string_view>

#include "net/net_links.h"
#include "net/network_manager.h"
#include "net/network_protocol_map.h"
#include "platform/engine/log.h"
#include "resources/loading_manager.h"

namespace Tovu::Restaurant {

namespace {
constexpr size_t kServerTextMax = 80;
// A login reply is a status and one player record with a few avatar attributes; a longer
// one is a broken or hostile server.
constexpr size_t kLoginAckMaxBody = 64 << 10;

// Server text made fit for one log line.
std::string LogSafe(std::string_view text) { return engine::log::Shorten(text, kServerTextMax); }

void Warn(const std::string& text) { engine::log::Warning(text, detail::kNetTag); }
}  // namespace

void S2C_Handler::InitProtocolMap() {
  // The superseded id with the current class: both revisions number the login alike.
  NetworkProtocolMap::Instance().AddProtocol(Protocols::LOGIN_ACK, ::login_ack::descriptor(),
                                             &::login_ack::default_instance(), kLoginAckMaxBody);
}

void S2C_Handler::Register() {
  InitProtocolMap();
  NetworkManager::Instance().AddHandler(Protocols::LOGIN_ACK, &S2C_Handler::OnLoginReturn);
}

void S2C_Handler::Unregister() {
  if (!NetworkManager::Exists()) return;
  NetworkManager::Instance().RemoveHandler(Protocols::LOGIN_ACK, &S2C_Handler::OnLoginReturn);
}

bool S2C_Handler::CheckCommonError(const ::common_ack& commonAck) { return commonAck.status() == 0; }

void S2C_Handler::OnLoginReturn(const google::protobuf::Message* message) {
  NetworkManager& manager = NetworkManager::Instance();
  if (!manager.loginOutstanding) return Warn("Login reply without a login request; ignored.");
  manager.loginOutstanding = false;
  const auto* ack = google::protobuf::DynamicCastToGenerated<::login_ack>(message);
  if (!ack) return Warn("Login reply could not be decoded.");
  // An absent record reads as status 0: it must not count as a success.
  if (!ack->has_common()) return Warn("Login reply has no status record.");
  if (!CheckCommonError(ack->common())) {
    std::string line = "Login failed: status " + std::to_string(ack->common().status());
    if (!ack->common().message().empty()) line += " (" + LogSafe(ack->common().message()) + ")";
    return Warn(line);
  }
  // The load below replaces the running restaurant's scenes.
  if (const auto& save = NetCalls().saveRunningGame) save();
  manager.IsLogin = true;
  Bundle::LoadingManager::Instance()->LoadScene("Scene1", [] {}, true, Bundle::LoadSceneMode::Single);
}

}  // namespace Tovu::Restaurant
