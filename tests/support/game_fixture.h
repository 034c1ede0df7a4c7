#pragma once
// The whole game, booted headless the way the runner boots it: the boot scene's launcher
// and game manager, the updater screen, the bundle set installed as at first start, the
// current restaurant's scenes, the world and the first screens. The local clock is fixed
// (it moves only when the test moves it), the random source has the fixture's seed, and a
// save can be put in place before the boot. A test class that overrides Options() boots
// from another packaged data folder or with another seed.
//
//   class MyScreen : public test::GameFixture {};
//   TEST_F(MyScreen, Opens) {
//     UseSave(test::FixturesPath() / "game/first_guide_finished.json");
//     ASSERT_TRUE(Boot());
//     RunFor(10);
//     EXPECT_TRUE(test::UIDriver::Click("MainUI", "button_manage"));
//     EXPECT_EQ(Stack(), (std::vector<std::string>{"ResourceBarUI", "MainUI", "ManageUI"}));
//   }
//
// Screens are tapped through test::UIDriver (driver/ui_driver.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/ui_driver.h"
#include "restaurant/core/local_clock.h"
#include "support/engine_fixture.h"

namespace test {

class GameFixture : public EngineTest {
 protected:
  void SetUp() override;

  // The local clock's reading until the test moves it.
  static Tovu::Restaurant::LocalDateTime StartClock() { return {2025, 3, 14, 9, 30, 0, 0}; }

  // Copies `file` (a save record) to the save's place in the persistent folder; before Boot.
  void UseSave(const std::filesystem::path& file);
  // Writes `json` as the save file.
  void WriteSave(const std::string& json);
  std::string ReadSave() const;
  std::filesystem::path SavePath() const;

  // Loads the boot scene and steps frames until a whole frame has run since the scene
  // flow opened its first screens; false when that does not happen within `maxFrames`.
  bool Boot(int maxFrames = 1200);
  // Steps until a frame has run with `done` true; false after `maxFrames`.
  template <class F>
  bool StepUntil(F&& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The application's pause, resume and quit (the quit's save included).
  void Pause();
  void Resume();
  void Quit();
  // Starts the game again on the same persistent folder (the clock keeps its reading)
  // and boots it; QuitAndReboot quits first, so the quit's save is written.
  bool Reboot();
  bool QuitAndReboot();

  // Moves the local clock.
  void AdvanceClock(int64_t seconds);
  void SetNetwork(bool reachable);

  // The screen names of the stack, bottom first.
  static std::vector<std::string> Stack() { return UIDriver::StackNames(); }

  Tovu::Restaurant::LocalDateTime clock = StartClock();

 private:
  void InstallClock();
};

}  // namespace test
