#pragma once
// Engine internals shared by the engine's own sources; game code uses engine.h.
#include <coroutine>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/timer.h"

namespace engine {

namespace detail {

enum class WaitKind { None, Seconds, Frame, Routine, Until };

struct RoutineTask {
  uint64_t id = 0;
  Ref<Component> host;
  bool hosted = false;
  std::string name;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // innermost suspended frame
  WaitKind wait = WaitKind::None;
  double due = 0;
  int64_t minFrame = 0;
  uint64_t waitFor = 0;
  std::function<bool()> until;
  bool done = false;
  bool killed = false;
  bool running = false;
  bool ended = false;  // counted off its host
};

struct Timer {
  uint64_t id = 0;
  double due = 0;
  double period = 0;
  bool periodic = false;
  int64_t minFrame = 0;
  bool disposed = false;
  std::function<void()> action;
};

struct FrameHook {
  uint64_t id;
  FramePhase phase;
  std::function<void(float)> fn;
};

struct SceneRecord {
  int id;
  std::string name;
};

}  // namespace detail

class EngineCore {
 public:
  explicit EngineCore(const EngineOptions& o);
  ~EngineCore();

  static EngineCore* Get();  // null when no engine is started
  static EngineCore& Require();

  // entities
  Entity* NewEntity(std::string name, int scene);
  void RegisterComponent(Component* c);
  // OnCreate, then OnEnable when the component is active.
  void FinishCreate(Component* c);
  void RequestDestroy(Entity* e);
  void RequestDestroy(Component* c);
  void DestroyImmediately(Entity* e);
  void NotifyEnable(Component* c);
  void NotifyDisable(Component* c);
  void MoveSubtreeToScene(Entity* e, int scene);

  // routines
  RoutineHandle Launch(Component* host, Routine r, std::string name);
  void Kill(uint64_t id);
  void KillHosted(Component* host);
  void KillHosted(Component* host, std::string_view name);
  detail::RoutineTask* FindTask(uint64_t id);
  bool TaskRunning(uint64_t id);

  // timers
  TimerHandle AddTimer(double due, double period, bool periodic, std::function<void()> fn);
  void DisposeTimer(uint64_t id);
  bool TimerActive(uint64_t id);

  // scenes
  std::shared_ptr<scenes::LoadOperation> QueueLoad(std::string name, Json data, bool fromData, scenes::LoadMode mode);
  bool BuildScene(const std::string& name, const Json& data, scenes::LoadMode mode);

  void Step(float dt);

  // state
  EngineOptions options;
  std::thread::id mainThread;
  double now = 0;
  float delta = 0;
  int64_t frame = 0;
  double physicsAccumulator = 0;

  std::vector<std::unique_ptr<Entity>> entities;  // creation order
  std::vector<Component*> firstFrameQueue;
  std::vector<Component*> frameList, lateList, physicsList;
  std::vector<Object*> destroyQueue;
  bool destroyRequested = false;

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks;
  std::unordered_map<uint64_t, detail::RoutineTask*> taskById;
  uint64_t nextTaskId = 1;
  detail::RoutineTask* currentTask = nullptr;  // the task being resumed

  std::vector<std::unique_ptr<detail::Timer>> timers;
  std::unordered_map<uint64_t, detail::Timer*> timerById;
  uint64_t nextTimerId = 1;

  int64_t WaitFrame() const { return inStep ? frame + 1 : frame; }  // first frame a wait may end
  bool inStep = false;
  bool shuttingDown = false;

  std::vector<detail::FrameHook> hooks;
  uint64_t nextHookId = 1;

  std::vector<detail::SceneRecord> sceneList;  // loaded scenes, persistent first
  int activeScene = 1;
  int nextSceneId = 1;
  struct Pending {
    std::shared_ptr<scenes::LoadOperation> op;
    Json data;
    bool fromData;
    scenes::LoadMode mode;
  };
  std::vector<Pending> pendingLoads;

  app::Platform platform = app::Platform::Linux;
  app::Reachability reachability = app::Reachability::ViaLocalArea;
  int targetFrameRate = -1;
  int sleepTimeout = 0;
  bool paused = false;
  bool quitting = false;
  int screenWidth = 720, screenHeight = 1280;

 public:
  void RunDestroys();
  void FreeTask(detail::RoutineTask* t);
  // A routine has finished or been stopped: its host no longer counts it.
  static void TaskEnded(detail::RoutineTask* t);

 private:
  void RunFirstFrames();
  void RunPhysics(float dt);
  void RunList(std::vector<Component*>& list, unsigned bit);
  void RunRoutines();
  void RunTimers();
  void RunHooks(FramePhase phase, float dt);
  void RunPendingLoads();
  void ResumeTask(detail::RoutineTask* t);
};

// Reports an exception escaping a callback.
void LogCallbackError(std::string_view where, std::string_view type, const std::exception_ptr& e);

}  // namespace engine
