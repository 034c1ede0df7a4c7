#pragma once
// Whole-file binary reads of packaged and local files.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Tovu {

class Utils {
 public:
  // Files larger than this are refused rather than held in memory.
  static constexpr uint64_t kMaxBinaryFileBytes = 64ull << 20;

  // The bytes of the file at `path`: a plain path or a "file://" address (headless a
  // packaged file is a plain file, read at once). None when the file is missing,
  // unreadable or larger than `maxBytes`.
  static std::optional<std::vector<uint8_t>> ReadBinaryFile(std::string_view path,
                                                            uint64_t maxBytes = kMaxBinaryFileBytes);
};

}  // namespace Tovu
