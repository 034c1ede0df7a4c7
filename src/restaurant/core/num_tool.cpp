#include "restaurant/core/num_tool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/engine/log.h"
#include "restaurant/core/str_tool.h"

namespace Tovu::Restaurant {

namespace {

constexpr const char* kTag = "NumTool";

std::array<std::string, NumTool::kUnitCount> MakeUnits() {
  std::array<std::string, NumTool::kUnitCount> u{"", "K", "M", "B", "T"};
  for (int i = 0; i < 26; ++i) {
    u[5 + i] = std::string(2, static_cast<char>('a' + i));
    u[31 + i] = std::string(2, static_cast<char>('A' + i));
  }
  return u;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Bytes of multi-byte UTF-8 characters count as letters, like any alphabetic character.
bool IsLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// A decimal number with an optional sign and surrounding spaces, independent of the
// locale. Exponents are accepted ("1e50"); infinities and NaN are not numbers here.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  T v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

bool ParseDecimal(std::string_view text, double& out) { return ParseNumber(text, out); }
bool ParseFloat(std::string_view text, float& out) { return ParseNumber(text, out); }

// Splits on ',' keeping empty pieces, after dropping every '(' and ')'.
std::vector<std::string> VectorPieces(std::string_view str) {
  std::string s;
  s.reserve(str.size());
  for (char c : str)
    if (c != '(' && c != ')') s.push_back(c);
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t comma = s.find(',', start);
    pieces.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

bool ReadFloats(std::string_view str, size_t count, float* out) {
  const auto pieces = VectorPieces(str);
  if (pieces.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ParseFloat(pieces[i], out[i])) return false;
  return true;
}

void LogBad(std::string_view what, std::string_view text) {
  engine::log::Error(std::string(what) + " failed: " + std::string(text), kTag);
}

}  // namespace

const std::array<std::string, NumTool::kUnitCount>& NumTool::units() {
  static const auto kUnits = MakeUnits();
  return kUnits;
}

int NumTool::UnitIndex(std::string_view suffix) {
  const auto& u = units();
  for (int i = 0; i < kUnitCount; ++i)
    if (u[i] == suffix) return i;
  return -1;
}

std::string NumTool::FormatFixed(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  const double a = std::fabs(v);
  // Print enough digits to hold the exact binary value (a double has at most 53 - e
  // fractional bits, each adding one decimal digit), then round it ourselves: printf
  // rounds halves to even, the game rounds them away from zero.
  int e2 = 0;
  std::frexp(a, &e2);
  int precision = a == 0 ? 0 : 53 - e2;
  if (precision < decimals + 1) precision = decimals + 1;
  if (precision > 1100) precision = 1100;
  char buf[1500];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, precision);
  std::string digits(buf, res.ptr);
  const size_t point = digits.find('.');
  std::string kept = digits.substr(0, point + 1 + static_cast<size_t>(decimals));
  if (decimals == 0) kept.pop_back();  // drop the point
  const char next = digits[point + 1 + static_cast<size_t>(decimals)];
  if (next >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[i] == '.') continue;
      if (kept[i] == '9') {
        kept[i] = '0';
      } else {
        ++kept[i];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  const bool zero = kept.find_first_not_of("0.") == std::string::npos;
  if (v < 0 && !zero) kept.insert(kept.begin(), '-');
  return kept;
}

std::string NumTool::ToStr(double v, int type) {
  if (!std::isfinite(v)) return FormatFixed(v, 0);
  // The length of v written with no decimals. Beyond 15 digits a double's digits are
  // counted as printed to 15 significant digits, so 1e24 is "1.00dd", not "1000.00cc".
  int length = 0;
  if (std::fabs(v) < 1e15) {
    length = static_cast<int>(FormatFixed(v, 0).size());
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    length = std::atoi(std::strchr(buf, 'e') + 1) + 1 + (v < 0 ? 1 : 0);
  }
  int k = (length - 1) / 3;
  if (k > kUnitCount - 1) k = kUnitCount - 1;
  const double s = v * std::pow(0.001, k);
  std::string text = type == 0 ? FormatFixed(s, 2) : FormatFixed(s, 5).substr(0, 5);
  return text + units()[static_cast<size_t>(k)];
}

NumTool::ParseResult NumTool::TryToDouble(std::string_view str) {
  ParseResult r;
  if (str.empty()) return r;
  const size_t n = str.size();
  std::string_view unit;
  std::string_view number = str;
  if (n == 2 && IsLetter(str[1])) {
    unit = str.substr(1);
    number = str.substr(0, 1);
  } else if (n >= 3 && IsLetter(str[n - 2])) {
    unit = str.substr(n - 2);
    number = str.substr(0, n - 2);
  } else if (n >= 3 && IsLetter(str[n - 1])) {
    unit = str.substr(n - 1);
    number = str.substr(0, n - 1);
  }
  double value = 0;
  if (!ParseDecimal(number, value)) {
    r.status = ParseStatus::BadNumber;
    return r;
  }
  r.value = value;
  if (unit.empty()) return r;
  const int k = UnitIndex(unit);
  if (k < 0) {
    r.status = ParseStatus::BadUnit;
    r.unit = std::string(unit);
    return r;
  }
  const double scaled = value * std::pow(1000.0, k);
  if (!std::isfinite(scaled)) {
    r.value = 0;
    r.status = ParseStatus::BadNumber;
    return r;
  }
  r.value = scaled;
  return r;
}

double NumTool::ToDouble(std::string_view str) {
  const ParseResult r = TryToDouble(str);
  if (r.status == ParseStatus::BadUnit) engine::log::Error("toDouble parse unit failed: " + r.unit, kTag);
  if (r.status == ParseStatus::BadNumber) engine::log::Error("toDouble parse number failed: " + std::string(str), kTag);
  return r.value;
}

std::string NumTool::ToExactStr(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[400];
  // Fixed notation, shortest text that reads back to the same double.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

bool NumTool::TryStrToInt(std::string_view str, int& out) {
  std::string_view t = Trim(str);
  if (t.empty()) {
    out = 0;
    return true;
  }
  if (t.front() == '+') {
    t.remove_prefix(1);
    if (t.empty() || t.front() == '+' || t.front() == '-') return false;
  }
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  out = v;
  return true;
}

bool NumTool::TryStrToFloat(std::string_view str, float& out) {
  if (Trim(str).empty()) {
    out = 0;
    return true;
  }
  float v = 0;
  if (!ParseFloat(str, v)) return false;
  out = v;
  return true;
}

bool NumTool::TryStrToBool(std::string_view str, bool& out) {
  int v = 0;
  if (!TryStrToInt(str, v)) return false;
  out = v == 1;
  return true;
}

bool NumTool::TryStrToVec3(std::string_view str, engine::Vector3& out) {
  if (str.empty()) {
    out = {};
    return true;
  }
  float f[3];
  if (!ReadFloats(str, 3, f)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool NumTool::TryStrToVec2(std::string_view str, engine::Vector3& out) {
  if (str.empty()) {
    out = {};
    return true;
  }
  float f[2];
  if (!ReadFloats(str, 2, f)) return false;
  out = {f[0], f[1], 0};
  return true;
}

bool NumTool::TryStrToRect(std::string_view str, engine::Rect& out) {
  if (str.empty()) {
    out = {};
    return true;
  }
  float f[4];
  if (!ReadFloats(str, 4, f)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool NumTool::TryStrToVec3List(std::string_view str, std::vector<engine::Vector3>& out) {
  std::vector<engine::Vector3> list;
  for (const auto& piece : StrTool::Splite(str, ';')) {
    engine::Vector3 v;
    if (!TryStrToVec3(piece, v)) return false;
    list.push_back(v);
  }
  out = std::move(list);
  return true;
}

int NumTool::StrToInt(std::string_view str) {
  int v = 0;
  if (!TryStrToInt(str, v)) LogBad("StrToInt", str);
  return v;
}

float NumTool::StrToFloat(std::string_view str) {
  float v = 0;
  if (!TryStrToFloat(str, v)) LogBad("StrToFloat", str);
  return v;
}

bool NumTool::StrToBool(std::string_view str) {
  bool v = false;
  if (!TryStrToBool(str, v)) LogBad("StrToBool", str);
  return v;
}

engine::Vector3 NumTool::StrToVec3(std::string_view str) {
  engine::Vector3 v;
  if (!TryStrToVec3(str, v)) LogBad("StrToVec3", str);
  return v;
}

engine::Vector3 NumTool::StrToVec2(std::string_view str) {
  engine::Vector3 v;
  if (!TryStrToVec2(str, v)) LogBad("StrToVec2", str);
  return v;
}

engine::Rect NumTool::StrToRect(std::string_view str) {
  engine::Rect r;
  if (!TryStrToRect(str, r)) LogBad("StrToRect", str);
  return r;
}

std::vector<engine::Vector3> NumTool::StrToVec3List(std::string_view str) {
  std::vector<engine::Vector3> list;
  if (!TryStrToVec3List(str, list)) LogBad("StrToVec3List", str);
  return list;
}

engine::Vector3 MathUtil::GetLinePlaneCrossPoint(const engine::Vector3& direction, const engine::Vector3& point,
                                                 const engine::Vector3& planeNorm,
                                                 const engine::Vector3& planePoint) {
  const float t = engine::Vector3::Dot(planePoint - point, planeNorm) / engine::Vector3::Dot(direction, planeNorm);
  return point + direction * t;
}

}  // namespace Tovu::Restaurant
