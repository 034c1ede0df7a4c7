#pragma once
// A fresh engine per test: temporary persistent folder, captured log, explicit frames.
// A warning or error line that the test did not announce (ExpectError, ExpectWarning,
// AllowError, AllowWarning) fails it, and so does a line it expected that never came.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace test {

// What a test announced about its log. Each expected text must be in a line of its level
// (an expected error may come as a warning); every warning and error line must contain an
// expected or an allowed text of its level. Lines are taken in batches (a test may clear
// its log), the expected texts checked at the end.
class LogExpectations {
 public:
  using Level = engine::log::Level;
  // `level` Error: a warning or error line; Warning: a warning line.
  void Expect(std::string text, Level level = Level::Error);
  // Lines up to `level` (Error: warnings and errors) that contain `text` are no failure.
  void Allow(std::string text, Level level = Level::Error);
  // Marks the expected texts these lines contain; one test failure per warning or error
  // line no text covers.
  void Take(const std::vector<engine::log::Line>& lines);
  // One test failure per expected text no line taken so far contained.
  void Finish() const;

 private:
  struct Announced {
    std::string text;
    Level level;
    bool seen = false;
    bool Covers(const engine::log::Line& line) const;
  };
  std::vector<Announced> expected_;
  std::vector<Announced> allowed_;
};

struct FixtureOptions {
  std::filesystem::path dataPath;  // default: the packaged data folder the build laid out
  uint64_t seed = 1;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Override to change the options before the engine starts.
  virtual FixtureOptions Options() { return {}; }

  void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Step(dt); }
  void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::Run(n, dt); }
  // Steps frames of `dt` until `seconds` of game clock have passed.
  void RunFor(float seconds, float dt = 1.0f / 60.0f);

  // The test expects an error (or warning) line containing `needle`: it fails at tear-down
  // when none was logged. Error and warning lines containing it are no failure.
  void ExpectError(std::string needle) { logExpectations_.Expect(std::move(needle)); }
  // The same for a warning line: it must come as a warning.
  void ExpectWarning(std::string needle) { logExpectations_.Expect(std::move(needle), engine::log::Level::Warning); }
  // The test tolerates error and warning lines containing `needle`, and needs none.
  void AllowError(std::string needle) { logExpectations_.Allow(std::move(needle)); }
  // The test tolerates warning lines containing `needle`, and needs none.
  void AllowWarning(std::string needle) { logExpectations_.Allow(std::move(needle), engine::log::Level::Warning); }
  bool Logged(engine::log::Level level, std::string_view needle) const { return log_->Contains(level, needle); }
  size_t CountLogged(engine::log::Level level, std::string_view needle) const;
  // Forgets the lines so far; those it expected count as logged, and a warning or error
  // line it did not announce fails the test, as at tear-down.
  void ClearLog();
  std::vector<engine::log::Line> LogLines() const { return log_->Lines(); }

  const std::filesystem::path& persistentPath() const { return persistent_; }
  // Restarts the engine on the same persistent folder (a second run of the game).
  void Restart();

 private:
  void StartEngine();
  std::filesystem::path persistent_;
  std::unique_ptr<engine::log::Capture> log_;
  LogExpectations logExpectations_;
  FixtureOptions options_;
};

// A fresh temporary folder, removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path PackagedDataPath();
std::filesystem::path FixturesPath();
std::filesystem::path SourcePath();

}  // namespace test
