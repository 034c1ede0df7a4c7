#pragma once
// Reading and writing the bundle system's JSON configuration records.
//
// A record type R provides, found by argument-dependent lookup:
//   void ReadJson(const OJson& j, R& r);   // throws JsonFieldError on a member of the wrong type
//   OJson WriteJson(const R& r);           // members in field order
// Readers match members by name, keep the record's defaults for missing (or null)
// members and ignore unknown ones. Files are written compact, as UTF-8 with a BOM.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace Tovu {

using OJson = nlohmann::ordered_json;

struct JsonFieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace json_field {
// Each reads member `key` when present and not null, else leaves `out` alone.
void Read(const OJson& j, const char* key, std::string& out);
void Read(const OJson& j, const char* key, bool& out);
void Read(const OJson& j, const char* key, int32_t& out);
void Read(const OJson& j, const char* key, int64_t& out);
void Read(const OJson& j, const char* key, float& out);
void Read(const OJson& j, const char* key, std::vector<std::string>& out);
// The member as an object, or null when absent or null; throws when of another type.
const OJson* Object(const OJson& j, const char* key);
const OJson* Array(const OJson& j, const char* key);
void RequireObject(const OJson& j, const char* what);
}  // namespace json_field

namespace json_detail {
// The text without its byte-order mark; false when it is too large or unreadable.
bool ReadText(const std::string& path, std::string& out, std::string* error = nullptr);
bool WriteWithBom(const std::string& path, const std::string& text, std::string& error);
void LogError(std::string_view what);
// Into `error` when given, else logged as an error.
void Report(std::string_view what, std::string* error);
}  // namespace json_detail

class JsonFileReader {
 public:
  // The largest file a reader takes.
  static constexpr uint64_t MAX_FILE_BYTES = 64ull << 20;

  // With `error`, a failure's message goes there instead of the log.
  template <class R>
  static bool ReadFromFile(R& record, const std::string& path, std::string* error = nullptr) {
    if (path.empty()) return false;
    std::string text;
    if (!json_detail::ReadText(path, text, error)) return false;
    return ReadFromString(record, text, error);
  }

  template <class R>
  static bool ReadFromString(R& record, std::string_view text, std::string* error = nullptr) {
    if (text.empty()) return false;
    text = engine::json::StripBom(text);
    // The parser recurses; a file nested too deep is refused before it starts.
    std::string tooDeep;
    if (!engine::json::CheckDepth(text, &tooDeep)) {
      json_detail::Report(tooDeep, error);
      return false;
    }
    try {
      const OJson j = OJson::parse(text.begin(), text.end());
      R fresh{};
      ReadJson(j, fresh);
      record = std::move(fresh);
      return true;
    } catch (const std::exception& e) {
      json_detail::Report(e.what(), error);
      return false;
    }
  }
};

class JsonFileWriter {
 public:
  template <class R>
  static bool WriteToString(const R& record, std::string& text) {
    try {
      text = WriteJson(record).dump();
      return true;
    } catch (const std::exception& e) {
      text.clear();
      json_detail::LogError(e.what());
      return false;
    }
  }

  template <class R>
  static bool WriteToFile(const R& record, const std::string& path) {
    std::string text;
    if (!WriteToString(record, text)) return false;
    std::string error;
    if (!json_detail::WriteWithBom(path, text, error)) {
      json_detail::LogError(error);
      return false;
    }
    return true;
  }
};

}  // namespace Tovu
