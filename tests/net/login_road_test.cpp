// The whole login road against a loopback server: the request goes out framed, the reply
// comes back in chunks, is decoded on the receive thread and handled on the main thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/network_manager.h"
#include "net/network_protocol_map.h"
#include "net/s2c_handler.h"
#include "net_fixture.h"
#include "resources/scene_loaders.h"
#include "support/loopback_peer.h"

namespace {

namespace Protocols = Tovu::Restaurant::Protocols;
using engine::log::Level;
using Tovu::Bundle::LoadingManager;
using Manager = Tovu::Restaurant::NetworkManager;
using test::FrameBytes;

class LoginRoad : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AllowWarning("Server ReturnMsg ID:2");  // the codec announces each reply so
    Tovu::Restaurant::S2C_Handler::Register();
    request.set_user_id("player-7");
    request.set_uuid("device-7");
    request.set_server_id("eu-1");
    requestFrame = FrameBytes(Protocols::LOGIN_REQ, test::Body(request));
  }
  // Connects to `peer`, sends the login request and pumps until its reply was handled.
  void LogInAgainst(test::LoopbackPeer& peer) {
    Manager& m = Manager::Instance();
    m.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(test::PumpUntil([&] { return m.connectionHandler->clientSocket->IsConnected(); }));
    Tovu::Restaurant::C2S_Command::Login(request.server_id(), request.user_id(), request.uuid());
    ASSERT_TRUE(test::PumpUntil([&] { return !m.loginOutstanding; })) << "no reply was handled";
  }
  static bool MainSceneLoading() {
    return LoadingManager::Exists() && LoadingManager::Instance()->curSceneName == "Scene1";
  }
  size_t IndexOf(std::string_view text) const {
    const auto lines = LogLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return i;
    return lines.size();
  }

  ::login_req request;
  std::string requestFrame;
};

TEST_F(LoginRoad, ASuccessfulReplyLogsInAndLoadsTheMainScene) {
  ExpectError("Socket Closed.");
  ExpectError("LoadingManager: can't load scene (Scene1)!");  // no bundle set here
  ::login_ack ack;
  ack.mutable_common()->set_status(0);
  ack.mutable_player_info();
  ack.set_is_new(true);
  const std::string reply = FrameBytes(Protocols::LOGIN_ACK, test::Body(ack));
  test::LoopbackPeer peer;
  peer.Expect(requestFrame.size()).Answer({reply.substr(0, 3), reply.substr(3, 6), reply.substr(9)}).AwaitClose();
  LogInAgainst(peer);
  EXPECT_EQ(peer.Received(), requestFrame) << "the peer reads exactly the request's frame";
  EXPECT_TRUE(Manager::Instance().IsLogin);
  EXPECT_TRUE(MainSceneLoading());
  EXPECT_TRUE(LoadingManager::Instance()->showLoadingBar);
  const size_t sent = IndexOf("Send Message:LoginReq"), received = IndexOf("Receive Message:LoginAck"),
               announced = IndexOf("Server ReturnMsg ID:2");
  EXPECT_LT(sent, received);
  EXPECT_LT(received, announced);
  EXPECT_LT(announced, LogLines().size());

  Manager::Instance().Disconnect();
  EXPECT_TRUE(peer.WaitDone());
  EXPECT_TRUE(Logged(Level::Error, "Socket Closed."));
}

TEST_F(LoginRoad, AFailedEmptyOrUndecodableReplyLeavesItLoggedOut) {
  ExpectError("Parse failed for login_ack");
  ExpectError("Socket Closed.");
  ::login_ack refused;
  refused.mutable_common()->set_status(Tovu::Restaurant::Protobuf::ERR_USER_NOT_FOUND);
  struct Case {
    const char* name;
    std::string body;
    const char* warning;
  };
  const Case cases[] = {
      {"a failure status", test::Body(refused), "Login failed: status 3"},
      {"an empty body", "", "Login reply has no status record."},
      {"a body that fails to decode", "\x0A\x05\x08", "Login reply could not be decoded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWarning(c.warning);
    test::LoopbackPeer peer;
    peer.Expect(requestFrame.size()).Answer({FrameBytes(Protocols::LOGIN_ACK, c.body)}).Close();
    LogInAgainst(peer);
    EXPECT_FALSE(Manager::Instance().IsLogin);
    EXPECT_FALSE(MainSceneLoading());
    ASSERT_TRUE(test::PumpUntil([] { return !Manager::Instance().connectionHandler->clientSocket->IsConnected(); }));
  }
}

TEST_F(LoginRoad, AReplyLongerThanALoginCanBeEndsTheConnectionUnread) {
  ExpectError("Socket Closed.");
  const size_t limit = Tovu::NetworkProtocolMap::Instance().Get(Protocols::LOGIN_ACK)->maxBody;
  EXPECT_EQ(limit, size_t{64 << 10});
  ::login_ack ack;
  ack.mutable_common()->set_message(std::string(limit, 'x'));  // a status 0 with a long text
  const std::string body = test::Body(ack);
  const std::string line = "Frame 2 of " + std::to_string(body.size()) + " bytes is longer than its id allows (65536)";
  ExpectError(line);
  test::LoopbackPeer peer;
  peer.Expect(requestFrame.size()).Answer({FrameBytes(Protocols::LOGIN_ACK, body)}).AwaitClose();
  Manager& m = Manager::Instance();
  m.Connect("127.0.0.1", peer.port());
  ASSERT_TRUE(test::PumpUntil([&] { return m.connectionHandler->clientSocket->IsConnected(); }));
  Tovu::Restaurant::C2S_Command::Login(request.server_id(), request.user_id(), request.uuid());
  ASSERT_TRUE(peer.WaitDone()) << "the client closes the connection";
  Frame();
  EXPECT_EQ(CountLogged(Level::Error, line), 1u);
  EXPECT_FALSE(m.IsLogin);
  EXPECT_FALSE(MainSceneLoading());
}

}  // namespace
