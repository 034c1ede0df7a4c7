#pragma once
// The one seedable random source of the game (main thread).
#include <cstdint>

namespace engine::random {
void Seed(uint64_t seed);
// Uniform in [min, max); min when max <= min.
int Range(int min, int max);
// Uniform in [min, max].
float Range(float min, float max);
// Uniform in [0, 1].
float Value();
}  // namespace engine::random
