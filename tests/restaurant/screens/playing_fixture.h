#pragma once
// The running game with the first guide finished, for screens opened as the player opens
// them (pushed over the main screen, hiding it) and tapped through test::UIDriver; the
// guide messages heard since the boot.
//
//   class ExpandUI : public hmtest::PlayingGame {};
//   TEST_F(ExpandUI, ...) {
//     ASSERT_TRUE(BootWithSave());
//     Open<R::ExpandUI>();
//     RunFor(0.3f);
//     EXPECT_TRUE(test::UIDriver::Click("ExpandUI", "button_exit"));
//   }
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/json.h"
#include "platform/services/analytics.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/ui_mgr.h"
#include "support/game_fixture.h"

namespace hmtest {

using engine::Json;
using Tovu::Restaurant::GuideMessage;

class PlayingGame : public test::GameFixture {
 protected:
  // The finished-guide save (R1, 1000 dollars, 15 diamonds, 30 prestige) with `edit`
  // applied; boots, lets the tap input bind, listens.
  bool BootWithSave(const std::function<void(Json&)>& edit = {}) {
    std::ifstream in(test::FixturesPath() / "game/first_guide_finished.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json save = Json::parse(text.str());
    if (edit) edit(save);
    WriteSave(save.dump(2));
    if (!Boot()) return false;
    RunFor(0.3f);
    Tovu::Restaurant::EventManager::Instance()->RegisterEvent(
        Tovu::Restaurant::MESSAGE_ID::GUIDE_ACTION, owner_,
        Tovu::Restaurant::EventHandler([this](const std::vector<Tovu::Obj>* args) {
          if (const GuideMessage* m = args && !args->empty() ? (*args)[0].Ptr<GuideMessage>() : nullptr)
            heard.push_back(*m);
        }));
    return true;
  }
  static void SetRestaurant(Json& save, const std::string& id) { save["restarantID"] = id; }

  // A new screen T, pushed as the main screen's buttons push it.
  template <class T, class... A>
  std::shared_ptr<T> Open(A&&... args) {
    auto screen = std::make_shared<T>(std::forward<A>(args)...);
    Tovu::Restaurant::UIMGR::Instance().Push(screen, Tovu::Restaurant::UIMode::HIDE);
    return screen;
  }

  // Guide messages heard since the boot.
  int Heard(GuideMessage m) const { return static_cast<int>(std::count(heard.begin(), heard.end(), m)); }
  // How often the analytics event `name` was logged.
  static int EventCount(const std::string& name) {
    const auto names = engine::analytics::fake::EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  static double Money() { return Tovu::Restaurant::DataMGR::Instance().dollar; }

  std::vector<GuideMessage> heard;

 private:
  Tovu::Restaurant::EventOwner owner_;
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
