#pragma once
// The restaurant scene flow: puts the current restaurant on screen and switches to the
// next one.
//
// Start-up: InitScene loads the inner scene alone, then adds the outer scene, then
// InitData builds the world in its fixed order (BuildWorld) and opens the first screens
// (OpenFirstScreens). Switch: a restaurant unlock clears the screens and pushes the
// new-restaurant screen (StartSwitch); its fade-in starts UpdateScene, which loads the new
// restaurant's two scenes, resets and rebuilds the world (UpdateData), saves and sends
// "UI_FADE_OUT"; its fade-out calls ReLoadUI, which ends the switch.
//
// A scene that cannot be loaded ends the flow there, on the screen shown at that moment,
// with one error line naming the scene.
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/math.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class SceneMGR {
 public:
  static SceneMGR& Instance() { return Instances::Get<SceneMGR>(); }
  static bool Exists() { return Instances::Exists<SceneMGR>(); }

  // The built-in template of the logic object and the name of its instance.
  static constexpr const char* kLogicPath = "Prefabs/LogicNew";
  static constexpr const char* kLogicName = "LogicNew";
  // The return screen opens after this long away (at start: at least; at resume: more).
  static constexpr double kReturnSeconds = 60;

  void InitScene(const std::string& innerSceneName, const std::string& outerSceneName);
  // InitScene with the chain's current restaurant: the updater screen's hand-over.
  void InitCurrentScene();
  // BuildWorld, then OpenFirstScreens.
  void InitData();
  // The switch to the chain's (new) current restaurant.
  void UpdateScene();
  // Resets every world manager and rebuilds the world for the current restaurant.
  void UpdateData();
  // Clears the screens, pushes the resource bar and the main screen; ends the switch.
  void ReLoadUI();
  // The unlock's part of the switch: clears the screens, pushes the new-restaurant screen.
  void StartSwitch();

  // InitData's world: camera stack, models, the logic object and its indicators,
  // improvements, department and machine models, products, the boost clocks, tasks,
  // guides, customers, packing. Tests build a restaurant without screens with it.
  void BuildWorld();
  // InitData's first screens: the resource bar, then the return or main screen with the
  // car spawners and the camera (first guide finished), else the first guide.
  void OpenFirstScreens();

  // The world is built; before that nothing is saved and the resume rule waits.
  bool IsBuilt() const { return built_; }
  // From a restaurant unlock until ReLoadUI.
  bool IsSwitching() const { return switching_; }
  // The frame (engine frame count) in which the first screens opened; -1 before.
  int64_t FirstScreensFrame() const { return firstScreensFrame_; }

  static void InitCameraStack();
  static bool TryGetTogglePos(const std::string& name, engine::Vector3& pos);
  // The time away of the current save record: what it still owes, then the seconds from
  // its offline time to now (none when that is no date).
  static double OfflineSeconds();

 private:
  friend class Instances;
  SceneMGR() = default;
  void LoadBoth(const std::string& inner, const std::string& outer, void (SceneMGR::*done)());
  // LoadBoth with the chain's current restaurant's two scenes.
  void LoadCurrent(void (SceneMGR::*done)());
  void FinishSwitchLoad();
  bool built_ = false;
  bool switching_ = false;
  int64_t firstScreensFrame_ = -1;
};

}  // namespace Tovu::Restaurant
