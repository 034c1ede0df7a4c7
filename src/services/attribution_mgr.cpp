#include "services/attribution_mgr.h"

#include "platform/engine/log.h"
#include "services/service_settings.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "AttributionMGR";
}

void AttributionMGR::OnFirstFrame() {
  namespace attribution = engine::attribution;
  const std::string key = Settings::AttributionDevKey();
  if (key.empty()) engine::log::Warning("no attribution developer key is set for this build", kTag);
  attribution::InitSDK(key, std::string(Settings::kAttributionAppId), this);
  attribution::StartSDK();
  engine::log::Info("the attribution service has started", kTag);
}

void AttributionMGR::OnConversionDataReceived(const std::string& conversionData) {
  engine::attribution::Log("OnConversionDataReceived", conversionData);
}

void AttributionMGR::OnConversionDataFailed(const std::string& error) {
  engine::attribution::Log("OnConversionDataFailed", error);
}

void AttributionMGR::OnAppOpenAttribution(const std::string& attributionData) {
  engine::attribution::Log("OnAppOpenAttribution", attributionData);
}

void AttributionMGR::OnAppOpenAttributionFailed(const std::string& error) {
  engine::attribution::Log("OnAppOpenAttributionFailed", error);
}

}  // namespace Tovu
