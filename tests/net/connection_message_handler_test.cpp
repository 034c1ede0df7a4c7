#include "net/connection_message_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "messages/message_cases.h"
#include "net_fixture.h"
#include "support/loopback_peer.h"

namespace {

namespace pb = google::protobuf;
using engine::log::Level;
using test::Body;
using test::Codec;
using test::Count;
using test::FrameBytes;
using test::LoopbackPeer;
using test::Protocols::MESSAGE_TYPE;
using namespace std::chrono_literals;

constexpr MESSAGE_TYPE kReq = test::Protocols::LOGIN_REQ;
constexpr MESSAGE_TYPE kAck = test::Protocols::LOGIN_ACK;
constexpr auto kUnknown = static_cast<MESSAGE_TYPE>(777);

::login_req Request(const std::string& user) {
  ::login_req r;
  r.set_user_id(user);
  return r;
}
::login_ack Ack(int status) {
  ::login_ack a;
  a.mutable_common()->set_status(status);
  return a;
}

// A codec over its own protocol table (login request and reply), whose handlers record
// every packet as "id:body bytes" or "id:absent".
class ConnectionMessageHandler : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AllowWarning("Server ReturnMsg ID:");  // every frame received is announced so
    protocols->AddProtocol(kReq, ::login_req::descriptor(), &::login_req::default_instance());
    protocols->AddProtocol(kAck, ::login_ack::descriptor(), &::login_ack::default_instance());
    codec = MakeCodec();
  }
  void TearDown() override {
    codec.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<Codec> MakeCodec() {
    auto c = std::make_unique<Codec>(protocols);
    for (MESSAGE_TYPE id : {kReq, kAck})
      c->AddReplyReceiver(id, Codec::ServerReplyHandler([this, id](const pb::Message* m) { seen.push_back(Seen(id, m)); }));
    c->OnCloseNotify = [this](Tovu::ClientSocket*) { closes.Add(); };
    c->OnConnectedNotify = [this](Tovu::ClientSocket*) { connects.Add(); };
    return c;
  }
  static std::string Seen(MESSAGE_TYPE id, const pb::Message* m) {
    return std::to_string(id) + ":" + (m ? Body(*m) : "absent");
  }
  static void Feed(Codec& c, const std::string& bytes) {
    c.OnReceive(nullptr, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  // Dispatches what is queued and returns what the handlers saw.
  std::vector<std::string> Dispatch(Codec& c) {
    seen.clear();
    c.DispatchPacket();
    return std::move(seen);
  }
  void ConnectTo(LoopbackPeer& peer) {
    const int before = connects.Get();
    codec->clientSocket->Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(connects.WaitFor(before + 1));
  }

  std::shared_ptr<Tovu::ProtocolTable> protocols = std::make_shared<Tovu::ProtocolTable>();
  std::unique_ptr<Codec> codec;
  std::vector<std::string> seen;
  Count closes, connects;
};

TEST_F(ConnectionMessageHandler, EncodesTheLengthAndIdBigEndianBeforeTheBody) {
  const std::vector<uint8_t> login = Codec::Encode(kReq, Request("u"));
  EXPECT_EQ(login, (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 1, 0x0A, 0x01, 0x75}));

  ::login_req big = Request(std::string(300, 'x'));
  const std::vector<uint8_t> frame = Codec::Encode(test::Protocols::GET_GAME_LIST_ACK, big);
  const std::string body = Body(big);
  ASSERT_EQ(frame.size(), 8 + body.size());
  EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 8),
            (std::vector<uint8_t>{0, 0, static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size()), 0, 0,
                                  0x03, 0xEC}));
  EXPECT_EQ(std::string(frame.begin() + 8, frame.end()), body);
}

