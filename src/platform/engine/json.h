#pragma once
// JSON values (nlohmann-json) and tolerant readers for authored data: a missing
// member or one of the wrong type gives the default, never an exception.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {

using Json = nlohmann::json;

namespace json {
// Arrays and objects nested deeper than this are refused by Parse: our content nests ten
// deep, and a value this deep is still safe for the recursive copies and dumps.
constexpr int kMaxDepth = 256;

// Parses without throwing; a broken text, or one nested deeper than kMaxDepth, gives a
// discarded value and `error` set. With `uniqueKeys`, so does a key given twice in one
// object (which would otherwise keep its last value silently).
Json Parse(std::string_view text, std::string* error = nullptr, bool uniqueKeys = false);
// The check Parse makes first, for readers that parse into another value type: false, with
// `error` set, when arrays and objects nest deeper than kMaxDepth. A scan, nothing built.
bool CheckDepth(std::string_view text, std::string* error = nullptr);
// A short account of a value for an error line ("an array", "\"butn\"", "12"), never the
// whole of a large or deep value.
std::string Describe(const Json& v);
// `text` cut to at most `max` characters for an error line.
std::string Clip(std::string_view text, size_t max = 64);
// Strips a leading UTF-8 byte-order mark.
std::string_view StripBom(std::string_view text);

bool GetBool(const Json& j, std::string_view key, bool def = false);
int GetInt(const Json& j, std::string_view key, int def = 0);
float GetFloat(const Json& j, std::string_view key, float def = 0.0f);
double GetDouble(const Json& j, std::string_view key, double def = 0.0);
std::string GetString(const Json& j, std::string_view key, std::string def = {});
// [x, y, z] or {"x":..,"y":..,"z":..}.
Vector3 GetVector3(const Json& j, std::string_view key, Vector3 def = {});
bool ToVector3(const Json& v, Vector3& out);
// Member or null when absent.
const Json* Find(const Json& j, std::string_view key);
}  // namespace json

}  // namespace engine
