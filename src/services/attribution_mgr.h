#pragma once
// Starts the install-attribution service on its first frame and receives its conversion
// callbacks, which it passes to the service's own log (never to the engine's: they can
// carry device and campaign identifiers). The developer key comes from the build's
// settings (Settings::AttributionDevKey) and is never logged.
#include <string>

#include "platform/engine/entity.h"
#include "platform/services/attribution.h"

namespace Tovu {

class AttributionMGR : public engine::Component, public engine::attribution::ConversionReceiver {
  ENGINE_COMPONENT(AttributionMGR)

 public:
  void OnFirstFrame() override;

  void OnConversionDataReceived(const std::string& conversionData) override;
  void OnConversionDataFailed(const std::string& error) override;
  void OnAppOpenAttribution(const std::string& attributionData) override;
  void OnAppOpenAttributionFailed(const std::string& error) override;
};

}  // namespace Tovu