TEST_F(ConnectionMessageHandler, ReassemblesFramesHoweverTheyAreChunked) {
  const std::string a = FrameBytes(kReq, Body(Request("u")));
  const std::string b = FrameBytes(kAck, Body(Ack(3)));
  const std::string empty = FrameBytes(kAck, "");
  const std::string seenA = "1:" + Body(Request("u")), seenB = "2:" + Body(Ack(3));
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::vector<std::string>> after;  // packets handled after each chunk
  };
  const Case cases[] = {
      {"length field split", {a.substr(0, 2), a.substr(2)}, {{}, {seenA}}},
      {"chunk ends after the length", {a.substr(0, 4), a.substr(4)}, {{}, {seenA}}},
      {"three frames in one chunk", {a + b + a}, {{seenA, seenB, seenA}}},
      {"a frame and 6 bytes of the next", {a + b.substr(0, 6), b.substr(6)}, {{seenA}, {seenB}}},
      {"body length 0", {empty}, {{"2:"}}},
      {"one byte at a time", {a.substr(0, 1), a.substr(1, 1), a.substr(2, 5), a.substr(7, 1), a.substr(8)},
       {{}, {}, {}, {}, {seenA}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      Feed(*codec, c.chunks[i]);
      EXPECT_EQ(Dispatch(*codec), c.after[i]) << "after chunk " << i;
    }
    EXPECT_EQ(codec->BufferedBytes(), 0u);
  }
  // The 6 bytes carry the next frame's length and half its id: the open frame is held.
  Feed(*codec, a + b.substr(0, 6));
  EXPECT_EQ(codec->BufferedBytes(), b.size() - 4);
}

TEST_F(ConnectionMessageHandler, AFrameWithoutAProtocolEntryIsAnnouncedThenDropped) {
  std::vector<MESSAGE_TYPE> announced;
  std::vector<Tovu::FrameDecode> results;
  codec->receiveIdNotify = [&](MESSAGE_TYPE id) { announced.push_back(id); };
  codec->frameNotify = [&](MESSAGE_TYPE, size_t, Tovu::FrameDecode r) { results.push_back(r); };
  Feed(*codec, FrameBytes(kUnknown, "abc"));
  EXPECT_EQ(announced, std::vector<MESSAGE_TYPE>{kUnknown});
  ExpectWarning("Server ReturnMsg ID:777");
  EXPECT_EQ(results, std::vector<Tovu::FrameDecode>{Tovu::FrameDecode::NoParser});
  EXPECT_EQ(codec->QueuedPackets(), 0u);
}

TEST_F(ConnectionMessageHandler, ABodyThatFailsToDecodeReachesItsHandlersAsAbsent) {
  ExpectError("Parse failed for login_ack");
  Feed(*codec, FrameBytes(kAck, "\xFF"));
  EXPECT_EQ(Dispatch(*codec), std::vector<std::string>{"2:absent"});
  EXPECT_EQ(codec->ProtocolErrors(), 1u);
}

