#pragma once
// Outside data built to nest or grow without end, and the check that a loader refuses it,
// for the tests of the loaders' limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/log.h"

namespace test {

// An engine fixture (`Base`) that checks refusals.
template <class Base>
class Refusals : public Base {
 protected:
  // `load` must fail and log exactly one error line, one that holds `line`.
  void ExpectRefused(const std::function<bool()>& load, const std::string& line) {
    this->ClearLog();
    this->ExpectError(line);
    EXPECT_FALSE(load()) << line;
    EXPECT_EQ(this->CountLogged(engine::log::Level::Error, ""), 1u) << line;
    EXPECT_EQ(this->CountLogged(engine::log::Level::Error, line), 1u) << line;
  }
};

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
