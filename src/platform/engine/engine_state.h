#pragma once
// Static state of an engine service that goes back to its defaults when the engine shuts
// down, so every run (and every test) starts afresh:
//
//   struct Lighting { float ambient = 1.0f; };
//   Lighting& L() { return ResetWithEngine<Lighting>(); }
//
// One object per type T; the reset hook is placed on the first use while an engine runs.
// Main thread only.
#include "platform/engine/engine.h"

namespace engine {

template <class T>
T& ResetWithEngine() {
  static T state;
  static bool hooked = false;
  if (!hooked && Engine::IsStarted()) {
    hooked = true;
    Engine::AddResetHook([] {
      state = T{};
      hooked = false;
    });
  }
  return state;
}

}  // namespace engine
