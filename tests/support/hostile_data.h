#pragma once
// Outside data built to nest or grow without end, for the tests of the loaders' limits.
#include <string>

namespace test {

// `levels` entity objects, each the only child of the one before.
inline std::string NestedEntities(int levels) {
  std::string s;
  s.reserve(static_cast<size_t>(levels) * 28);
  for (int i = 0; i < levels; ++i) s += R"({"name":"n","children":[)";
  s += "{}";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

// `levels` arrays, each the only member of the one before.
inline std::string NestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// `count` copies of `item`, comma-separated.
inline std::string Repeated(const std::string& item, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + item;
  return s;
}

}  // namespace test