TEST_F(ConnectionMessageHandler, NoHandlerSeesAFieldItsTypeDoesNotKnow) {
  // A large body is decoded apart from the small ones (onto an arena); both drop them.
  ::login_ack small = Ack(4);
  ::login_ack large = Ack(5);
  large.mutable_common()->set_message(std::string(40 << 10, 'm'));
  large.mutable_player_info()->set_user_id("u");
  const std::string unknownVarint = test::Varint(15 << 3) + test::Varint(7);
  struct Case {
    const char* name;
    const ::login_ack& ack;
    std::string body;
  };
  const Case cases[] = {
      {"small, at the top", small, Body(small) + unknownVarint},
      {"small, in a record", small, test::Record(1, Body(small.common()) + unknownVarint)},
      {"large, at the top and in a record", large,
       unknownVarint + test::Record(1, Body(large.common()) + unknownVarint) +
           test::Record(2, unknownVarint + Body(large.player_info()))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t kept = 0, handled = 0;
    codec->AddReplyReceiver(kAck, Codec::ServerReplyHandler([&, expected = &c.ack](const pb::Message* m) {
                              ASSERT_NE(m, nullptr);
                              kept += test::HoldsUnknownFields(*m);
                              handled += Tovu::Messages::Equals(*m, *expected);
                            }));
    Feed(*codec, FrameBytes(kAck, c.body));
    Dispatch(*codec);
    EXPECT_EQ(handled, 1u);
    EXPECT_EQ(kept, 0u);
    codec = MakeCodec();
  }
}

TEST_F(ConnectionMessageHandler, AHostileLengthClosesTheConnectionWithOneErrorLine) {
  ExpectError("Bad frame length: ");
  const int64_t cap = Tovu::ConnectionLimits{}.maxFrameBody;
  const int64_t lengths[] = {-1, -4, -5, INT32_MIN, INT32_MAX, cap + 1};
  size_t errorsBefore = 0;
  for (const int64_t length : lengths) {
    SCOPED_TRACE(length);
    LoopbackPeer peer;
    // A good frame first, then the hostile header and bytes behind it.
    peer.Answer({FrameBytes(kReq, Body(Request("u"))) + FrameBytes(static_cast<int32_t>(length), kAck, "") +
                 std::string(64, '\x01')});
    const int closesBefore = closes.Get();
    ConnectTo(peer);
    ASSERT_TRUE(closes.WaitFor(closesBefore + 1)) << "the codec disconnects";
    EXPECT_TRUE(peer.WaitClientClosed());
    EXPECT_EQ(CountLogged(Level::Error, "Bad frame length: " + std::to_string(length)), 1u);
    EXPECT_EQ(CountLogged(Level::Error, ""), errorsBefore + 1) << "exactly one error line";
    errorsBefore = CountLogged(Level::Error, "");
    EXPECT_EQ(codec->BufferedBytes(), 0u);
    EXPECT_EQ(Dispatch(*codec), std::vector<std::string>{"1:" + Body(Request("u"))}) << "only the good frame";
  }
}

TEST_F(ConnectionMessageHandler, TheFrameCapBoundsWhatALengthMayAllocate) {
  ExpectError("Bad frame length: 65");
  Tovu::ConnectionLimits limits;
  limits.maxFrameBody = 64;
  codec->SetLimits(limits);
  Feed(*codec, FrameBytes(64, kAck, std::string(10, '\0')));
  EXPECT_EQ(codec->BufferedBytes(), 68u) << "a length at the cap is accepted";
  codec->OnClose(nullptr);
  EXPECT_EQ(codec->BufferedBytes(), 0u) << "a disconnect starts the reassembly afresh";
  Feed(*codec, FrameBytes(65, kAck, std::string(10, '\0')));
  EXPECT_EQ(codec->BufferedBytes(), 0u);
  EXPECT_EQ(codec->ProtocolErrors(), 1u);
}

TEST_F(ConnectionMessageHandler, FramesItWillNotDecodeCloseTheConnectionWithOneErrorLine) {
  constexpr MESSAGE_TYPE kLimited = test::Protocols::LOGOUT_ACK;
  protocols->AddProtocol(kLimited, ::login_ack::descriptor(), &::login_ack::default_instance(), 16);
  Tovu::ConnectionLimits limits;
  limits.maxFrameBody = 256 << 10;
  limits.maxDecodedBody = 1 << 20;
  limits.maxReceiveBytes = 2 << 20;
  codec->SetLimits(limits);
  const size_t cap = 2 * limits.maxReceiveBytes + static_cast<size_t>(limits.maxFrameBody);
  // What the handlers are handed, as the runtime itself counts it.
  size_t handedOut = 0;
  codec->AddReplyReceiver(kAck, Codec::ServerReplyHandler([&](const pb::Message* m) {
                            if (m) handedOut += m->SpaceUsedLong();
                          }));
  ::login_ack chatty = Ack(0);
  chatty.mutable_common()->set_message(std::string(40, 'x'));
  const std::string amplifying =
      FrameBytes(kAck, test::AmplifyingLoginAck(static_cast<size_t>(limits.maxFrameBody) - 16));
  struct Case {
    const char* name;
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"a body over its id's own limit", FrameBytes(kLimited, Body(chatty)),
       "Frame 4 of " + std::to_string(Body(chatty).size()) + " bytes is longer than its id allows (16)"},
      {"bodies of empty list entries", amplifying + amplifying + amplifying + amplifying,
       "Frame 2 of " + std::to_string(amplifying.size() - 8) + " bytes would take over 1048576 bytes decoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    ExpectError(c.line);
    LoopbackPeer peer;
    const std::string good = FrameBytes(kAck, Body(Ack(0)));
    peer.Answer({good + c.bytes}).Close();
    const int closesBefore = closes.Get();
    ConnectTo(peer);
    ASSERT_TRUE(closes.WaitFor(closesBefore + 1));
    EXPECT_LE(codec->HeldBytes(), cap);
    handedOut = 0;
    const std::vector<std::string> handled = Dispatch(*codec);
    EXPECT_LE(handedOut, cap);
    ASSERT_EQ(handled.size(), 1u) << "only the good frame";
    EXPECT_EQ(handled[0], "2:" + Body(Ack(0)));
    EXPECT_EQ(CountLogged(Level::Error, c.line), 1u);
    EXPECT_EQ(CountLogged(Level::Error, ""), 1u) << "exactly one error line";
  }
  EXPECT_EQ(codec->ProtocolErrors(), 2u);
}

TEST_F(ConnectionMessageHandler, RandomSplitsGiveTheSamePacketsAsWholeStreams) {
  auto split = MakeCodec();
  std::mt19937 random(20240611);
  auto text = [&](size_t max) {
    std::string s(std::uniform_int_distribution<size_t>(0, max)(random), 'a');
    for (char& ch : s) ch = static_cast<char>('a' + random() % 26);
    return s;
  };
  for (int stream = 0; stream < 2000; ++stream) {
    std::string bytes;
    const int frames = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < frames; ++f) {
      switch (random() % 4) {
        case 0: bytes += FrameBytes(kReq, Body(Request(text(40)))); break;
        case 1: {
          ::login_ack ack = Ack(static_cast<int>(random() % 30));
          ack.mutable_common()->set_message(text(200));
          ack.set_is_new(random() % 2);
          bytes += FrameBytes(kAck, Body(ack));
          break;
        }
        case 2: bytes += FrameBytes(kAck, ""); break;
        default: bytes += FrameBytes(kUnknown, text(30)); break;
      }
    }
    Feed(*codec, bytes);
    const std::vector<std::string> whole = Dispatch(*codec);
    for (size_t at = 0; at < bytes.size();) {
      const size_t n = std::min(bytes.size() - at, 1 + static_cast<size_t>(random() % (random() % 2 ? 4 : 64)));
      Feed(*split, bytes.substr(at, n));
      at += n;
    }
    ASSERT_EQ(Dispatch(*split), whole) << "stream " << stream;
    ASSERT_EQ(split->BufferedBytes(), 0u);
  }
  EXPECT_EQ(codec->ProtocolErrors() + split->ProtocolErrors(), 0u);
}

