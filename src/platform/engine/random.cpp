#include "platform/engine/random.h"

#include <random>

namespace engine::random {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 g{1};
  return g;
}
}  // namespace

void Seed(uint64_t seed) { Gen().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform for any span.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = Gen()(); while (v >= limit);
  return static_cast<int>(min + static_cast<int64_t>(v % span));
}

float Value() {
  // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
  const uint64_t v = Gen()() % ((1ull << 24) + 1);
  return static_cast<float>(static_cast<double>(v) / static_cast<double>(1ull << 24));
}

float Range(float min, float max) { return min + (max - min) * Value(); }
}  // namespace engine::random
