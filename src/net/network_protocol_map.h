#pragma once
// NetworkProtocolMap: which message class decodes the body of a message id. A key is an
// id together with its enumeration type, so LOGIN_ACK of the current ids, LoginAck of
// the superseded ids and the plain number 2 are three keys. The first registration of a
// key wins; later ones are ignored. Entries are never removed. An entry may bound the body
// its id carries below the codec's frame cap: a longer one is a protocol error.
//
//   NetworkProtocolMap::Instance().AddProtocol(Protocols::LOGIN_ACK, ::login_ack::descriptor(),
//                                              &::login_ack::default_instance(), 64 << 10);
//   if (auto p = map.Get(id)) p->parser->New();   // a message to parse into
//
// Lookups take a shared lock and may run on any thread (the codecs' receive threads);
// registrations take it alone. The entries sit in a ProtocolTable that the frame codecs
// share, so a codec still receiving while the map is reset never reads a freed table.
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "framework/singleton.h"

namespace Tovu {

class ProtocolTable {
 public:
  // No limit of the id's own: the codec's frame cap alone.
  static constexpr size_t kFrameCap = std::numeric_limits<size_t>::max();

  struct Protocol {
    std::type_index idType;  // the id's enumeration type
    int32_t cmd;             // the id's value
    const google::protobuf::Descriptor* type;  // the class registered for the id
    const google::protobuf::Message* parser;   // its default instance; New() gives a message to parse into
    size_t maxBody = kFrameCap;                // body bytes a frame of this id may carry
  };

  // False when the id already had an entry. A null parser is a programming error.
  template <class E>
    requires(std::is_enum_v<E> || std::is_integral_v<E>)
  bool AddProtocol(E cmd, const google::protobuf::Descriptor* type, const google::protobuf::Message* parser,
                   size_t maxBody = kFrameCap) {
    return Add(typeid(E), static_cast<int32_t>(cmd), type, parser, maxBody);
  }
  template <class E>
    requires(std::is_enum_v<E> || std::is_integral_v<E>)
  std::optional<Protocol> Get(E cmd) const {
    return Find(typeid(E), static_cast<int32_t>(cmd));
  }
  size_t Count() const;

 private:
  using Key = std::pair<std::type_index, int32_t>;
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept { return k.first.hash_code() * 31 + static_cast<uint32_t>(k.second); }
  };
  bool Add(std::type_index idType, int32_t cmd, const google::protobuf::Descriptor* type,
           const google::protobuf::Message* parser, size_t maxBody);
  std::optional<Protocol> Find(std::type_index idType, int32_t cmd) const;

  mutable std::shared_mutex mutex_;
  std::unordered_map<Key, Protocol, KeyHash> map_;
};

class NetworkProtocolMap : public SingletonLite<NetworkProtocolMap> {
 public:
  using Protocol = ProtocolTable::Protocol;

  template <class E>
  void AddProtocol(E cmd, const google::protobuf::Descriptor* type, const google::protobuf::Message* parser,
                   size_t maxBody = ProtocolTable::kFrameCap) {
    map->AddProtocol(cmd, type, parser, maxBody);
  }
  template <class E>
  std::optional<Protocol> Get(E cmd) const {
    return map->Get(cmd);
  }
  size_t Count() const { return map->Count(); }
  // The entries, for a codec to keep.
  const std::shared_ptr<ProtocolTable>& Table() const { return map; }

 private:
  std::shared_ptr<ProtocolTable> map = std::make_shared<ProtocolTable>();
};

}  // namespace Tovu
