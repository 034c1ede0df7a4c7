#include "platform/services/credentials.h"

#include "platform/engine/per_run.h"

namespace engine::credentials {

namespace {
PerRun<std::unique_ptr<Store>> g_store;
}  // namespace

Store* Protected() {
  const std::unique_ptr<Store>* store = g_store.Peek();
  return store ? store->get() : nullptr;
}

void Install(std::unique_ptr<Store> store) { *g_store = std::move(store); }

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
