#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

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

test::LogExpectations Expecting(const char* text) {
  test::LogExpectations e;
  e.Expect(text);
  return e;
}

test::LogExpectations Allowing(const char* text) {
  test::LogExpectations e;
  e.Allow(text);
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
  TakeAll(Allowing("retrying"), {});
  TakeAll(Allowing("retrying"), {{{Level::Error, "", "retrying in 1 s"}, {Level::Warning, "", "boom"}}});
}

}  // namespace
