#pragma once
// The running game with the first guide finished, for screens opened as the player opens
// them (pushed over the main screen, hiding it) and tapped through test::UIDriver. A
// recorder hears "GUIDE_ACTION" from the boot on.
//
//   class ExpandUI : public hmtest::PlayingGame {};
//   TEST_F(ExpandUI, ...) {
//     BootPlaying();
//     Open<R::ExpandUI>();
//     RunFor(0.3f);
//     EXPECT_TRUE(test::UIDriver::Click("ExpandUI", "button_exit"));
//   }
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/analytics.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/core/bus_recorder.h"
#include "support/game_fixture.h"

namespace hmtest {

class PlayingGame : public test::GameFixture {
 protected:
  // Boots from the save with the first guide finished (R1, 1000 dollars, 15 diamonds, 30
  // prestige), its current restaurant replaced by `restaurant`; the stack is then the
  // resource bar and the main screen. `again` starts a second run of the game first.
  void BootPlaying(const std::string& restaurant = "R1", bool again = false) {
    std::ifstream in(test::FixturesPath() / "game/first_guide_finished.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string save = text.str();
    const std::string key = "\"restarantID\": \"R1\"";
    save.replace(save.find(key), key.size(), "\"restarantID\": \"" + restaurant + "\"");
    WriteSave(save);
    ASSERT_TRUE(again ? Reboot() : Boot());
    ASSERT_EQ(Stack(), (std::vector<std::string>{"ResourceBarUI", "MainUI"}));
    guide = std::make_unique<BusRecorder>(std::initializer_list<const char*>{"GUIDE_ACTION"});
  }

  // A new screen T, pushed as the main screen's buttons push it.
  template <class T, class... A>
  std::shared_ptr<T> Open(A&&... args) {
    auto screen = std::make_shared<T>(std::forward<A>(args)...);
    Tovu::Restaurant::UIMGR::Instance().Push(screen, Tovu::Restaurant::UIMode::HIDE);
    return screen;
  }

  // How often "GUIDE_ACTION" carried `message` since the boot.
  size_t GuideCount(Tovu::Restaurant::GuideMessage message) const {
    size_t n = 0;
    for (const auto& e : guide->events)
      n += !e.args.empty() && e.args[0].Is<Tovu::Restaurant::GuideMessage>() &&
           e.args[0].As<Tovu::Restaurant::GuideMessage>() == message;
    return n;
  }
  // How often the analytics event `name` was logged.
  static size_t EventCount(const std::string& name) {
    const auto names = engine::analytics::fake::EventNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }

  std::unique_ptr<BusRecorder> guide;
};

// The same on a copy of the packaged data folder, whose design tables a test may replace
// before it boots.
class PlayingOwnData : public PlayingGame {
 protected:
  test::FixtureOptions Options() override {
    std::filesystem::copy(test::PackagedDataPath(), data_.path(), std::filesystem::copy_options::recursive);
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  void WriteTable(const std::string& name, const std::string& csv) {
    std::ofstream(data_.path() / "GameData" / (name + ".csv"), std::ios::binary | std::ios::trunc) << csv;
  }

 private:
  test::TempDir data_;
};

}  // namespace hmtest
