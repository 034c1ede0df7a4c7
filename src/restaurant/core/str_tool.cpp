#include "restaurant/core/str_tool.h"

#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "StrTool";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

std::string StrTool::ToPlainPath(std::string_view address) {
  if (StartsWith(address, "jar:file://")) address.remove_prefix(11);
  else if (StartsWith(address, "file://")) address.remove_prefix(7);
  return std::string(address);
}

std::string StrTool::LoadText(std::string_view path, uint64_t maxBytes) {
  const std::string plain = ToPlainPath(path);
  if (!engine::files::IsFile(plain)) {
    engine::log::Error("loadText: no such file: " + plain, kTag);
    return {};
  }
  const int64_t size = engine::files::Size(plain);
  if (size >= 0 && static_cast<uint64_t>(size) > maxBytes) {
    engine::log::Error("loadText: file of " + std::to_string(size) + " bytes is larger than the limit of " +
                           std::to_string(maxBytes) + ": " + plain,
                       kTag);
    return {};
  }
  std::string text;
  if (!engine::files::ReadText(plain, text, maxBytes)) {
    engine::log::Error("loadText: cannot read " + plain, kTag);
    return {};
  }
  return text;
}

std::string StrTool::GetFixedPersistentDataPath() {
  const std::string path = engine::app::PersistentDataPath().string();
  return engine::app::RunningPlatform() == engine::app::Platform::Android ? "file://" + path : path;
}

std::vector<std::string> StrTool::Splite(std::string_view str, char c) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char ch : str) {
    if (ch == '\n' || ch == '\t') continue;
    if (ch == c) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
      continue;
    }
    piece.push_back(ch);
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string StrTool::LastUpperToLow(std::string_view input) {
  if (input.empty()) {
    engine::log::Error("UpperToLow str is empty ", kTag);
    return {};
  }
  std::string out(input);
  for (size_t i = 1; i < out.size(); ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
  return out;
}

}  // namespace Tovu::Restaurant
