#pragma once
// ".7z" copies of bundles: LZMA-alone files made of the 5 bytes of LZMA properties, the
// uncompressed length (signed 64-bit, little-endian; -1 for unknown, then the stream
// ends with a marker) and the LZMA stream.
//
// Decompression writes "<out>.tmp" and renames it over the output only once the whole
// stream decoded to exactly the declared length; on any failure the partial output is
// deleted and the existing output is left as it was. Dictionaries above 64 MiB and
// lengths above the caller's limit are refused before anything is allocated.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tovu {

class Compress {
 public:
  static constexpr std::string_view EXTENSION = ".7z";
  static constexpr uint32_t kMaxDictionary = 64u << 20;

  static std::string GetCompressFileName(std::string_view name);
  // The name contains ".7z" anywhere.
  static bool IsCompressFile(std::string_view name);
  // The name with every ".7z" removed.
  static std::string GetDefaultFileName(std::string_view name);

  // out_file empty: GetCompressFileName(in_file). False for a missing input or a failure
  // (logged).
  static bool CompressFile(const std::string& in_file, const std::string& out_file = {});
  // out_file empty: GetDefaultFileName(in_file). `max_length` (when not negative) is the
  // largest output accepted.
  static bool DecompressFile(const std::string& in_file, const std::string& out_file = {}, int64_t max_length = -1);

  // The same format in memory; none on failure.
  static std::optional<std::string> CompressBytes(std::string_view data);
};

}  // namespace Tovu
