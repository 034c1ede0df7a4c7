#pragma once
// What the core and the screens ask of the scene flow (flow/), which starts and switches
// the restaurant scenes. The scene flow fills these when it is created; until then each answer logs once
// that there is no scene flow and does nothing. The table is rebuilt with its defaults
// for every run of the engine.
#include <functional>
#include <string>

#include "restaurant/core/answers.h"

namespace Tovu::Restaurant {

struct SceneFlowAnswers {
  // A restaurant unlock's switch to `id`: clear the screen stack and push the
  // new-restaurant screen, whose fade-in starts SceneMGR::UpdateScene.
  std::function<void(const std::string& id)> startRestaurantSwitch = [once = LogOnce{}](const std::string& id) {
    once.Info("Unlock restarant: no scene flow to switch to " + id, "RestarantDataMGR");
  };
  // SceneMGR::InitScene(inner, outer).
  std::function<void(const std::string& inner, const std::string& outer)> loadScene =
      [once = LogOnce{}](const std::string& inner, const std::string& outer) {
        once.Info("LoadScene: no scene flow to load " + inner + " and " + outer, "RestarantDataMGR");
      };
  // SceneMGR::UpdateScene: the new-restaurant screen's fade-in is over; load and build the
  // new current restaurant, then send "UI_FADE_OUT".
  std::function<void()> updateScene = [once = LogOnce{}] {
    once.Error("UpdateScene: no scene flow to switch the restaurant", "NewSceneUI");
  };
  // SceneMGR::ReLoadUI: the fade-out is over; reopen the resource bar and the main screen.
  std::function<void()> reloadUI = [once = LogOnce{}] {
    once.Error("ReLoadUI: no scene flow to reopen the screens", "NewSceneUI");
  };
};

inline SceneFlowAnswers& AskSceneFlow() { return AnswerTable<SceneFlowAnswers>(); }

}  // namespace Tovu::Restaurant
