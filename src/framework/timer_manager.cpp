#include "framework/timer_manager.h"

#include <exception>

#include "framework/exceptions.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Pondra {

// ---------------------------------------------------------------- Timer

Timer::Timer(float _timeout, Action timeoutAction, Action timerBlockStartAction,
             Action timerBlockEndAction, float startTimerBlockDelay)
    : timeoutAction(std::move(timeoutAction)),
      timerBlockStartAction(std::move(timerBlockStartAction)),
      timerBlockEndAction(std::move(timerBlockEndAction)),
      timeout(_timeout),
      startTimerBlockDelay(startTimerBlockDelay) {}

bool Timer::Update(float deltaTime) {
  timer += deltaTime;
  CheckStartBlock(timer);
  if (!IsTimedOut()) return false;
  EndBlock();
  if (timeoutAction) timeoutAction();
  return true;
}

void Timer::CheckStartBlock(float t) {
  if (isStartBlock || !timerBlockStartAction) return;
  if (t < startTimerBlockDelay || t >= startTimerBlockDelay + timeout) return;
  // Marked open first, so a start action that throws still gets its window closed.
  isStartBlock = true;
  timerBlockStartAction();
}

void Timer::EndBlock() {
  isStartBlock = false;
  if (timerBlockEndAction) timerBlockEndAction();
}

void Timer::Close() {
  if (isStartBlock) EndBlock();
}

// ---------------------------------------------------------------- TimerManager

TimerManager* TimerManager::CreateInstance(const std::string& name) {
  engine::Entity* e = engine::Entity::Create("TimerManager:" + name);
  engine::scenes::KeepAcrossLoads(e);
  return e->AddComponent<TimerManager>();
}

void TimerManager::AddTimer(int key, std::shared_ptr<Timer> timer) {
  if (std::shared_ptr<Timer> old = map.Get(key)) old->Close();
  if (timer)
    map.Set(key, std::move(timer));
  else
    map.Remove(key);
}

void TimerManager::RemoveTimer(int key) {
  std::shared_ptr<Timer> old = map.Get(key);
  if (!old) return;
  old->Close();
  map.RemoveIf(key, old.get());
}

void TimerManager::OnFrame() {
  const float dt = engine::time::Delta();
  removeList.clear();
  map.ForEach([&](int key, Timer& t) {
    bool done = false;
    try {
      done = t.Update(dt);
    } catch (...) {
      engine::log::Error("timer " + std::to_string(key) +
                         " failed: " + Tovu::ExceptionText(std::current_exception()));
      done = t.IsTimedOut();
    }
    if (done) removeList.emplace_back(key, &t);
  });
  for (const auto& [key, t] : removeList) map.RemoveIf(key, t);
  removeList.clear();
}

// ---------------------------------------------------------------- front ends

TimerManager* NetworkTimerManager::s_timerManager() {
  if (!_instance.getLive())
    _instance = engine::Ref<TimerManager>(TimerManager::CreateInstance(prefix));
  return _instance.get();
}

void NetworkTimerManager::AddTimerByKey(int key, float timeout, Timer::Action timeoutAction,
                                        float screensaverDely) {
  std::shared_ptr<Timer> timer;
  if (screensaverDely >= 0)
    timer = std::make_shared<Timer>(timeout, std::move(timeoutAction), &StartScreensaver,
                                    &EndScreensaver, screensaverDely);
  else
    timer = std::make_shared<Timer>(timeout, std::move(timeoutAction));
  s_timerManager()->AddTimer(key, std::move(timer));
}

NetworkTimerManager& SceneTimerManager::Instance() {
  static NetworkTimerManager instance("scene");
  return instance;
}

}  // namespace Pondra
