#include "restaurant/core/screen_text.h"

#include <charconv>
#include <cmath>

#include "restaurant/core/num_tool.h"

namespace Tovu::Restaurant {

std::string ScreenText::Fixed(double v, int decimals) { return NumTool::FormatFixed(v, decimals); }

std::string ScreenText::Int(int64_t v) { return std::to_string(v); }

std::string ScreenText::Truncated(double v) {
  if (!std::isfinite(v)) return NumTool::FormatFixed(v, 0);
  return NumTool::FormatFixed(std::trunc(v), 0);
}

std::string ScreenText::Padded(int64_t v, int digits) {
  // The magnitude as unsigned: the smallest int64 has no positive counterpart.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string text = std::to_string(magnitude);
  if (digits > 64) digits = 64;
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return v < 0 ? "-" + text : text;
}

std::string ScreenText::Shortest(float v) {
  if (!std::isfinite(v)) return NumTool::FormatFixed(v, 0);
  if (v == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

ScreenText::Span ScreenText::Split(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  Span s;
  s.seconds = seconds % 60;
  s.minutes = seconds / 60 % 60;
  s.totalHours = seconds / 3600;
  s.hours = s.totalHours % 24;
  s.days = s.totalHours / 24;
  return s;
}

std::string ScreenText::HoursOrMinutes(int64_t seconds) {
  const Span s = Split(seconds);
  if (s.totalHours >= 1) return Int(s.hours) + "h " + Int(s.minutes) + "m";
  return Int(s.minutes) + "m" + Int(s.seconds) + "s";
}

std::string ScreenText::DaysHoursOrMinutes(int64_t seconds) {
  const Span s = Split(seconds);
  if (s.days >= 1) return Int(s.days) + "d " + Int(s.hours) + "h ";
  if (s.totalHours >= 1) return Int(s.hours) + "h " + Int(s.minutes) + "m";
  return Int(s.minutes) + "m" + Int(s.seconds) + "s";
}

std::string ScreenText::MinutesSeconds(int64_t seconds) {
  const Span s = Split(seconds);
  return Padded(s.minutes, 2) + ":" + Padded(s.seconds, 2);
}

std::string ScreenText::HoursMinutesSeconds(int64_t seconds, Hours hours) {
  const Span s = Split(seconds);
  return Padded(hours == Hours::Total ? s.totalHours : s.hours, 2) + ":" + Padded(s.minutes, 2) + ":" +
         Padded(s.seconds, 2);
}

}  // namespace Tovu::Restaurant
