#pragma once
// 128-bit content hashes: the MD5 of a bundle file (OpenSSL), as 16 bytes and as text.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::bundle {

struct Hash128 {
  std::array<uint8_t, 16> bytes{};

  // The all-zero value stands for "no hash".
  bool isValid() const;
  // 32 lower-case hex digits.
  std::string ToString() const;
  // Exactly 32 hex digits (either case); none otherwise.
  static std::optional<Hash128> Parse(std::string_view hex);

  friend bool operator==(const Hash128&, const Hash128&) = default;
};

Hash128 Md5(const void* data, size_t size);
inline Hash128 Md5(std::string_view text) { return Md5(text.data(), text.size()); }
// Streams the file; none when it cannot be read.
std::optional<Hash128> Md5File(const std::filesystem::path& path);

}  // namespace engine::bundle
