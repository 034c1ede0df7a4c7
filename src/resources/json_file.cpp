#include "resources/json_file.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/files.h"
#include "resources/file_helper.h"

namespace Tovu {

namespace {
const OJson* Member(const OJson& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void Wrong(const char* key, const char* want) {
  throw JsonFieldError(std::string("member \"") + key + "\" is not " + want);
}

template <class I>
I ReadInteger(const OJson& v, const char* key) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Wrong(key, "in range");
    return static_cast<I>(u);
  }
  if (v.is_number_integer()) {
    const auto s = v.get<int64_t>();
    if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) Wrong(key, "in range");
    return static_cast<I>(s);
  }
  Wrong(key, "an integer");
}
}  // namespace

namespace json_field {
void Read(const OJson& j, const char* key, std::string& out) {
  if (const OJson* v = Member(j, key)) {
    if (!v->is_string()) Wrong(key, "a text");
    out = v->get<std::string>();
  }
}
void Read(const OJson& j, const char* key, bool& out) {
  if (const OJson* v = Member(j, key)) {
    if (!v->is_boolean()) Wrong(key, "a boolean");
    out = v->get<bool>();
  }
}
void Read(const OJson& j, const char* key, int32_t& out) {
  if (const OJson* v = Member(j, key)) out = ReadInteger<int32_t>(*v, key);
}
void Read(const OJson& j, const char* key, int64_t& out) {
  if (const OJson* v = Member(j, key)) out = ReadInteger<int64_t>(*v, key);
}
void Read(const OJson& j, const char* key, float& out) {
  if (const OJson* v = Member(j, key)) {
    if (!v->is_number()) Wrong(key, "a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Wrong(key, "a finite number");
    out = static_cast<float>(d);
  }
}
void Read(const OJson& j, const char* key, std::vector<std::string>& out) {
  if (const OJson* v = Member(j, key)) {
    if (!v->is_array()) Wrong(key, "an array");
    std::vector<std::string> list;
    for (const OJson& x : *v) {
      if (!x.is_string()) Wrong(key, "an array of texts");
      list.push_back(x.get<std::string>());
    }
    out = std::move(list);
  }
}
const OJson* Object(const OJson& j, const char* key) {
  const OJson* v = Member(j, key);
  if (v && !v->is_object()) Wrong(key, "an object");
  return v;
}
const OJson* Array(const OJson& j, const char* key) {
  const OJson* v = Member(j, key);
  if (v && !v->is_array()) Wrong(key, "an array");
  return v;
}
void RequireObject(const OJson& j, const char* what) {
  if (!j.is_object()) throw JsonFieldError(std::string(what) + " is not a JSON object");
}
}  // namespace json_field

namespace json_detail {
bool ReadText(const std::string& path, std::string& out, std::string* error) {
  if (!engine::files::IsFile(path)) return false;
  if (!engine::files::ReadText(path, out, JsonFileReader::MAX_FILE_BYTES)) {
    Report("'" + path + "' can not be read or is larger than 64 MiB", error);
    return false;
  }
  return true;
}

bool WriteWithBom(const std::string& path, const std::string& text, std::string& error) {
  std::string bytes = "\xEF\xBB\xBF" + text;
  const int err = FileHelper::WriteAtomic(path, bytes.data(), bytes.size());
  if (err != 0) {
    error = "'" + path + "' can not be written: " + std::strerror(err);
    return false;
  }
  return true;
}

void LogError(std::string_view what) { engine::log::Error(what, "bundle"); }

void Report(std::string_view what, std::string* error) {
  if (error)
    *error = what;
  else
    LogError(what);
}
}  // namespace json_detail

}  // namespace Tovu
