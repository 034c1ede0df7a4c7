#pragma once
// A fresh engine per test: temporary persistent folder, captured log, explicit frames.
// An error line that the test did not announce with ExpectError fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace test {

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

  // The test expects an error (or warning) line containing `needle`; checked at tear-down.
  void ExpectError(std::string needle) { expectedErrors_.push_back(std::move(needle)); }
  bool Logged(engine::log::Level level, std::string_view needle) const { return log_->Contains(level, needle); }
  size_t CountLogged(engine::log::Level level, std::string_view needle) const;
  void ClearLog() { log_->Clear(); }
  std::vector<engine::log::Line> LogLines() const { return log_->Lines(); }

  const std::filesystem::path& persistentPath() const { return persistent_; }
  // Restarts the engine on the same persistent folder (a second run of the game).
  void Restart();

 private:
  void StartEngine();
  std::filesystem::path persistent_;
  std::unique_ptr<engine::log::Capture> log_;
  std::vector<std::string> expectedErrors_;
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
