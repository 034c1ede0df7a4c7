#include "platform/engine/resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace engine::resources {
namespace {
constexpr uint64_t kMaxResourceBytes = 64ull << 20;

std::filesystem::path Resolve(std::string_view path, std::string_view ext) {
  if (!Engine::IsStarted() || !files::IsSafeRelativePath(path)) return {};
  return files::SafeJoin(app::DataPath() / "Resources", std::string(path) + std::string(ext));
}

std::optional<Json> ReadJson(std::string_view path, std::string* error = nullptr, bool uniqueKeys = false) {
  const auto p = Resolve(path, ".json");
  if (p.empty() || !files::IsFile(p)) return std::nullopt;
  std::string text;
  if (!files::ReadText(p, text, kMaxResourceBytes)) {
    if (error) *error = "it can not be read or is larger than 64 MiB";
    return std::nullopt;
  }
  std::string parseError;
  Json j = json::Parse(text, &parseError, uniqueKeys);
  if (!j.is_object()) {
    if (error)
      *error = parseError.empty() ? "it is not a JSON object" : parseError;
    else
      log::Error("built-in resource '" + std::string(path) + "' is not a JSON object" +
                     (parseError.empty() ? "" : " (" + parseError + ")"),
                 "resources");
    return std::nullopt;
  }
  return j;
}
}  // namespace

std::optional<Json> LoadObject(std::string_view path, std::string* error, bool uniqueKeys) {
  return ReadJson(path, error, uniqueKeys);
}

bool IsFolder(std::string_view path) {
  const auto p = Resolve(path, "");
  return !p.empty() && files::IsDirectory(p);
}

std::vector<std::string> JsonFilesIn(std::string_view path) {
  std::vector<std::string> out;
  if (!IsFolder(path)) return out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Resolve(path, ""), ec)) {
    const auto& file = entry.path();
    if (file.extension() != ".json" || !entry.is_regular_file(ec)) continue;
    const std::string stem = file.stem().string();
    if (files::IsSafeRelativePath(stem)) out.push_back(std::string(path) + "/" + stem);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string TypeOf(std::string_view path) {
  auto j = ReadJson(path);
  return j ? json::GetString(*j, "$type") : std::string();
}

std::optional<Json> LoadTyped(std::string_view path, std::string_view type) {
  auto j = ReadJson(path);
  if (!j || json::GetString(*j, "$type") != type) return std::nullopt;
  return j;
}

std::optional<std::string> LoadText(std::string_view path) {
  const auto p = Resolve(path, ".txt");
  std::string text;
  if (!p.empty() && files::IsFile(p) && files::ReadText(p, text, kMaxResourceBytes)) return text;
  if (auto j = LoadTyped(path, "Text")) return json::GetString(*j, "text");
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
  const auto p = Resolve(path, ".bytes");
  std::vector<uint8_t> bytes;
  if (!p.empty() && files::IsFile(p) && files::ReadBytes(p, bytes, kMaxResourceBytes)) return bytes;
  return std::nullopt;
}

bool Exists(std::string_view path) {
  for (const char* ext : {".json", ".txt", ".bytes"}) {
    const auto p = Resolve(path, ext);
    if (!p.empty() && files::IsFile(p)) return true;
  }
  return false;
}

}  // namespace engine::resources
