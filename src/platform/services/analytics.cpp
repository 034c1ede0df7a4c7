#include "platform/services/analytics.h"

#include <fstream>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/timer.h"

namespace engine::analytics {

namespace {

struct State {
  DependencyStatus status = DependencyStatus::Available;
  int checks = 0;
  bool collection = false;
  std::string userId;
  std::map<std::string, std::string, std::less<>> properties;
  std::chrono::milliseconds sessionTimeout{0};
  std::vector<fake::Event> events;
  bool writeFailed = false;  // reported once per run
};

PerRun<State> g_state;
State& S() { return *g_state; }

void Append(const fake::Event& e) {
  Json line = Json::object();
  line["time"] = time::NowPrecise();
  line["frame"] = time::FrameCount();
  line["name"] = e.name;
  line["params"] = e.parameters;
  const std::filesystem::path file = fake::EventFile();
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  if (!out && !S().writeFailed) {
    S().writeFailed = true;
    log::Warning("analytics: cannot append to " + file.string(), "Analytics");
  }
}

}  // namespace

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  ++S().checks;
  const DependencyStatus answer = S().status;
  timers::NextFrame([fn = std::move(onDone), answer] {
    if (fn) fn(answer);
  });
}

void SetAnalyticsCollectionEnabled(bool enabled) { S().collection = enabled; }

void SetUserProperty(std::string_view name, std::string_view value) {
  S().properties[std::string(name)] = std::string(value);
}

void SetUserId(std::string_view id) { S().userId = std::string(id); }

void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) { S().sessionTimeout = timeout; }

void LogEvent(std::string_view name, const Json& parameters) {
  fake::Event e{std::string(name), parameters.is_object() ? parameters : Json::object()};
  Append(e);
  S().events.push_back(std::move(e));
}

namespace fake {
const std::vector<Event>& Events() { return S().events; }
std::vector<std::string> EventNames() {
  std::vector<std::string> names;
  for (const auto& e : S().events) names.push_back(e.name);
  return names;
}
void SetDependencyStatus(DependencyStatus status) { S().status = status; }
int DependencyChecks() { return S().checks; }
bool CollectionEnabled() { return S().collection; }
std::string UserId() { return S().userId; }
std::string UserProperty(std::string_view name) {
  const auto it = S().properties.find(name);
  return it == S().properties.end() ? std::string() : it->second;
}
std::chrono::milliseconds SessionTimeout() { return S().sessionTimeout; }
std::filesystem::path EventFile() { return app::PersistentDataPath() / kEventFileName; }
}  // namespace fake

}  // namespace engine::analytics
