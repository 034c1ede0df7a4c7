/*
 * Gives the component a fresh, empty holder on creation, initialises whatever it holds on the
 * first frame, and sends both quit and destruction through one disposal.
 */
#include "view/mono_life_cycle_container.h"

namespace Tovu::FGUI {

void MonoLifeCycleContainer::OnCreate() {
  IsAutoInitializeCompWhenStart = true;
  InnerAwake();
}

void MonoLifeCycleContainer::InnerAwake() {
  _dhLifeCycle = std::make_shared<DataHolder<std::shared_ptr<LifeCycleWithSceneNode>>>();
}

void MonoLifeCycleContainer::OnFirstFrame() {
  if (const auto& held = CompLifeCycle(); held && IsAutoInitializeCompWhenStart) held->Initialize();
}

void MonoLifeCycleContainer::OnQuit() { DisposeHeld(); }

void MonoLifeCycleContainer::OnDestroyed() { DisposeHeld(); }

void MonoLifeCycleContainer::DisposeHeld() {
  // The IsDisposed check keeps a destruction that follows a quit from disposing twice.
  if (const auto& held = CompLifeCycle(); held && !held->IsDisposed()) held->Dispose();
}

}  // namespace Tovu::FGUI
