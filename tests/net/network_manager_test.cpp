// The managers and the login handling, driven directly; login_road_test.cpp runs the
// same road over a loopback connection.
#include "net/network_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_links.h"
#include "net/s2c_handler.h"
#include "net_fixture.h"
#include "resources/scene_loaders.h"
#include "support/loopback_peer.h"

namespace {

namespace pb = google::protobuf;
namespace Protobuf = Tovu::Restaurant::Protobuf;
namespace Protocols = Tovu::Restaurant::Protocols;
using engine::log::Level;
using Tovu::Bundle::LoadingManager;
using Tovu::Restaurant::NetCalls;
using Handler = Tovu::Restaurant::S2C_Handler;
using Manager = Tovu::Restaurant::NetworkManager;
using test::LoopbackPeer;
using namespace std::chrono_literals;

// A manager of its own over the current ids, recording what reaches its overrides.
class TestManager : public Tovu::NetworkMessageManager<Protobuf::MESSAGE_TYPE, TestManager> {
 public:
  ~TestManager() override { Shutdown(); }
  void OnSendID(Protobuf::MESSAGE_TYPE id) override { sent.push_back(id); }
  void OnReceiveID(Protobuf::MESSAGE_TYPE id) override { received.push_back(id); }
  std::vector<Protobuf::MESSAGE_TYPE> sent, received;  // fed on the main thread here
};

void Feed(Tovu::ClientSocket& s, const std::string& bytes, Tovu::ConnectionMessageHandler<Protobuf::MESSAGE_TYPE>& c) {
  c.OnReceive(&s, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool SceneLoadStarted() { return LoadingManager::Exists() && LoadingManager::Instance()->curSceneName == "Scene1"; }

class NetworkMessageManager : public test::EngineTest {};

TEST_F(NetworkMessageManager, SentAndReceivedIdsReachTheConcreteManager) {
  ExpectError("Send failed: not connected");
  TestManager& m = TestManager::Instance();
  EXPECT_FALSE(m.IsLogin);
  m.SendMessage(Protobuf::LOGIN_REQ, ::login_req());
  EXPECT_EQ(m.sent, std::vector<Protobuf::MESSAGE_TYPE>{Protobuf::LOGIN_REQ});
  Feed(*m.connectionHandler->clientSocket, test::FrameBytes(Protobuf::LOGIN_ACK, ""), *m.connectionHandler);
  ExpectWarning("Server ReturnMsg ID:2");
  EXPECT_EQ(m.received, std::vector<Protobuf::MESSAGE_TYPE>{Protobuf::LOGIN_ACK});
  int calls = 0;
  auto handler = TestManager::ServerReplyHandler([&](const pb::Message*) { ++calls; });
  m.AddHandler(Protobuf::LOGOUT_ACK, handler);
  EXPECT_EQ(m.connectionHandler->HandlerCount(Protobuf::LOGOUT_ACK), 1u);
  m.RemoveHandler(Protobuf::LOGOUT_ACK, handler);
  EXPECT_EQ(m.connectionHandler->HandlerCount(Protobuf::LOGOUT_ACK), 0u);
}

TEST_F(NetworkMessageManager, AClosedSocketAndAConnectTimeOutAreLogged) {
  ExpectError("Socket Closed.");
  ExpectError("Timeout!");
  TestManager& m = TestManager::Instance();
  {
    LoopbackPeer peer;
    peer.Close();
    m.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(test::PumpUntil([&] { return Logged(Level::Error, "Socket Closed."); }));
  }
  test::StalledListener stalled;
  m.Connect("127.0.0.1", stalled.port(), 50ms);
  ASSERT_TRUE(test::PumpUntil([&] { return Logged(Level::Error, "Timeout!"); }));
  EXPECT_EQ(CountLogged(Level::Error, ""), 2u);
}

class NetworkManager : public test::EngineTest {};

TEST_F(NetworkManager, LogsIdsByTheirMemberName) {
  Manager& m = Manager::Instance();
  m.OnSendID(Protocols::LOGIN_REQ);
  m.OnReceiveID(Protocols::LOGIN_ACK);
  m.OnReceiveID(static_cast<Protocols::MESSAGE_TYPE>(777));
  EXPECT_TRUE(Logged(Level::Info, "Send Message:LoginReq"));
  EXPECT_TRUE(Logged(Level::Info, "Receive Message:LoginAck"));
  EXPECT_TRUE(Logged(Level::Info, "Receive Message:777"));
}

class S2C_Handler : public test::EngineTest {
 protected:
  static ::login_ack Ack(int status, const std::string& text = "") {
    ::login_ack a;
    a.mutable_common()->set_status(status);
    if (!text.empty()) a.mutable_common()->set_message(text);
    return a;
  }
};

TEST_F(S2C_Handler, RegisterAddsTheLoginReplyItsManagerAndItsHandler) {
  Handler::Register();
  auto& map = Tovu::NetworkProtocolMap::Instance();
  EXPECT_EQ(map.Count(), 1u);
  ASSERT_TRUE(map.Get(Protocols::LOGIN_ACK));
  EXPECT_EQ(map.Get(Protocols::LOGIN_ACK)->parser, &::login_ack::default_instance()) << "the current class";
  ASSERT_TRUE(Manager::Exists());
  auto& codec = *Manager::Instance().connectionHandler;
  EXPECT_EQ(codec.HandlerCount(Protocols::LOGIN_ACK), 1u);
  Frames(3);  // the dispatch runs on an empty queue
  EXPECT_EQ(codec.QueuedPackets(), 0u);

  Handler::Register();
  EXPECT_EQ(codec.HandlerCount(Protocols::LOGIN_ACK), 2u) << "a second call adds the handler again";
  EXPECT_EQ(map.Count(), 1u);
  Handler::Unregister();
  EXPECT_EQ(codec.HandlerCount(Protocols::LOGIN_ACK), 1u);
}

TEST_F(S2C_Handler, UnregisterBeforeAnyUseCreatesNoManager) {
  Handler::Unregister();
  EXPECT_FALSE(Manager::Exists());
}

TEST_F(S2C_Handler, OnlyAStatusZeroReplyToAWaitingRequestLogsIn) {
  ExpectError("LoadingManager: can't load scene (Scene1)!");  // no bundle set here
  ::login_ack noCommon;
  noCommon.set_is_new(true);
  ::login_ack emptyCommon;
  emptyCommon.mutable_common();
  const ::login_ack ok = Ack(0), notFound = Ack(Protobuf::ERR_USER_NOT_FOUND);
  const ::login_req notAnAck;
  struct Case {
    const char* name;
    const pb::Message* reply;
    bool outstanding;
    bool loggedIn;
    const char* warning;  // null: none
  };
  const Case cases[] = {
      {"status 0", &ok, true, true, nullptr},
      {"an empty common record", &emptyCommon, true, true, nullptr},
      {"status 3", &notFound, true, false, "Login failed: status 3"},
      {"no common record", &noCommon, true, false, "Login reply has no status record."},
      {"a body that failed to decode", nullptr, true, false, "Login reply could not be decoded."},
      {"another class", &notAnAck, true, false, "Login reply could not be decoded."},
      {"no request waiting", &ok, false, false, "Login reply without a login request; ignored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Handler::Register();
    Manager& m = Manager::Instance();
    m.loginOutstanding = c.outstanding;
    Handler::OnLoginReturn(c.reply);
    EXPECT_EQ(m.IsLogin, c.loggedIn);
    EXPECT_EQ(SceneLoadStarted(), c.loggedIn);
    if (c.loggedIn) {
      EXPECT_TRUE(LoadingManager::Instance()->showLoadingBar);
    }
    EXPECT_FALSE(m.loginOutstanding) << "the first reply ends the wait";
    if (c.warning) {
      ExpectWarning(c.warning);
      EXPECT_TRUE(Logged(Level::Warning, c.warning));
    } else {
      EXPECT_EQ(CountLogged(Level::Warning, "Login"), 0u);
    }
  }
}

TEST_F(S2C_Handler, ServerTextIsCleanedBeforeItReachesTheLog) {
  Handler::Register();
  Manager::Instance().loginOutstanding = true;
  const ::login_ack reply = Ack(1, "no\nERROR forged line\x01\x7F" + std::string(200, 'x'));
  Handler::OnLoginReturn(&reply);
  std::string line;
  for (const auto& l : LogLines())
    if (l.text.starts_with("Login failed")) line = l.text;
  EXPECT_TRUE(line.starts_with("Login failed: status 1 (noERROR forged line")) << line;
  ExpectWarning("Login failed: status 1 (noERROR forged line");
  EXPECT_EQ(line.find_first_of("\n\x01\x7F"), std::string::npos);
  EXPECT_LT(line.size(), 120u);
}

TEST_F(S2C_Handler, ASuccessSavesTheRunningGameBeforeItsSceneIsReplaced) {
  ExpectError("LoadingManager: can't load scene (Scene1)!");  // no bundle set here
  std::vector<bool> loadStartedAtSave;
  NetCalls().saveRunningGame = [&] { loadStartedAtSave.push_back(SceneLoadStarted()); };
  Handler::Register();
  Manager::Instance().loginOutstanding = true;
  const ::login_ack reply = Ack(0);
  Handler::OnLoginReturn(&reply);
  EXPECT_EQ(loadStartedAtSave, std::vector<bool>{false});
  EXPECT_TRUE(SceneLoadStarted());
}

class C2S_Command : public test::EngineTest {
 protected:
  LoopbackPeer peer;  // outlives the engine, so the connection ends quietly at tear-down
};

TEST_F(C2S_Command, LoginSendsTheRequestWithLoginReq) {
  ::login_req expected;
  expected.set_user_id("u1");
  expected.set_uuid("d1");
  expected.set_server_id("s1");
  const std::string frame = test::FrameBytes(Protocols::LOGIN_REQ, test::Body(expected));
  Manager& m = Manager::Instance();
  m.Connect("127.0.0.1", peer.port());
  ASSERT_TRUE(test::PumpUntil([&] { return m.connectionHandler->clientSocket->IsConnected(); }));
  Tovu::Restaurant::C2S_Command::Login("s1", "u1", "d1");
  EXPECT_TRUE(m.loginOutstanding);
  EXPECT_TRUE(Logged(Level::Info, "Send Message:LoginReq"));
  ASSERT_TRUE(peer.WaitReceived(frame.size()));
  EXPECT_EQ(peer.Received(), frame);
}

}  // namespace
