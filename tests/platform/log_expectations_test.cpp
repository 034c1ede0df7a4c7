#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using engine::log::Level;
using engine::log::Line;

// What every fixture test's tear-down does with the captured log, in its batches.
void TakeAll(test::LogExpectations e, const std::vector<std::vector<Line>>& batches) {
  for (const auto& lines : batches) e.Take(lines);
  e.Finish();
}

test::LogExpectations Expecting(const char* text, Level level = Level::Error) {
  test::LogExpectations e;
  e.Expect(text, level);
  return e;
}

test::LogExpectations Allowing(const char* text, Level level = Level::Error) {
  test::LogExpectations e;
  e.Allow(text, level);
  return e;
}

TEST(LogExpectations, AnExpectedLineThatNeverComesFailsTheTest) {
  const char* failure = "no warning or error line contains \"disk full\"";
  EXPECT_NONFATAL_FAILURE(TakeAll(Expecting("disk full"), {}), failure);
  EXPECT_NONFATAL_FAILURE(TakeAll(Expecting("disk full"), {{{Level::Info, "", "disk full"}}}), failure);
  // A warning or an error does, in any batch.
  TakeAll(Expecting("disk full"), {{{Level::Warning, "", "save: disk full"}}});
  TakeAll(Expecting("disk full"), {{}, {{Level::Error, "", "disk full"}, {Level::Error, "", "disk full again"}}});
}

TEST(LogExpectations, AnErrorLineMustBeExpectedOrAllowedAndAnAllowedOneNeedNotCome) {
  EXPECT_NONFATAL_FAILURE(TakeAll(Allowing("retrying"), {{{Level::Error, "", "boom"}}}), "unexpected error logged: boom");
  EXPECT_NONFATAL_FAILURE(TakeAll(Allowing("retrying"), {{{Level::Warning, "", "boom"}}}),
                          "unexpected warning logged: boom");
  TakeAll(Allowing("retrying"), {});
  TakeAll(Allowing("retrying"), {{{Level::Error, "", "retrying in 1 s"}, {Level::Warning, "", "retrying in 2 s"}}});
}

// A warning announced as one covers warnings only: the same text as an error is news.
TEST(LogExpectations, AnnouncedWarningsCoverWarningLinesOnly) {
  TakeAll(Expecting("disk full", Level::Warning), {{{Level::Warning, "", "save: disk full"}}});
  TakeAll(Allowing("slow disk", Level::Warning), {{{Level::Warning, "", "slow disk: 3 s"}}});
  EXPECT_NONFATAL_FAILURE(TakeAll(Allowing("slow disk", Level::Warning), {{{Level::Error, "", "slow disk: 3 s"}}}),
                          "unexpected error logged: slow disk: 3 s");
  EXPECT_NONFATAL_FAILURE(TakeAll(Expecting("disk full", Level::Warning), {}),
                          "no warning line contains \"disk full\"");
  // Logged as an error, the expected warning is both missing and unexpected.
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    TakeAll(Expecting("disk full", Level::Warning), {{{Level::Error, "", "disk full"}}});
  }
  ASSERT_EQ(failures.size(), 2);
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("unexpected error logged: disk full"),
            std::string::npos);
  EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("no warning line contains"), std::string::npos);
}

class EngineTestLog : public test::EngineTest {};

// Clearing the log judges the lines so far as the end of the test does.
TEST_F(EngineTestLog, ClearLogFailsOnALineNoTestAnnounced) {
  engine::log::Error("disk full");
  EXPECT_NONFATAL_FAILURE(ClearLog(), "unexpected error logged: disk full");
  engine::log::Warning("slow disk");
  EXPECT_NONFATAL_FAILURE(ClearLog(), "unexpected warning logged: slow disk");
  ExpectWarning("slow disk");
  engine::log::Warning("slow disk");
  ClearLog();
  engine::log::Info("an information line is no news");
  ClearLog();
}

}  // namespace
