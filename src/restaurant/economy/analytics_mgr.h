#pragma once
// AnalyticsMGR (also known as FirebaseMGR): the component of the logic object that
// starts the analytics service and names the game's events. Events go to the service
// whether or not its set-up has finished; each also writes an information line.
//
//   AnalyticsMGR::Instance()->AdEvent("acc_05_reward_no_ad");   // "cv_ad_acc_05_reward_no_ad"
//
// Code that may run before the scene has the component uses LogAdEvent and the like,
// which drop the event with a warning when there is none.
#include <string>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/services/analytics.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class AnalyticsMGR : public engine::Component {
  ENGINE_COMPONENT(AnalyticsMGR)

 public:
  // The component created last; none before one exists or once it is gone.
  static AnalyticsMGR* Instance() { return Instances::Placed<AnalyticsMGR>(); }

  // The service's answer to the dependency check; unavailable until it answered.
  engine::analytics::DependencyStatus dependencyStatus = engine::analytics::DependencyStatus::UnavailableOther;
  bool analyticsInitialized = false;

  void AdEvent(const std::string& v);            // "cv_ad_" + v
  void Guide(const std::string& v);              // "guide_" + v
  void UnlockRestarantID(const std::string& v);  // "restarant_unlock_" + v
  void TutorialComplete();                       // the service's tutorial-complete event

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void InitializeAnalytics();
  void Send(const std::string& name);
};

using FirebaseMGR = AnalyticsMGR;

// Through the component when there is one; otherwise the event is dropped (a warning).
void LogAdEvent(const std::string& v);
void LogGuideEvent(const std::string& v);
void LogTutorialComplete();

}  // namespace Tovu::Restaurant