TEST_F(ConnectionMessageHandler, AFullReceiveQueueDisconnectsAndKeepsWhatItAccepted) {
  ExpectError("Receive queue full");
  struct Case {
    size_t maxPackets, maxBytes;
    size_t kept;
  };
  const std::string frame = FrameBytes(kReq, Body(Request("abcd")));
  // The byte cap counts what a packet takes decoded.
  Feed(*codec, frame);
  const size_t one = codec->HeldBytes();
  EXPECT_GT(one, frame.size());
  Dispatch(*codec);
  for (const Case& c : {Case{4, 1 << 20, 4}, Case{1024, one + one / 2, 1}}) {
    Tovu::ConnectionLimits limits;
    limits.maxReceivePackets = c.maxPackets;
    limits.maxReceiveBytes = c.maxBytes;
    codec->SetLimits(limits);
    std::string flood;
    for (int i = 0; i < 6; ++i) flood += frame;
    Feed(*codec, flood + frame.substr(0, 5));
    EXPECT_EQ(codec->QueuedPackets(), c.kept);
    EXPECT_EQ(codec->BufferedBytes(), 0u) << "the reassembly is reset";
    EXPECT_EQ(Dispatch(*codec).size(), c.kept) << "accepted packets are still dispatched";
  }
  EXPECT_EQ(CountLogged(Level::Error, "Receive queue full"), 2u);
}

