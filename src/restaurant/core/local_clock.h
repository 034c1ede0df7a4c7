#pragma once
// The device's local date and time (wall clock, as the save records it), with a seam
// for tests. Differences are taken between the two wall-clock readings as they stand,
// with no time zone applied.
#include <cstdint>
#include <functional>

namespace Tovu::Restaurant {

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class LocalClock {
 public:
  static LocalDateTime Now();
  // Replaces the device clock until the engine shuts down (or until given nullptr).
  static void SetForTests(std::function<LocalDateTime()> now);
  // A real calendar date (years 1..9999) and time of day.
  static bool IsValid(const LocalDateTime& t);
  // later − earlier in seconds; both must be valid.
  static double SecondsBetween(const LocalDateTime& earlier, const LocalDateTime& later);
  // `t` moved by a whole number of seconds (for tests and fakes).
  static LocalDateTime AddSeconds(const LocalDateTime& t, int64_t seconds);
};

}  // namespace Tovu::Restaurant
