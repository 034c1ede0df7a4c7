#pragma once
// A fresh engine per test: temporary persistent folder, captured log, explicit frames.
// An error line that the test did not announce (ExpectError, AllowError) fails it, and so
// does a line it expected that never came.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace test {

// What a test announced about its log. Each expected text must be in a warning or error
// line; an error line must contain an expected or an allowed text. Lines are taken in
// batches (a test may clear its log), the expected texts checked at the end.
class LogExpectations {
 public:
  void Expect(std::string text);
  void Allow(std::string text) { allowed_.push_back(std::move(text)); }
  // Marks the expected texts these lines contain; when `strict`, one test failure per error
  // line no text covers.
  void Take(const std::vector<engine::log::Line>& lines, bool strict = true);
  // One test failure per expected text no line taken so far contained.
  void Finish() const;

 private:
  struct Expected {
    std::string text;
    bool seen = false;
  };
  std::vector<Expected> expected_;
  std::vector<std::string> allowed_;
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
  // when none was logged. Error lines containing it are no failure.
  void ExpectError(std::string needle) { logExpectations_.Expect(std::move(needle)); }
  // The test tolerates error lines containing `needle`, and needs none.
  void AllowError(std::string needle) { logExpectations_.Allow(std::move(needle)); }
  bool Logged(engine::log::Level level, std::string_view needle) const { return log_->Contains(level, needle); }
  size_t CountLogged(engine::log::Level level, std::string_view needle) const;
  // Forgets the lines so far; those it expected count as logged. Error lines cleared
  // unannounced were the test's own to check.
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