// The reassembly takes resets and limits asked from other threads before its next chunk.
// A stream of zero bytes is frames of no body wherever a reset cuts it, so the outcome
// is known however the threads interleave.
TEST_F(ConnectionMessageHandler, ResetsAndLimitsAskedFromAnotherThreadWhileReceiving) {
  std::atomic<bool> fed{false};
  std::atomic<int> resets{0};
  std::thread other([&] {
    const Tovu::ConnectionLimits limits;
    while (!fed.load()) {
      codec->OnClose(nullptr);
      codec->SetLimits(limits);
      EXPECT_LE(codec->BufferedBytes(), 8u);
      EXPECT_LE(codec->HeldBytes(), 8u) << "frames of no body queue nothing";
      resets.fetch_add(1);
    }
  });
  std::mt19937 random(5);
  const std::string zeros(32 << 10, '\0');
  for (size_t at = 0; at < zeros.size();) {
    const size_t n = std::min(zeros.size() - at, 1 + static_cast<size_t>(random() % 24));
    Feed(*codec, zeros.substr(at, n));
    at += n;
  }
  fed = true;
  other.join();
  EXPECT_GT(resets.load(), 0);
  EXPECT_EQ(codec->ProtocolErrors(), 0u);
  codec->OnClose(nullptr);
  EXPECT_EQ(codec->BufferedBytes(), 0u);
  Feed(*codec, FrameBytes(kAck, Body(Ack(6))));
  EXPECT_EQ(Dispatch(*codec), std::vector<std::string>{"2:" + Body(Ack(6))});
}

TEST_F(ConnectionMessageHandler, AStreamCutMidFrameStartsAfreshOnTheNextConnection) {
  const std::string frame = FrameBytes(kAck, Body(Ack(5)));
  LoopbackPeer peer;
  peer.Answer({frame.substr(0, 9)}).AcceptNext().Answer({frame});
  ConnectTo(peer);
  ASSERT_TRUE(test::PumpUntil([&] { return codec->BufferedBytes() > 0; }));
  codec->clientSocket->Disconnect();
  EXPECT_EQ(codec->BufferedBytes(), 0u);
  ConnectTo(peer);
  ASSERT_TRUE(test::PumpUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, std::vector<std::string>{"2:" + Body(Ack(5))});
}

// Handlers that know who they are: a member bound anew equals the one bound earlier.
struct Recorder {
  std::vector<std::string>* out;
  void A(const pb::Message*) { out->push_back("A"); }
  void B(const pb::Message*) { out->push_back("B"); }
};

TEST_F(ConnectionMessageHandler, ReplyHandlersRunInTheOrderAddedAndRemoveTheirLastOccurrence) {
  Codec c(protocols);
  std::vector<std::string> calls;
  Recorder rec{&calls};
  auto a = [&] { return Codec::ServerReplyHandler::Bind<&Recorder::A>(&rec); };
  auto b = [&] { return Codec::ServerReplyHandler::Bind<&Recorder::B>(&rec); };
  const std::string packet = FrameBytes(kAck, Body(Ack(0)));
  auto run = [&] {
    calls.clear();
    Feed(c, packet);
    c.DispatchPacket();
    return calls;
  };
  c.AddReplyReceiver(kAck, a());
  c.AddReplyReceiver(kAck, b());
  c.AddReplyReceiver(kAck, a());
  EXPECT_EQ(run(), (std::vector<std::string>{"A", "B", "A"}));
  c.RemoveReplyReceiver(kAck, a());  // built anew, removes the last A
  EXPECT_EQ(run(), (std::vector<std::string>{"A", "B"}));
  c.RemoveReplyReceiver(kAck, Codec::ServerReplyHandler());
  c.RemoveReplyReceiver(kReq, a());
  c.RemoveReplyReceiver(kAck, b());
  EXPECT_EQ(run(), std::vector<std::string>{"A"});
  c.RemoveReplyReceiver(kAck, a());
  EXPECT_EQ(c.HandlerCount(kAck), 0u);
  EXPECT_TRUE(run().empty()) << "packets of an id without handlers are discarded";
  EXPECT_EQ(c.QueuedPackets(), 0u);
}

// A handler that, the first time it runs, swaps itself for `late` and runs a dispatch of
// its own.
struct Changer {
  Codec* codec;
  std::vector<std::string>* out;
  Codec::ServerReplyHandler late;
  std::function<void()> inside;
  void A(const pb::Message*) {
    out->push_back("A");
    codec->RemoveReplyReceiver(kAck, Codec::ServerReplyHandler::Bind<&Changer::A>(this));
    codec->AddReplyReceiver(kAck, late);
    if (inside) std::exchange(inside, nullptr)();
  }
};

