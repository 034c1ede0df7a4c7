/*
 * Starts the analytics service on the component's first frame and turns game events into prefixed
 * names. OnCreate registers the component, which is how the free Log functions find it.
 * OnFirstFrame asks for the dependency check, and its answer decides whether InitializeAnalytics
 * runs.
 */
#include "restaurant/economy/analytics_mgr.h"

#include <chrono>

#include "platform/engine/log.h"
#include "services/service_settings.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "AnalyticsMGR";
constexpr std::chrono::minutes kSessionTimeout{30};

void Dropped(const std::string& name) {
  engine::log::Warning("no analytics component; event dropped: " + name, kTag);
}
}  // namespace

void AnalyticsMGR::OnCreate() { Instances::Place(this); }

void AnalyticsMGR::OnFirstFrame() {
  namespace an = engine::analytics;
  // The answer may arrive after the component is gone, so the callback holds a Ref and asks it for
  // the live object instead of capturing this.
  engine::Ref<AnalyticsMGR> self(this);
  an::CheckAndFixDependenciesAsync([self](an::DependencyStatus status) {
    AnalyticsMGR* me = self.getLive();
    if (!me) return;
    // Stored before the branch, so a failed check can be read too; analyticsInitialized then stays
    // false.
    me->dependencyStatus = status;
    if (status == an::DependencyStatus::Available)
      me->InitializeAnalytics();
    else
      engine::log::Error(std::string("Could not resolve all analytics dependencies: ") + an::ToString(status), kTag);
  });
}

void AnalyticsMGR::InitializeAnalytics() {
  namespace an = engine::analytics;
  engine::log::Info("Enabling data collection.", kTag);
  an::SetAnalyticsCollectionEnabled(true);
  engine::log::Info("Set user properties.", kTag);
  an::SetUserProperty(an::kUserPropertySignUpMethod, "Google");
  an::SetUserId(Settings::kAnalyticsProjectId);
  an::SetSessionTimeoutDuration(kSessionTimeout);
  // Set last, so true means that every set-up call above has been made.
  analyticsInitialized = true;
}

void AnalyticsMGR::Send(const std::string& name) {
  engine::analytics::LogEvent(name);
  engine::log::Info("analytics event " + name, kTag);
}

void AnalyticsMGR::AdEvent(const std::string& v) { Send("cv_ad_" + v); }

void AnalyticsMGR::Guide(const std::string& v) { Send("guide_" + v); }

void AnalyticsMGR::UnlockRestarantID(const std::string& v) { Send("restarant_unlock_" + v); }

void AnalyticsMGR::TutorialComplete() { Send(engine::analytics::kEventTutorialComplete); }

// The prefix must match the one in AdEvent, so that the warning names the event as it would have
// been sent, for example cv_ad_watchad_car_x2_reward_no_ad.
void LogAdEvent(const std::string& v) {
  if (AnalyticsMGR* a = AnalyticsMGR::Instance()) a->AdEvent(v);
  else Dropped("cv_ad_" + v);
}

void LogGuideEvent(const std::string& v) {
  if (AnalyticsMGR* a = AnalyticsMGR::Instance()) a->Guide(v);
  else Dropped("guide_" + v);
}

void LogTutorialComplete() {
  if (AnalyticsMGR* a = AnalyticsMGR::Instance()) a->TutorialComplete();
  else Dropped(engine::analytics::kEventTutorialComplete);
}

}  // namespace Tovu::Restaurant
