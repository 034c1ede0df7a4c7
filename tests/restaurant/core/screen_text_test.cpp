#include "restaurant/core/screen_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using Text = Tovu::Restaurant::ScreenText;
using Hours = Tovu::Restaurant::ScreenText::Hours;

TEST(ScreenText, FixedRoundsHalvesAwayFromZeroAndTruncatedCutsTowardIt) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {2.25, 1, "2.3"},   {-2.25, 1, "-2.3"}, {2.35, 1, "2.4"},  {3.0, 1, "3.0"},    {1.5, 2, "1.50"},
      {0.125, 2, "0.13"}, {-0.001, 2, "0.00"}, {2.5, 0, "3"},    {9.96, 1, "10.0"},  {1.0f / 3, 2, "0.33"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text::Fixed(c.v, c.decimals), c.text) << c.v << " F" << c.decimals;
  EXPECT_EQ(Text::Fixed(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
  EXPECT_EQ(Text::Fixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");

  EXPECT_EQ(Text::Truncated(2.9), "2");
  EXPECT_EQ(Text::Truncated(-2.9), "-2");
  EXPECT_EQ(Text::Truncated(-0.5), "0");
  EXPECT_EQ(Text::Int(-12), "-12");
}

TEST(ScreenText, PaddedKeepsAtLeastItsDigitsAndShortestPrintsAFloatAsItReadsBack) {
  EXPECT_EQ(Text::Padded(5, 2), "05");
  EXPECT_EQ(Text::Padded(0, 2), "00");
  EXPECT_EQ(Text::Padded(123, 2), "123");
  EXPECT_EQ(Text::Padded(-5, 2), "-05");
  EXPECT_EQ(Text::Padded(std::numeric_limits<int64_t>::min(), 2), "-9223372036854775808");

  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {{7, "7"},       {0.5f, "0.5"},         {0.1f, "0.1"},         {2.25f, "2.25"},
                        {-0.0f, "0"},   {100000, "100000"},    {1e-5f, "0.00001"},    {-3.5f, "-3.5"},
                        {16.7f, "16.7"}};
  for (const Case& c : cases) EXPECT_EQ(Text::Shortest(c.v), c.text) << c.v;
  EXPECT_EQ(Text::Shortest(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(ScreenText, SpansReadAsTheScreensShowThem) {
  struct Case {
    int64_t seconds;
    const char* hoursOrMinutes;
    const char* daysHoursOrMinutes;
  };
  const Case cases[] = {
      {7500, "2h 5m", "2h 5m"},    {247, "4m7s", "4m7s"},          {3600, "1h 0m", "1h 0m"},
      {3599, "59m59s", "59m59s"},  {1512, "25m12s", "25m12s"},     {12300, "3h 25m", "3h 25m"},
      {97200, "3h 0m", "1d 3h "},  {184020, "3h 7m", "2d 3h "},    {0, "0m0s", "0m0s"},
      {-5, "0m0s", "0m0s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text::HoursOrMinutes(c.seconds), c.hoursOrMinutes) << c.seconds;
    EXPECT_EQ(Text::DaysHoursOrMinutes(c.seconds), c.daysHoursOrMinutes) << c.seconds;
  }
  EXPECT_EQ(Text::MinutesSeconds(115), "01:55");
  EXPECT_EQ(Text::MinutesSeconds(3725), "02:05");
  EXPECT_EQ(Text::HoursMinutesSeconds(3725, Hours::InDay), "01:02:05");
  EXPECT_EQ(Text::HoursMinutesSeconds(25 * 3600, Hours::InDay), "01:00:00");
  EXPECT_EQ(Text::HoursMinutesSeconds(25 * 3600, Hours::Total), "25:00:00");
  EXPECT_EQ(Text::HoursMinutesSeconds(24 * 3600, Hours::InDay), "00:00:00");
  const Text::Span s = Text::Split(2 * 86400 + 5 * 3600 + 7 * 60 + 9);
  EXPECT_EQ((std::vector<int64_t>{s.days, s.hours, s.minutes, s.seconds, s.totalHours}),
            (std::vector<int64_t>{2, 5, 7, 9, 53}));
}

}  // namespace
