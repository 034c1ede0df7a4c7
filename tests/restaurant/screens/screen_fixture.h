#pragma once
// Screens and guides without the running world: the minimal chain's tables, the game's UI
// package, the game event bus, the registered screens, an analytics component (its events
// recorded by the service's fake) and a main camera. A test writes the guide rows it needs
// before the guides are built.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/render.h"
#include "platform/services/analytics.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/save_info.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/progress_fixture.h"
#include "restaurant/screens/screens.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/presentation_fixture.h"
#include "support/ui_driver.h"

namespace screentest {

namespace R = Tovu::Restaurant;
using Names = std::vector<std::string>;
using progresstest::Cells;
using Box = std::array<float, 4>;  // a rectangle as gtest compares and prints it

inline Box AsBox(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

class ScreenTest : public hmtest::PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    StartGame();
  }
  // A second run of the game on the same tables and persistent folder.
  void RestartGame() {
    Restart();
    StartGame();
  }

  // The save as read at start, of a player at the table defaults in R1: the managers
  // restore from it when they are built.
  static R::SceneSaveInfo& LoadedSave() {
    R::DatabaseMGR& db = R::DatabaseMGR::Instance();
    db.hasDB = true;
    db.sceneInfo.restarantID = "R1";
    db.sceneInfo.machineInfos = R::DefaultMachineInfos();
    db.sceneInfo.deptInfos = R::DefaultDeptInfos();
    return db.sceneInfo;
  }

  void WriteGuides(const std::vector<Cells>& rows) {
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(progresstest::Row(progresstest::kGuideKeys, r));
    hmtest::WriteFile(dataPath() / "GameData" / "GuideData.csv",
                      hmtest::TableText(progresstest::Join(progresstest::kGuideKeys), lines));
  }

  static R::GuideDataMGR& Guides() { return R::GuideDataMGR::Instance(); }
  static Names Stack() { return test::UIDriver::StackNames(); }
  static void Send(R::GuideMessage m) {
    R::EventManager::Instance()->SendEventMessage(R::MESSAGE_ID::GUIDE_ACTION, {Tovu::Obj(m)});
  }
  // The analytics events so far whose names begin with `prefix`.
  static Names Events(const std::string& prefix) {
    Names out;
    for (const auto& n : engine::analytics::fake::EventNames())
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }

 private:
  void StartGame() {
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

}  // namespace screentest
