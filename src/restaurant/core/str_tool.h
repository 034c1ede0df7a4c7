#pragma once
// Blocking text loads of shipped and persistent files, and small text helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::Restaurant {

class StrTool {
 public:
  // Texts larger than this are refused rather than held in memory.
  static constexpr uint64_t kMaxTextBytes = 64ull << 20;

  // The whole text at `path`: a plain path or a "file://" or "jar:file://" address.
  // A read error logs "loadText: " with its reason and gives empty text.
  static std::string LoadText(std::string_view path, uint64_t maxBytes = kMaxTextBytes);

  // The persistent data folder, with "file://" in front on Android.
  static std::string GetFixedPersistentDataPath();

  // Drops every line feed and tab, splits on `c` and drops empty pieces; spaces and
  // carriage returns stay in the pieces.
  static std::vector<std::string> Splite(std::string_view str, char c);

  // `input` with every character after the first in lower case. Empty input logs
  // "UpperToLow str is empty " and gives empty text.
  static std::string LastUpperToLow(std::string_view input);

  // A "file://" or "jar:file://" address as a plain path.
  static std::string ToPlainPath(std::string_view address);
};

}  // namespace Tovu::Restaurant
