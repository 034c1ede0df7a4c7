#pragma once
// What the core and the screens ask of the scene flow (flow/), which starts and switches
// the restaurant scenes. Answered by the wiring (flow/layer_wiring.cpp); asked while there
// is no scene flow, each question is an error (once per run) and does nothing.
#include <string>

#include "restaurant/core/answers.h"

namespace Tovu::Restaurant {

struct SceneFlowAnswers {
  // A restaurant unlock's switch to `id`: clear the screen stack and push the
  // new-restaurant screen, whose fade-in starts SceneMGR::UpdateScene.
  Answer<void(const std::string& id)> startRestaurantSwitch{"AskSceneFlow().startRestaurantSwitch"};
  // SceneMGR::InitScene(inner, outer).
  Answer<void(const std::string& inner, const std::string& outer)> loadScene{"AskSceneFlow().loadScene"};
  // SceneMGR::UpdateScene: the new-restaurant screen's fade-in is over; load and build the
  // new current restaurant, then send "UI_FADE_OUT".
  Answer<void()> updateScene{"AskSceneFlow().updateScene"};
  // SceneMGR::ReLoadUI: the fade-out is over; reopen the resource bar and the main screen.
  Answer<void()> reloadUI{"AskSceneFlow().reloadUI"};
};

inline SceneFlowAnswers& AskSceneFlow() { return AnswerTable<SceneFlowAnswers>(); }

}  // namespace Tovu::Restaurant
