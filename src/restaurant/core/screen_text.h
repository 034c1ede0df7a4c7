#pragma once
// The number and time texts of the screens and world panels, one place for each form
// they print. Money goes through NumTool::ToStr; everything else comes from here.
//
//   ScreenText::Fixed(2.25, 1)          "2.3"     ("F1"/"f1": halves away from zero)
//   ScreenText::Fixed(3.0, 2)           "3.00"    ("F2")
//   ScreenText::Shortest(7.0f)          "7"       (a float in its shortest form)
//   ScreenText::Padded(5, 2)            "05"      ("D2")
//   ScreenText::HoursOrMinutes(7500)    "2h 5m"   (4m7s below an hour)
//   ScreenText::DaysHoursOrMinutes(…)   "1d 3h "  (3h 25m, 25m12s)
//   ScreenText::MinutesSeconds(115)     "01:55"
//   ScreenText::HoursMinutesSeconds(3725, ScreenText::Hours::InDay)  "01:02:05"
//
// Texts of numbers that are not finite read "NaN", "Infinity", "-Infinity"; a zero
// never carries a minus sign. Time spans are whole seconds; a negative span counts as 0.
#include <cstdint>
#include <string>

namespace Tovu::Restaurant {

class ScreenText {
 public:
  // `decimals` decimals ("F1", "F2", "f1"; 0 for "F0"), halves rounded away from zero.
  static std::string Fixed(double v, int decimals);
  // A whole number in decimal.
  static std::string Int(int64_t v);
  // Truncated toward zero, in decimal: what an integer cast of the value shows.
  static std::string Truncated(double v);
  // At least `digits` digits, zeros in front ("D2"); the minus sign before them.
  static std::string Padded(int64_t v, int digits);
  // The shortest decimal text that reads back as the same float, never with an
  // exponent: "7", "0.5", "2.25", "0.1".
  static std::string Shortest(float v);

  // The parts of a span of seconds.
  struct Span {
    int64_t days = 0;
    int64_t hours = 0;  // within the day, 0..23
    int64_t minutes = 0;  // within the hour
    int64_t seconds = 0;  // within the minute
    int64_t totalHours = 0;
  };
  static Span Split(int64_t seconds);

  // "2h 5m" from one hour on (hours within the day), else "4m7s"; no leading zeros.
  static std::string HoursOrMinutes(int64_t seconds);
  // "1d 3h " from one day on (with the trailing blank), "3h 25m" from one hour on,
  // else "25m12s".
  static std::string DaysHoursOrMinutes(int64_t seconds);
  // Minutes within the hour and seconds, two digits each: "01:55".
  static std::string MinutesSeconds(int64_t seconds);
  // Hours, minutes and seconds, two digits at least each: "01:02:05". The hours are
  // those within the day (25 h reads "01:00:00") or all of them ("25:00:00").
  enum class Hours { InDay, Total };
  static std::string HoursMinutesSeconds(int64_t seconds, Hours hours);
};

}  // namespace Tovu::Restaurant
