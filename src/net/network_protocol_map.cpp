#include "net/network_protocol_map.h"

#include <mutex>

#include "framework/exceptions.h"

namespace Tovu {

bool ProtocolTable::Add(std::type_index idType, int32_t cmd, const google::protobuf::Descriptor* type,
                        const google::protobuf::Message* parser, size_t maxBody) {
  if (!parser) throw ArgumentNull("parser");
  std::unique_lock<std::shared_mutex> lock(mutex_);
  return map_.try_emplace(Key{idType, cmd}, Protocol{idType, cmd, type, parser, maxBody}).second;
}

std::optional<ProtocolTable::Protocol> ProtocolTable::Find(std::type_index idType, int32_t cmd) const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  const auto it = map_.find(Key{idType, cmd});
  if (it == map_.end()) return std::nullopt;
  return it->second;
}

size_t ProtocolTable::Count() const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  return map_.size();
}

}  // namespace Tovu
