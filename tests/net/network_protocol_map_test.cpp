#include "net/network_protocol_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/exceptions.h"
#include "net_fixture.h"

namespace {

namespace Protobuf = Tovu::Restaurant::Protobuf;
namespace Protocols = Tovu::Restaurant::Protocols;
using Map = Tovu::NetworkProtocolMap;

class NetworkProtocolMap : public test::EngineTest {};

TEST_F(NetworkProtocolMap, TheFirstRegistrationOfAnIdWins) {
  Map& map = Map::Instance();
  map.AddProtocol(Protocols::LOGIN_ACK, ::login_ack::descriptor(), &::login_ack::default_instance());
  map.AddProtocol(Protocols::LOGIN_ACK, Protocols::login_ack::descriptor(), &Protocols::login_ack::default_instance());
  const auto p = map.Get(Protocols::LOGIN_ACK);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->parser, &::login_ack::default_instance());
  EXPECT_EQ(p->type, ::login_ack::descriptor());
  EXPECT_EQ(p->cmd, 2);
  EXPECT_EQ(map.Count(), 1u);
}

TEST_F(NetworkProtocolMap, AKeyIsTheIdWithItsEnumerationType) {
  Map& map = Map::Instance();
  map.AddProtocol(Protocols::LOGIN_ACK, ::login_ack::descriptor(), &::login_ack::default_instance());
  EXPECT_FALSE(map.Get(Protobuf::LOGIN_ACK)) << "the current id of the same number is another key";
  EXPECT_FALSE(map.Get(2));
  map.AddProtocol(2, ::logout_ack::descriptor(), &::logout_ack::default_instance());
  EXPECT_EQ(map.Get(2)->parser, &::logout_ack::default_instance());
  EXPECT_EQ(map.Get(Protocols::LOGIN_ACK)->parser, &::login_ack::default_instance());
  EXPECT_THROW(map.AddProtocol(Protocols::LOGOUT_ACK, ::logout_ack::descriptor(), nullptr), Tovu::ArgumentNull);
}

TEST_F(NetworkProtocolMap, LookupsOnAnotherThreadMayRunWhileIdsAreAdded) {
  const auto table = Map::Instance().Table();
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) (void)table->Get(static_cast<Protocols::MESSAGE_TYPE>(100));
  });
  for (int id = 0; id < 200; ++id)
    Map::Instance().AddProtocol(static_cast<Protocols::MESSAGE_TYPE>(id), ::blank::descriptor(), &::blank::default_instance());
  stop.store(true);
  reader.join();
  EXPECT_EQ(table->Count(), 200u);
  EXPECT_TRUE(table->Get(static_cast<Protocols::MESSAGE_TYPE>(100)));
}

}  // namespace
