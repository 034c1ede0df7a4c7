#pragma once
// The games sign-in service, as a scriptable stand-in: configured, activated, and asked
// to authenticate the player. Answers come in the next frame (by default: not
// authenticated, as headless there is no player to sign in). Main thread only; reset
// when the engine shuts down.
#include <functional>

namespace engine::games {

enum class SignInStatus {
  Success,
  UiSignInRequired,
  DeveloperError,
  NetworkError,
  InternalError,
  Canceled,
  AlreadyInProgress,
  Failed,
  NotAuthenticated,
};

// Whether the service may show its sign-in screen.
enum class SignInInteractivity { NoPrompt, CanPromptOnce, CanPromptAlways };

struct ClientConfiguration {
  bool requestServerAuthCode = false;
  bool forceRefresh = false;
};

void InitializeInstance(const ClientConfiguration& configuration);
void SetDebugLogEnabled(bool enabled);
// Makes this the platform's games service.
void Activate();
void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> onDone);

namespace fake {
bool Initialized();
const ClientConfiguration& Configuration();
bool DebugLogEnabled();
bool Active();
int AuthenticateCount();
SignInInteractivity LastInteractivity();
// The status the next authentications answer with.
void SetResult(SignInStatus status);
}  // namespace fake

}  // namespace engine::games