TEST_F(ConnectionMessageHandler, HandlersChangedDuringADispatchApplyFromTheNextPacket) {
  Codec c(protocols);
  std::vector<std::string> calls;
  Changer changer{&c, &calls, Codec::ServerReplyHandler([&](const pb::Message*) { calls.push_back("late"); }), {}};
  c.AddReplyReceiver(kAck, Codec::ServerReplyHandler::Bind<&Changer::A>(&changer));
  c.AddReplyReceiver(kAck, Codec::ServerReplyHandler([&](const pb::Message*) { calls.push_back("B"); }));
  // A frame that comes in while a handler runs, and a dispatch that handler starts,
  // wait for the next dispatch.
  changer.inside = [&] {
    Feed(c, FrameBytes(kAck, Body(Ack(3))));
    c.DispatchPacket();
    calls.push_back("inside");
  };
  for (int status : {1, 2}) Feed(c, FrameBytes(kAck, Body(Ack(status))));
  c.DispatchPacket();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "inside", "B", "B", "late"}));
  EXPECT_EQ(c.QueuedPackets(), 1u);
  calls.clear();
  c.DispatchPacket();
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "late"}));
  EXPECT_EQ(c.HandlerCount(kAck), 2u);
}

TEST_F(ConnectionMessageHandler, PacketsQueuedBetweenFramesAreHandledInArrivalOrderInOneFrame) {
  for (int status : {1, 2, 3}) Feed(*codec, FrameBytes(kAck, Body(Ack(status))));
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"2:" + Body(Ack(1)), "2:" + Body(Ack(2)), "2:" + Body(Ack(3))}));
}

TEST_F(ConnectionMessageHandler, AThrowingHandlerLeavesTheRestOfTheQueueForTheNextFrame) {
  ExpectError("Loom action failed: handler broke");
  bool thrown = false;
  codec->AddReplyReceiver(kReq, Codec::ServerReplyHandler([&](const pb::Message*) {
                            if (!std::exchange(thrown, true)) throw std::runtime_error("handler broke");
                          }));
  codec->AddReplyReceiver(kReq, Codec::ServerReplyHandler([&](const pb::Message*) { seen.push_back("after"); }));
  for (const char* user : {"1", "2", "3"}) Feed(*codec, FrameBytes(kReq, Body(Request(user))));
  Frame();
  EXPECT_EQ(seen, std::vector<std::string>{"1:" + Body(Request("1"))}) << "later handlers skip the packet that threw";
  EXPECT_EQ(codec->QueuedPackets(), 2u);
  Frame();
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.back(), "after");
  EXPECT_EQ(codec->QueuedPackets(), 0u);
}

TEST_F(ConnectionMessageHandler, CredentialsNeverGoOverAPlainConnection) {
  ExpectError("Refused to send");
  int announced = 0, sent = 0;
  codec->sendIdNotify = [&](MESSAGE_TYPE) { ++announced; };
  codec->clientSocket->OnSend = [&](Tovu::ClientSocket*, std::span<const uint8_t>) { ++sent; };
  ::bind_account_req current;
  current.set_email("a@b.c");
  current.set_password("secret");
  test::Protocols::bind_account_req superseded;
  superseded.set_password("secret");
  codec->SendMessage(test::Protocols::BIND_ACCOUNT_REQ, current);
  codec->SendMessage(test::Protocols::BIND_ACCOUNT_REQ, superseded);
  EXPECT_EQ(CountLogged(Level::Error, "Refused to send bind_account_req"), 1u);
  EXPECT_EQ(CountLogged(Level::Error, "Refused to send Plov.Ashcairn.Protocols.bind_account_req"), 1u);
  EXPECT_FALSE(Logged(Level::Error, "secret"));
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(sent, 0);
}

TEST_F(ConnectionMessageHandler, ATransportErrorRaisesItsNotifyAndIsLogged) {
  ExpectError("failed");
  Count errors;
  codec->OnErrorNotify = [&](Tovu::ClientSocket*) { errors.Add(); };
  codec->OnError(codec->clientSocket.get(), std::runtime_error("Read from peer failed"));
  EXPECT_EQ(errors.Get(), 1);
  EXPECT_TRUE(Logged(Level::Error, "Read from peer failed"));
}

}  // namespace
