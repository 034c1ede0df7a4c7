#pragma once
// Random draws from design-table ranges.
#include <climits>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace Tovu::Restaurant::economy_detail {

// Uniform in [min, max) (max excluded, or included when `inclusive`). An empty range
// gives min, with a warning naming the columns.
inline int DrawFromTable(int min, int max, bool inclusive, const char* columns) {
  const bool empty = inclusive ? max < min : max <= min;
  if (empty) {
    engine::log::Warning(std::string(columns) + ": the range " + std::to_string(min) + ".." + std::to_string(max) +
                             " is empty; drawing " + std::to_string(min),
                         "Economy");
    return min;
  }
  if (!inclusive) return engine::random::Range(min, max);
  return max == INT_MAX ? engine::random::Range(min, max) : engine::random::Range(min, max + 1);
}

}  // namespace Tovu::Restaurant::economy_detail
