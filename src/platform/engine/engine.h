#pragma once
// The engine: one world of entities, stepped frame by frame by its owner (the runner
// or a test). There is one engine at a time; Start creates it and Shutdown frees
// everything, frees the per-run state of higher layers (per_run.h) and leaves no state
// behind for the next Start.
//
// One frame, Engine::Step(dt):
//   1. the game clock advances by dt;
//   2. first-frame callbacks of components created since, in creation order;
//   3. pending scene loads are carried out;
//   4. physics steps at the fixed 0.02 s (0..n per frame, at most kMaxPhysicsSteps);
//   5. frame callbacks;
//   6. due routines, in start order;
//   7. due timers and next-frame callbacks, then tweens and the hooks of this phase;
//   8. late-frame callbacks;
//   9. deferred destroys;
//  10. the frame count advances.
// An exception from any callback, routine or timer is logged at error level and the
// loop goes on with the next one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/entity.h"

namespace engine {

constexpr float kFixedStep = 0.02f;
constexpr int kMaxPhysicsSteps = 17;

struct EngineOptions {
  std::filesystem::path dataPath;        // packaged data folder (read only)
  std::filesystem::path persistentPath;  // persistent data folder (created when missing)
  std::string version = "0.1.0";
  uint64_t seed = 1;
  int screenWidth = 720;
  int screenHeight = 1280;
};

// Where engine services hook into the frame: after the named step, or (BeforePhysicsStep)
// before each physics step's callbacks.
enum class FramePhase { AfterFirstFrame, BeforePhysicsStep, AfterPhysics, AfterFrame, AfterTimers, AfterLateFrame };

class Engine {
 public:
  static void Start(const EngineOptions& options);
  // Destroys every object (destroy callbacks, no quit callbacks), ends every routine and
  // timer, then runs the reset hooks.
  static void Shutdown();
  static bool IsStarted();

  static void Step(float dt);
  static void Run(int frames, float dt);

  // One-shot hooks run at the next Shutdown. State of one run is better held by a
  // PerRun (per_run.h), which uses these.
  static void AddResetHook(std::function<void()> hook);
  // Per-frame hooks of engine services (UI toolkit, tweens...). Returns an id.
  static uint64_t AddFrameHook(FramePhase phase, std::function<void(float dt)> hook);
  static void RemoveFrameHook(uint64_t id);

  // Entities alive now (including those waiting for their end-of-frame destroy).
  static size_t EntityCount();
};

// The game clock, advanced only by Engine::Step.
namespace time {
float Now();          // seconds since start
double NowPrecise();  // same, in double precision
float Delta();        // this frame's dt; kFixedStep inside physics steps
float FixedDelta();
int64_t FrameCount();  // frames completed
// The game clock as last published by the main thread; safe from any thread.
float NowAnyThread();
}  // namespace time

bool IsMainThread();

// Finds search every loaded scene and the persistent set, in creation order, and
// see active entities only (and none that wait for their destroy).
namespace find {
// By name, or by path "A/B" from a root.
Entity* ByName(std::string_view nameOrPath);
Entity* ByTag(std::string_view tag);
std::vector<Entity*> AllByTag(std::string_view tag);
// Every live entity, in creation order, active or not.
std::vector<Entity*> All();
Component* FirstComponent(const std::function<bool(Component*)>& match);

template <class T>
T* FirstOfType() {
  Component* c = FirstComponent([](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
  return c ? dynamic_cast<T*>(c) : nullptr;
}
template <class T>
std::vector<T*> AllOfType() {
  std::vector<T*> out;
  FirstComponent([&](Component* c) {
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return false;
  });
  return out;
}
}  // namespace find

// Scenes: data files built into entities. Loading a scene alone destroys every entity
// that is not in the persistent set.
namespace scenes {
enum class LoadMode { Single, Additive };

struct LoadOperation {
  std::string name;
  bool isDone = false;
  bool failed = false;
  float progress = 0.0f;
};

constexpr int kPersistentScene = 0;

// A scene shipped in the packaged data folder under "Scenes/<name>.json".
bool IsBuiltIn(std::string_view name);
// Carried out in the next frame (step 3); none when the scene does not exist.
std::shared_ptr<LoadOperation> LoadAsync(std::string name, LoadMode mode);
// A scene given as data (from a bundle); carried out in the next frame.
std::shared_ptr<LoadOperation> LoadAsyncFromData(std::string name, Json data, LoadMode mode);
// Loads at once; false when the scene does not exist or is broken.
bool LoadNow(std::string name, LoadMode mode);
bool LoadNowFromData(std::string name, const Json& data, LoadMode mode);

// Moves a root entity (with its children) into the persistent set.
void KeepAcrossLoads(Entity* entity);
int ActiveScene();
std::string SceneName(int scene);
std::vector<std::string> LoadedSceneNames();
bool IsLoaded(std::string_view name);
}  // namespace scenes

// The application around the game.
namespace app {
enum class Platform { Linux, Android, IPhone, OSXEditor, OSXPlayer, WindowsEditor, WindowsPlayer };
enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };
constexpr int kNeverSleep = -1;

const std::string& Version();
const std::filesystem::path& DataPath();
const std::filesystem::path& PersistentDataPath();
Platform RunningPlatform();
void SetPlatform(Platform p);  // for tests of platform-dependent paths
Reachability NetworkReachability();
void SetNetworkReachability(Reachability r);
int TargetFrameRate();
void SetTargetFrameRate(int fps);
int SleepTimeout();
void SetSleepTimeout(int timeout);
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);

// OnPause(true/false) to every active, enabled component.
void Pause();
void Resume();
bool IsPaused();
// OnQuit to every active, enabled component, then the waits, then the prefs are saved.
// The owner of the loop stops stepping and shuts the engine down.
void Quit();
bool IsQuitting();
// Quit calls `wait` after the OnQuit calls, in the order added: for work a quit starts
// that has to end before the process does (the save in flight). Main thread; this run.
void AddQuitWait(std::function<void()> wait);
}  // namespace app

}  // namespace engine
