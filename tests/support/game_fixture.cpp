#include "support/game_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/flow/game_components.h"
#include "restaurant/flow/scene_mgr.h"

namespace test {

namespace R = Tovu::Restaurant;

void GameFixture::SetUp() {
  EngineTest::SetUp();
  R::RegisterGameComponents();
  InstallClock();
}

void GameFixture::InstallClock() { R::LocalClock::SetForTests([this] { return clock; }); }

std::filesystem::path GameFixture::SavePath() const {
  return persistentPath() / ("brackenfold" + engine::app::Version() + ".json");
}

void GameFixture::UseSave(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no save fixture " << file;
  std::stringstream text;
  text << in.rdbuf();
  WriteSave(text.str());
}

void GameFixture::WriteSave(const std::string& json) {
  std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
  out << json;
}

std::string GameFixture::ReadSave() const {
  // As the last save left the file; a save manager not made yet has written nothing.
  if (R::Instances::Exists<R::DatabaseMGR>()) R::DatabaseMGR::Instance().WaitForSave();
  std::ifstream in(SavePath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool GameFixture::Boot(int maxFrames) {
  if (!engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single)) return false;
  return StepUntil(
      [] {
        if (!R::SceneMGR::Exists()) return false;
        const int64_t opened = R::SceneMGR::Instance().FirstScreensFrame();
        return opened >= 0 && engine::time::FrameCount() > opened + 1;
      },
      maxFrames);
}

void GameFixture::Pause() { engine::app::Pause(); }

void GameFixture::Resume() { engine::app::Resume(); }

void GameFixture::Quit() { engine::app::Quit(); }

bool GameFixture::Reboot() {
  Restart();
  R::RegisterGameComponents();
  InstallClock();
  return Boot();
}

bool GameFixture::QuitAndReboot() {
  Quit();
  return Reboot();
}

void GameFixture::AdvanceClock(int64_t seconds) { clock = R::LocalClock::AddSeconds(clock, seconds); }

void GameFixture::SetNetwork(bool reachable) {
  engine::app::SetNetworkReachability(reachable ? engine::app::Reachability::ViaLocalArea
                                                : engine::app::Reachability::NotReachable);
}

}  // namespace test
