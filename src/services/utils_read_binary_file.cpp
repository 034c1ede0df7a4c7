#include "services/utils_read_binary_file.h"

#include <string>

#include "platform/engine/files.h"

namespace Tovu {

std::optional<std::vector<uint8_t>> Utils::ReadBinaryFile(std::string_view path, uint64_t maxBytes) {
  constexpr std::string_view kScheme = "file://";
  if (const size_t at = path.find(kScheme); at != std::string_view::npos) path.remove_prefix(at + kScheme.size());
  std::vector<uint8_t> bytes;
  if (!engine::files::ReadBytes(std::string(path), bytes, maxBytes)) return std::nullopt;
  return bytes;
}

}  // namespace Tovu
