/*
 * Checks the tables of callable questions through which lower layers ask the ones above, and the
 * WireLayers call that fills them. The tables are state shared by the whole run: a test sees them
 * empty until it wires them or assigns an answer itself, and Restart empties them again. The tests
 * cover the three states of a question: unanswered, wired, and replaced by hand.
 */
#include "restaurant/flow/layer_wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "restaurant/core/ask_economy.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/ask_scene_flow.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/guide_screens.h"
#include "restaurant/world/ask_screens.h"
#include "restaurant/world/park_mgr.h"
#include "support/engine_fixture.h"

namespace {

namespace R = Tovu::Restaurant;

class LayerWiring : public test::EngineTest {};

// Every upward question of every table, as one line each.
std::vector<std::pair<const char*, bool>> Answered() {
  // The tables are fetched anew on each call, so one helper serves before the wiring, after it and
  // after a restart.
  const auto& e = R::AskEconomy();
  const auto& p = R::AskProgress();
  const auto& f = R::AskSceneFlow();
  const auto& w = R::AskWorld();
  const auto& s = R::AskScreens();
  const auto& g = R::AskGuideScreens();
  // The bool conversion only tests whether a question holds an answer; it doesn't call it, so
  // listing an empty one logs no error. The list is kept by hand: a question added to a table goes
  // unchecked until it gets a line here.
  return {{"machinePrice", bool(e.machinePrice)},
          {"multiCustomerProb", bool(e.multiCustomerProb)},
          {"machineInfos", bool(e.machineInfos)},
          {"deptInfos", bool(e.deptInfos)},
          {"improveInfos", bool(e.improveInfos)},
          {"adTimers", bool(e.adTimers)},
          {"owedOffline", bool(e.owedOffline)},
          {"restaurantUnlocked", bool(e.restaurantUnlocked)},
          {"guidesBuilt", bool(p.guidesBuilt)},
          {"firstGuideFinished", bool(p.firstGuideFinished)},
          {"guidesFinished", bool(p.guidesFinished)},
          {"currentGuideStep", bool(p.currentGuideStep)},
          {"guideInfos", bool(p.guideInfos)},
          {"taskInfos", bool(p.taskInfos)},
          {"startRestaurantSwitch", bool(f.startRestaurantSwitch)},
          {"loadScene", bool(f.loadScene)},
          {"updateScene", bool(f.updateScene)},
          {"reloadUI", bool(f.reloadUI)},
          {"loadDyModel", bool(w.loadDyModel)},
          {"generateMachine", bool(w.generateMachine)},
          {"generateEmployee", bool(w.generateEmployee)},
          {"playEmployeeFx", bool(w.playEmployeeFx)},
          {"parkingOccupied", bool(w.parkingOccupied)},
          {"undergroundOccupied", bool(w.undergroundOccupied)},
          {"diningOccupied", bool(w.diningOccupied)},
          {"generateBus", bool(w.generateBus)},
          {"openMachine", bool(s.openMachine)},
          {"openDept", bool(s.openDept)},
          {"pushDialog", bool(g.pushDialog)},
          {"pushPointer", bool(g.pushPointer)},
          {"pushTask", bool(g.pushTask)},
          {"pushMain", bool(g.pushMain)},
          {"pushResourceBar", bool(g.pushResourceBar)},
          {"targetRect", bool(g.targetRect)}};
}

TEST_F(LayerWiring, AnswersEveryQuestionOncePerRun) {
  for (const auto& [question, answered] : Answered()) EXPECT_FALSE(answered) << question << " before the wiring";
  R::WireLayers();
  for (const auto& [question, answered] : Answered()) EXPECT_TRUE(answered) << question;
  int asked = 0;
  // Returns 1 on its first call. Had the second wiring replaced it, the count would stay 0 and the
  // value would come from the wired answer.
  R::AskWorld().parkingOccupied = [&asked] { return ++asked; };  // a test's stand-in
  R::WireLayers();
  EXPECT_EQ(R::AskWorld().parkingOccupied(), 1) << "a second wiring in the run changes nothing";
  Restart();
  for (const auto& [question, answered] : Answered()) EXPECT_FALSE(answered) << question << " in a new run";
}

TEST_F(LayerWiring, AQuestionWithoutAnAnswerIsAnErrorNamingItOncePerRun) {
  ExpectError("no answer to AskWorld().parkingOccupied");
  ExpectError("no answer to AskProgress().currentGuideStep");
  EXPECT_EQ(R::AskWorld().parkingOccupied(), 0);
  // Asked twice on purpose: the fallback value comes back both times, while the count below stays
  // at one error.
  EXPECT_EQ(R::AskWorld().parkingOccupied(), 0);
  EXPECT_EQ(R::AskProgress().currentGuideStep(), nullptr);
  R::AskSceneFlow().updateScene = [] {};
  R::AskSceneFlow().updateScene();  // a question with an answer says nothing
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "no answer to AskWorld().parkingOccupied"), 1u);
  // The shorter text matches both errors, 1 + 1 = 2, so neither the repeated question nor the
  // answered updateScene added a line.
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "no answer to"), 2u);
}

// Nothing is made early: before the world and the guides are there, their questions get
// what the game does without them.
TEST_F(LayerWiring, AnswersMakeNoManagerOfTheLayersAbove) {
  R::WireLayers();
  EXPECT_FALSE(R::AskProgress().guidesBuilt());
  EXPECT_EQ(R::AskWorld().diningOccupied(), 0);
  // Checked after the questions were asked, since the asking is what could have created a manager.
  EXPECT_FALSE(R::Instances::Exists<R::GuideDataMGR>());
  EXPECT_FALSE(R::Instances::Exists<R::DinnigMGR>());
}

}  // namespace
