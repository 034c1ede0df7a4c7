#pragma once
// The analytics-event service, as a recording stand-in.
//
// Every logged event (name and parameters) is kept in memory for the run and appended
// as one JSON line to "analytics.jsonl" in the persistent folder, so a player's funnel
// can be read after a run:
//   {"time":12.5,"frame":750,"name":"cv_ad_acc_05_reward_no_ad","params":{}}
// ("time" is the game clock in seconds). Events are recorded whether or not collection
// was turned on, as the real service queues them. Main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"

namespace engine::analytics {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

// The name of the standard event that marks the end of the tutorial.
inline constexpr const char* kEventTutorialComplete = "tutorial_complete";
// The standard user property that names how the player signed up.
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
inline constexpr const char* kEventFileName = "analytics.jsonl";

// Checks (and repairs when it can) what the service needs; the answer arrives on the
// main thread in a later frame.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
void SetAnalyticsCollectionEnabled(bool enabled);
void SetUserProperty(std::string_view name, std::string_view value);
void SetUserId(std::string_view id);
void SetSessionTimeoutDuration(std::chrono::milliseconds timeout);
// Parameters: a JSON object of names to numbers or texts.
void LogEvent(std::string_view name, const Json& parameters = Json::object());

// Inspection and scripting for tests; reset when the engine shuts down (the file stays).
namespace fake {
struct Event {
  std::string name;
  Json parameters;
};
const std::vector<Event>& Events();
std::vector<std::string> EventNames();
// The answer of the next dependency checks (default Available).
void SetDependencyStatus(DependencyStatus status);
int DependencyChecks();
bool CollectionEnabled();
std::string UserId();
std::string UserProperty(std::string_view name);
std::chrono::milliseconds SessionTimeout();
// "<persistent folder>/analytics.jsonl".
std::filesystem::path EventFile();
}  // namespace fake

}  // namespace engine::analytics
