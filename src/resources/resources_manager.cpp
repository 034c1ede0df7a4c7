#include "resources/resources_manager.h"

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace Tovu::Bundle {

namespace {
constexpr uint64_t kMaxFileBytes = 1ull << 30;
}

void ResourcesManager::Unload(const std::string& asset) {
  const emLoadPattern p = LoadPattern->ResourcesLoadPattern();
  if (p == emLoadPattern::AssetBundle || p == emLoadPattern::All) AssetBundleManager::Instance()->UnloadAsset(asset);
}

std::optional<std::string> ResourcesManager::LoadTextFile(const std::string& file_name) {
  auto bytes = LoadByteFile(file_name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> ResourcesManager::LoadByteFile(const std::string& file_name) {
  if (file_name.empty() || !engine::files::IsFile(file_name)) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (!engine::files::ReadBytes(file_name, bytes, kMaxFileBytes)) {
    engine::log::Error("ResourcesManager: can not read '" + file_name + "'", "bundle");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace Tovu::Bundle
