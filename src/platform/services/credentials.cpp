#include "platform/services/credentials.h"

#include "platform/engine/engine.h"

namespace engine::credentials {

namespace {
std::unique_ptr<Store>& Slot() {
  static std::unique_ptr<Store> store;
  return store;
}
}  // namespace

Store* Protected() { return Slot().get(); }

void Install(std::unique_ptr<Store> store) {
  static bool hooked = false;
  Slot() = std::move(store);
  if (!hooked) {
    hooked = true;
    Engine::AddResetHook([] {
      Slot().reset();
      hooked = false;
    });
  }
}

bool MemoryStore::Write(std::string_view name, std::string_view secret) {
  secrets_[std::string(name)] = std::string(secret);
  return true;
}

std::optional<std::string> MemoryStore::Read(std::string_view name) const {
  auto it = secrets_.find(std::string(name));
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

bool MemoryStore::Delete(std::string_view name) { return secrets_.erase(std::string(name)) > 0; }

}  // namespace engine::credentials
