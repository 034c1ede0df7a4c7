#pragma once
// HMAC-SHA-256 and standard Base64 through OpenSSL.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::codec {

std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view data);
// With "=" padding, no line breaks.
std::string Base64(std::span<const uint8_t> bytes);

}  // namespace engine::codec
