#pragma once
// MonoEventProxy: the manager component (on "ManagerRoot") that drives three updater
// managers from the engine's callbacks:
//   StepUpdaterMgr       on every physics step; its own frame test lets it run at most
//                        once per frame, on the frame's first physics step;
//   UpdaterMgr           every frame;
//   LateFrameUpdaterMgr  late in every frame.
// Each is followed by its optional hook (ActionStep, ActionFrame, ActionLateFrame);
// ActionCreated runs when the component is created and ActionQuit when the application
// quits. Like any component it has its first frame before these callbacks start, so
// updaters added at frame N first run in frame N + 1.
//
//   MonoEventProxy::Instance()->UpdaterMgr->AddUpdater(handler);
//
// CoroutineProxy and CrtProxy are empty managers on "ManagerRoot" that other code hosts
// its routines on. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/singleton.h"
#include "framework/updater.h"

namespace Tovu {

class MonoEventProxy : public Singleton<MonoEventProxy, IDependeniceMode> {
  ENGINE_COMPONENT(MonoEventProxy)

 public:
  std::shared_ptr<UpdaterManager> StepUpdaterMgr = std::make_shared<UpdaterManager>();
  std::shared_ptr<UpdaterManager> UpdaterMgr = std::make_shared<UpdaterManager>();
  std::shared_ptr<UpdaterManager> LateFrameUpdaterMgr = std::make_shared<UpdaterManager>();

  std::function<void()> ActionCreated;
  std::function<void()> ActionStep;
  std::function<void()> ActionFrame;
  std::function<void()> ActionLateFrame;
  std::function<void()> ActionQuit;

  // The engine's frame counter.
  static int64_t FrameCount() { return engine::time::FrameCount(); }

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnQuit() override;
};

class CoroutineProxy : public Singleton<CoroutineProxy, IDependeniceMode> {
  ENGINE_COMPONENT(CoroutineProxy)
};

class CrtProxy : public Singleton<CrtProxy, IDependeniceMode> {
  ENGINE_COMPONENT(CrtProxy)
};

}  // namespace Tovu
