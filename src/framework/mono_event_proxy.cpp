#include "framework/mono_event_proxy.h"

namespace Tovu {

void MonoEventProxy::OnCreate() {
  Singleton::OnCreate();
  if (ActionCreated) ActionCreated();
}

void MonoEventProxy::OnPhysicsStep() {
  if (StepUpdaterMgr) StepUpdaterMgr->UpdaterUpdate();
  if (ActionStep) ActionStep();
}

void MonoEventProxy::OnFrame() {
  if (UpdaterMgr) UpdaterMgr->UpdaterUpdate();
  if (ActionFrame) ActionFrame();
}

void MonoEventProxy::OnLateFrame() {
  if (LateFrameUpdaterMgr) LateFrameUpdaterMgr->UpdaterUpdate();
  if (ActionLateFrame) ActionLateFrame();
}

void MonoEventProxy::OnQuit() {
  if (ActionQuit) ActionQuit();
}

}  // namespace Tovu
