#include "platform/services/attribution.h"

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/timer.h"
#include "platform/engine/per_run.h"

namespace engine::attribution {

namespace {
struct State {
  std::string devKey, appId;
  Ref<Component> receiver;
  bool initialized = false;
  bool started = false;
  std::vector<fake::LogEntry> log;
};

PerRun<State> g_state;
State& S() { return *g_state; }

void Deliver(std::function<void(ConversionReceiver&)> call) {
  timers::NextFrame([call = std::move(call)] {
    if (auto* r = dynamic_cast<ConversionReceiver*>(S().receiver.getLive())) call(*r);
  });
}
}  // namespace

void InitSDK(const std::string& devKey, const std::string& appId, Component* receiver) {
  State& s = S();
  s.devKey = devKey;
  s.appId = appId;
  s.receiver = Ref<Component>(receiver);
  s.initialized = true;
}

void StartSDK() { S().started = S().initialized; }

void Log(std::string_view operation, std::string_view text) {
  S().log.push_back({std::string(operation), std::string(text)});
}

namespace fake {
bool Initialized() { return S().initialized; }
bool Started() { return S().started; }
const std::string& AppId() { return S().appId; }
const std::string& DevKey() { return S().devKey; }
const std::vector<LogEntry>& LogEntries() { return S().log; }
void SendConversionData(std::string data) {
  Deliver([data = std::move(data)](ConversionReceiver& r) { r.OnConversionDataReceived(data); });
}
void FailConversionData(std::string error) {
  Deliver([error = std::move(error)](ConversionReceiver& r) { r.OnConversionDataFailed(error); });
}
void SendAppOpenAttribution(std::string data) {
  Deliver([data = std::move(data)](ConversionReceiver& r) { r.OnAppOpenAttribution(data); });
}
void FailAppOpenAttribution(std::string error) {
  Deliver([error = std::move(error)](ConversionReceiver& r) { r.OnAppOpenAttributionFailed(error); });
}
}  // namespace fake

}  // namespace engine::attribution
