#pragma once
// Keyed time-out timers, for waiting on answers.
//
//   SceneTimerManager::Instance().AddTimer(MsgId::LOGIN, 5.0f, [] { OnLoginTimeout(); });
//   SceneTimerManager::Instance().RemoveTimer(MsgId::LOGIN);   // the answer came
//
// A timer counts game time from 0. After its delay it opens a blocking window (its start
// action), and once the window has lasted its time-out it closes it (its end action, run
// also when the window never opened), runs its time-out action and is dropped, action or
// not. So the time-out comes delay + time-out seconds after the timer was added. A
// window opens only when there is a start action; a window is closed at most once.
//
// A TimerManager component (on its own object "TimerManager:<name>", kept across scene
// loads) advances its timers once per frame by the frame's game delta, in the order their
// keys were first added. Replacing or removing a timer whose window is open closes that
// window first. Actions may add and remove timers: the pass walks a snapshot, a timer
// added meanwhile starts counting in the next frame, and a timer that timed out is
// dropped only if its key still holds it (a time-out action that re-arms its key keeps
// the new timer). An exception from an action is logged; that timer is dropped when it
// had timed out, and the pass goes on. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/pass_list.h"
#include "platform/engine/entity.h"

namespace Pondra {

class Timer {
 public:
  using Action = std::function<void()>;

  Timer(float _timeout, Action timeoutAction, Action timerBlockStartAction = {},
        Action timerBlockEndAction = {}, float startTimerBlockDelay = 0.0f);

  float timer = 0.0f;  // seconds counted
  Action timeoutAction;
  Action timerBlockStartAction;
  Action timerBlockEndAction;
  float timeout;  // length of the window, seconds
  float startTimerBlockDelay = 0.0f;
  bool isStartBlock = false;  // the window is open

  // Advances by `deltaTime`; true once timed out (the manager then drops it).
  bool Update(float deltaTime);
  // Opens the window when `timer` lies in it and there is a start action.
  void CheckStartBlock(float timer);
  // Closes the window: the end action, when there is one.
  void EndBlock();
  // The end action, only when the window is open.
  void Close();
  bool IsTimedOut() const { return timer >= timeout + startTimerBlockDelay; }
};

class TimerManager : public engine::Component {
  ENGINE_COMPONENT(TimerManager)

 public:
  // A new object "TimerManager:<name>", kept across scene loads, with a manager on it.
  static TimerManager* CreateInstance(const std::string& name);

  // Replaces the timer under `key` (closing its window when open). An absent timer
  // removes the key.
  void AddTimer(int key, std::shared_ptr<Timer> timer);
  // Closes the window when open, then removes the timer; an unknown key does nothing.
  void RemoveTimer(int key);
  std::shared_ptr<Timer> GetTimer(int key) const { return map.Get(key); }
  size_t TimerCount() const { return map.Count(); }

  void OnFrame() override;

 private:
  Tovu::PassList<int, Timer> map;
  std::vector<std::pair<int, const Timer*>> removeList;
};

// Builds timers keyed by message identifiers (integers or enumerations of integers) on a
// manager of its own, made on first use and made again when it was destroyed.
class NetworkTimerManager {
 public:
  explicit NetworkTimerManager(std::string prefix) : prefix(std::move(prefix)) {}

  TimerManager* s_timerManager();

  // With `screensaverDely` >= 0 the window opens after that delay and is run by
  // StartScreensaver / EndScreensaver; otherwise the timer has no window.
  template <class TMsg>
  requires std::is_integral_v<TMsg> || std::is_enum_v<TMsg>
  void AddTimer(TMsg msgId, float timeout, Timer::Action timeoutAction,
                float screensaverDely = -1.0f) {
    AddTimerByKey(static_cast<int>(msgId), timeout, std::move(timeoutAction), screensaverDely);
  }
  // Does nothing.
  template <class TMsg>
  requires std::is_integral_v<TMsg> || std::is_enum_v<TMsg>
  void AddTimer(TMsg msgId, float timeout, float screensaverDely = -1.0f) {}
  template <class TMsg>
  requires std::is_integral_v<TMsg> || std::is_enum_v<TMsg>
  void RemoveTimer(TMsg msgId) { s_timerManager()->RemoveTimer(static_cast<int>(msgId)); }

  // The window actions: nothing to show headless.
  static void StartScreensaver() {}
  static void EndScreensaver() {}

  const std::string& Prefix() const { return prefix; }

 private:
  void AddTimerByKey(int key, float timeout, Timer::Action timeoutAction, float screensaverDely);

  engine::Ref<TimerManager> _instance;
  std::string prefix;
};

// The front end for scene work: its manager's object is "TimerManager:scene".
class SceneTimerManager {
 public:
  static NetworkTimerManager& Instance();
};

}  // namespace Pondra
