#pragma once
// The screen suites' fixtures.
//
// ScreenGame: the running game, booted from the shipped content, with the finished-guide
// save as the test changes it (or no save: the first guide runs), and the guide messages
// heard since the boot with the game time each came at.
//
//   class MachineUI : public hmtest::ScreenGame {};
//   TEST_F(MachineUI, Opens) {
//     ASSERT_TRUE(BootWithSave([](Json& s) { SetMachine(s, "M1", 1); }));
//     ASSERT_TRUE(test::UIDriver::TapWorld("Toggle_M1"));
//     RunFor(0.8f);
//     EXPECT_EQ(Heard(GuideMessage::MACHINE_UI_OPEN), 0);
//   }
//
// ScreenTest: screens and guides without the running world, for the guide's own rows:
// the minimal chain's tables, the game's UI package, the game event bus, the registered
// screens, an analytics component (its events recorded by the service's fake) and a main
// camera. A test writes the guide rows it needs before the guides are built.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/services/analytics.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/ui_mgr.h"
#include "platform/engine/entity.h"
#include "platform/engine/render.h"
#include "platform/services/analytics.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/progress_fixture.h"
#include "restaurant/screens/screens.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/presentation_fixture.h"
#include "support/game_fixture.h"

namespace hmtest {

using engine::Json;
using Tovu::Restaurant::GuideMessage;

using Names = std::vector<std::string>;
using Box = std::array<float, 4>;  // a rectangle as gtest compares and prints it
inline Box AsBox(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// What both fixtures read of the screens and send to the guide.
struct ScreenLook {
  static std::vector<std::string> Stack() { return test::UIDriver::StackNames(); }
  // The topmost screen that is not a guide overlay; "" with none.
  static std::string TopScreen() {
    const auto& screens = Tovu::Restaurant::UIMGR::Instance().uilist();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
      if (!(*it)->isGuide) return (*it)->name;
    return {};
  }
  template <class T>
  static std::shared_ptr<T> Screen(const std::string& name) {
    for (const auto& s : Tovu::Restaurant::UIMGR::Instance().uilist())
      if (s->name == name) return std::dynamic_pointer_cast<T>(s);
    return nullptr;
  }
  static void Send(GuideMessage m) {
    Tovu::Restaurant::EventManager::Instance()->SendEventMessage(Tovu::Restaurant::MESSAGE_ID::GUIDE_ACTION,
                                                                 {Tovu::Obj(m)});
  }
  // The analytics events so far whose names begin with `prefix`.
  static std::vector<std::string> Events(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& n : engine::analytics::fake::EventNames())
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
};

class ScreenGame : public test::GameFixture, public ScreenLook {
 protected:
  using ScreenLook::Stack;
  struct Message {
    GuideMessage message;
    double at;  // game seconds
  };

  // The finished-guide save with `edit` applied; boots, lets the tap input bind, listens.
  bool BootWithSave(const std::function<void(Json&)>& edit = {}) {
    WriteEditedSave(edit);
    return Started();
  }
  // Writes the finished-guide save with `edit` applied, for a boot of the test's own.
  void WriteEditedSave(const std::function<void(Json&)>& edit) {
    std::ifstream in(test::FixturesPath() / "game/first_guide_finished.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json save = Json::parse(text.str());
    if (edit) edit(save);
    WriteSave(save.dump(2));
  }
  // A first start: no save, the first guide runs.
  bool BootFirstStart() { return Started(); }

  static void SetMoney(Json& save, const std::string& dollars) { save["data"]["dollar"] = dollars; }
  static void SetMachine(Json& save, const std::string& id, int level, int segLevel = 1, int lockMode = 2) {
    for (Json& m : save["machineInfos"]["infos"])
      if (m["id"] == id) m = Json{{"id", id}, {"level", level}, {"segLevel", segLevel}, {"lockMode", lockMode}};
  }
  // `type` by number (DeptType).
  static void SetDept(Json& save, int type, int level) {
    for (Json& d : save["deptInfos"]["infos"])
      if (d["type"] == type) d["level"] = level;
  }
  static void SetImprove(Json& save, const std::string& id, int level) {
    for (Json& i : save["improveInfos"]["infos"])
      if (i["ID"] == id) i["level"] = level;
  }
  static void SetRestaurant(Json& save, const std::string& id) { save["restarantID"] = id; }

  // A new screen T pushed over the top one, hiding it, as a guide step or an item pushes it.
  template <class T, class... A>
  std::shared_ptr<T> Open(A&&... args) {
    auto screen = std::make_shared<T>(std::forward<A>(args)...);
    Tovu::Restaurant::UIMGR::Instance().Push(screen, Tovu::Restaurant::UIMode::HIDE);
    return screen;
  }
  // The screen that the main screen's `button` opens, tapped; none when it did not open.
  template <class T>
  std::shared_ptr<T> OpenFromMain(const char* button) {
    if (!test::UIDriver::Click("MainUI", button)) return nullptr;
    return std::dynamic_pointer_cast<T>(Tovu::Restaurant::UIMGR::Instance().uilist().back());
  }

  // Guide messages heard since the boot.
  int Heard(GuideMessage m) const {
    int n = 0;
    for (const Message& h : heard) n += h.message == m;
    return n;
  }
  std::vector<double> TimesOf(GuideMessage m) const {
    std::vector<double> out;
    for (const Message& h : heard)
      if (h.message == m) out.push_back(h.at);
    return out;
  }
  static double Money() { return Tovu::Restaurant::DataMGR::Instance().dollar; }
  // How often the analytics event `name` was logged.
  static int EventCount(const std::string& name) {
    const auto names = engine::analytics::fake::EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  std::vector<Message> heard;

 private:
  bool Started() {
    if (!Boot()) return false;
    RunFor(0.3f);  // the tap input binds 0.2 s after its first frame
    Tovu::Restaurant::EventManager::Instance()->RegisterEvent(
        Tovu::Restaurant::MESSAGE_ID::GUIDE_ACTION, owner_,
        Tovu::Restaurant::EventHandler([this](const std::vector<Tovu::Obj>* args) {
          if (const GuideMessage* m = args && !args->empty() ? (*args)[0].Ptr<GuideMessage>() : nullptr)
            heard.push_back({*m, engine::time::NowPrecise()});
        }));
    return true;
  }
  Tovu::Restaurant::EventOwner owner_;
};

// The same on a copy of the packaged data folder, whose design tables a test may replace
// before it boots.
class ScreenGameOwnData : public ScreenGame {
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

class ScreenTest : public PresentationTest, public ScreenLook {
 protected:
  using Cells = progresstest::Cells;

  void SetUp() override {
    PresentationTest::SetUp();
    StartGame();
  }
  // A second run of the game on the same tables and persistent folder.
  void RestartGame() {
    Restart();
    StartGame();
  }

  static Tovu::Restaurant::SceneSaveInfo& LoadedSave() { return progresstest::LoadedSave(); }

  void WriteGuides(const std::vector<Cells>& rows) {
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(progresstest::Row(progresstest::kGuideKeys, r));
    WriteFile(dataPath() / "GameData" / "GuideData.csv",
              TableText(progresstest::Join(progresstest::kGuideKeys), lines));
  }

  static Tovu::Restaurant::GuideDataMGR& Guides() { return Tovu::Restaurant::GuideDataMGR::Instance(); }

 private:
  void StartGame() {
    namespace R = Tovu::Restaurant;
    MakeMainCamera();
    R::EventManager::Instance()->Initialize();
    R::UIMGR::Instance();  // loads the UI package
    R::RegisterScreens();
    engine::Entity::Create("Analytics")->AddComponent<R::AnalyticsMGR>();
    // The resource bar's effects, one particle system each.
    auto& models = R::DyModelMGR::Instance();
    for (const char* id : {"Fx_ExplodeMoneyBig", "Fx_GatherMoney", "Fx_GatherDiamond", "Fx_ExplodeDiamond"})
      models.fxs[id] = engine::Template::FromJson(
          id, engine::Json::parse(R"({"name": "fx", "components": [{"type": "ParticleSystem"}]})"));
  }
};

}  // namespace hmtest
