#include "platform/bundle/digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace engine::bundle {

namespace {
struct CtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;

Ctx NewMd5() {
  Ctx ctx(EVP_MD_CTX_new());
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
  return ctx;
}

Hash128 Finish(EVP_MD_CTX* ctx) {
  Hash128 h;
  unsigned int len = 0;
  unsigned char out[EVP_MAX_MD_SIZE];
  if (EVP_DigestFinal_ex(ctx, out, &len) == 1 && len == h.bytes.size())
    for (size_t i = 0; i < h.bytes.size(); ++i) h.bytes[i] = out[i];
  return h;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Hash128::isValid() const {
  for (uint8_t b : bytes)
    if (b) return true;
  return false;
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(32);
  for (uint8_t b : bytes) {
    s.push_back(kDigits[b >> 4]);
    s.push_back(kDigits[b & 15]);
  }
  return s;
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  Hash128 h;
  for (size_t i = 0; i < 16; ++i) {
    const int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    h.bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return h;
}

Hash128 Md5(const void* data, size_t size) {
  Ctx ctx = NewMd5();
  if (!ctx || (size && EVP_DigestUpdate(ctx.get(), data, size) != 1)) return {};
  return Finish(ctx.get());
}

std::optional<Hash128> Md5File(const std::filesystem::path& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  Ctx ctx = NewMd5();
  if (!f || !ctx) return std::nullopt;
  unsigned char buf[64 * 1024];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f.get());
    if (n && EVP_DigestUpdate(ctx.get(), buf, n) != 1) return std::nullopt;
    if (n < sizeof buf) break;
  }
  if (std::ferror(f.get())) return std::nullopt;
  return Finish(ctx.get());
}

}  // namespace engine::bundle
