/*
 * Checks where a written line goes: to stderr, subject to a switch and a lowest level, to the
 * innermost capture, and into a count per level that grows even if nothing took the line. These
 * settings and counts outlive a single test, so TearDown resets the settings and the tests compare
 * counts with a value read just before.
 */
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::log::Level;

// Each test starts with no capture installed and stderr as the default has it, and puts
// stderr back as it found it.
class EngineLog : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::log::SetStderrEnabled(true);
    engine::log::SetStderrLevel(Level::Info);
  }
};

TEST_F(EngineLog, ALineNothingTakesIsStillCounted) {
  struct Case {
    const char* name;
    bool stderrOn;
    Level stderrFrom;
    Level line;
  };
  // The line is a Warning throughout. The last case is the boundary: a line exactly at the stderr
  // level is printed.
  const Case cases[] = {
      {"stderr off", false, Level::Info, Level::Warning},
      {"below the stderr level", true, Level::Error, Level::Warning},
      {"at the stderr level", true, Level::Warning, Level::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::log::SetStderrEnabled(c.stderrOn);
    engine::log::SetStderrLevel(c.stderrFrom);
    const uint64_t before = engine::log::Count(c.line);
    ::testing::internal::CaptureStderr();
    engine::log::Write(c.line, "counted either way", "test");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine::log::Count(c.line), before + 1);
    // Relies on the levels being ordered by severity: Warning is below Error, so the second case
    // prints nothing.
    const bool shown = c.stderrOn && c.line >= c.stderrFrom;
    EXPECT_EQ(printed, shown ? "[W] [test] counted either way\n" : "");
  }
}

TEST_F(EngineLog, ACaptureSeesTheLinesAfterItIsInstalledAndNoneOnceItEnds) {
  engine::log::SetStderrEnabled(false);
  engine::log::Warning("before any capture");
  // Optional, so that the test can end this capture in mid-scope with reset.
  std::optional<engine::log::Capture> outer;
  outer.emplace();
  engine::log::Warning("into the outer capture");
  {
    engine::log::Capture inner;
    engine::log::Error("into the inner capture");
    EXPECT_EQ(inner.Lines().size(), 1u);
  }
  engine::log::Warning("into the outer capture again");
  const auto lines = outer->Lines();
  // The inner capture's line is not among them: a nested capture takes lines instead of the outer
  // one, which resumes when it ends.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "into the outer capture");
  EXPECT_EQ(lines[1].text, "into the outer capture again");

  outer.reset();
  const uint64_t before = engine::log::Count(Level::Warning);
  engine::log::Warning("after the last capture");
  EXPECT_EQ(engine::log::Count(Level::Warning), before + 1);
  engine::log::Capture later;
  engine::log::Info("into a capture installed later");
  ASSERT_EQ(later.Lines().size(), 1u);
  EXPECT_EQ(later.Lines()[0].text, "into a capture installed later");
}

}  // namespace
