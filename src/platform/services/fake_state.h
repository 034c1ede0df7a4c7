#pragma once
// The state of a stand-in service: made on first use, dropped when the engine shuts
// down, so every test starts with a fresh service.
#include <memory>

#include "platform/engine/engine.h"

namespace engine::detail {

template <class State>
State& FakeState() {
  static std::unique_ptr<State> state;
  if (!state) {
    state = std::make_unique<State>();
    Engine::AddResetHook([] { state.reset(); });
  }
  return *state;
}

}  // namespace engine::detail
