#include "platform/services/games.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/timer.h"
#include "platform/engine/per_run.h"

namespace engine::games {

namespace {
struct State {
  bool initialized = false, debugLog = false, active = false;
  ClientConfiguration configuration;
  int authentications = 0;
  SignInInteractivity last = SignInInteractivity::NoPrompt;
  SignInStatus result = SignInStatus::NotAuthenticated;
};

PerRun<State> g_state;
State& S() { return *g_state; }
}  // namespace

void InitializeInstance(const ClientConfiguration& configuration) {
  S().configuration = configuration;
  S().initialized = true;
}

void SetDebugLogEnabled(bool enabled) { S().debugLog = enabled; }

void Activate() { S().active = true; }

void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> onDone) {
  State& s = S();
  ++s.authentications;
  s.last = interactivity;
  const SignInStatus result = s.initialized ? s.result : SignInStatus::DeveloperError;
  timers::NextFrame([onDone = std::move(onDone), result] {
    if (onDone) onDone(result);
  });
}

namespace fake {
bool Initialized() { return S().initialized; }
const ClientConfiguration& Configuration() { return S().configuration; }
bool DebugLogEnabled() { return S().debugLog; }
bool Active() { return S().active; }
int AuthenticateCount() { return S().authentications; }
SignInInteractivity LastInteractivity() { return S().last; }
void SetResult(SignInStatus status) { S().result = status; }
}  // namespace fake

}  // namespace engine::games
