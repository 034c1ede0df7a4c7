#include "support/engine_fixture.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace test {

namespace {
std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("hm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base;
}
}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path PackagedDataPath() { return HM_PACKAGED_DATA; }
std::filesystem::path FixturesPath() { return HM_FIXTURES_DIR; }
std::filesystem::path SourcePath() { return HM_SOURCE_DIR; }

void EngineTest::SetUp() {
  log_ = std::make_unique<engine::log::Capture>(false);
  persistent_ = MakeTempDir();
  options_ = Options();
  if (options_.dataPath.empty()) options_.dataPath = PackagedDataPath();
  StartEngine();
}

void EngineTest::StartEngine() {
  engine::EngineOptions o;
  o.dataPath = options_.dataPath;
  o.persistentPath = persistent_;
  o.seed = options_.seed;
  engine::Engine::Start(o);
}

void EngineTest::Restart() {
  engine::Engine::Shutdown();
  StartEngine();
}

bool LogExpectations::Announced::Covers(const engine::log::Line& line) const {
  return line.level != Level::Info && line.level <= level && line.text.find(text) != std::string::npos;
}

void LogExpectations::Expect(std::string text, Level level) { expected_.push_back({std::move(text), level}); }
void LogExpectations::Allow(std::string text, Level level) { allowed_.push_back({std::move(text), level}); }

void LogExpectations::Take(const std::vector<engine::log::Line>& lines) {
  for (const auto& line : lines) {
    if (line.level == Level::Info) continue;
    bool covered = false;
    for (auto& e : expected_)
      if (e.Covers(line)) covered = e.seen = true;
    for (const auto& a : allowed_) covered = covered || a.Covers(line);
    if (!covered)
      ADD_FAILURE() << "unexpected " << (line.level == Level::Error ? "error" : "warning") << " logged: " << line.text;
  }
}

void LogExpectations::Finish() const {
  for (const auto& e : expected_)
    if (!e.seen)
      ADD_FAILURE() << "expected " << (e.level == Level::Error ? "error" : "warning")
                    << " logged: no " << (e.level == Level::Error ? "warning or error" : "warning")
                    << " line contains \"" << e.text << "\"";
}

void EngineTest::TearDown() {
  engine::Engine::Shutdown();
  logExpectations_.Take(log_->Lines());
  logExpectations_.Finish();
  log_.reset();
  std::error_code ec;
  std::filesystem::remove_all(persistent_, ec);
}

void EngineTest::ClearLog() {
  logExpectations_.Take(log_->Lines());
  log_->Clear();
}

void EngineTest::RunFor(float seconds, float dt) {
  const double end = engine::time::NowPrecise() + seconds - 1e-6;
  while (engine::time::NowPrecise() < end) engine::Engine::Step(dt);
}

size_t EngineTest::CountLogged(engine::log::Level level, std::string_view needle) const {
  size_t n = 0;
  for (const auto& l : log_->Lines()) n += l.level == level && l.text.find(needle) != std::string::npos;
  return n;
}

}  // namespace test
