#pragma once
// The install-attribution service, as a recording stand-in.
//
//   attribution::InitSDK(devKey, appId, receiverComponent);
//   attribution::StartSDK();
//
// The receiver is a component that implements ConversionReceiver; the service calls it
// on the main thread, in the frame after a result arrived, and only while it lives. The
// service keeps its own log (Log), apart from the engine's: conversion data can carry
// device and campaign identifiers. The developer key is kept for the calls it signs and
// never logged. Main thread only; reset when the engine shuts down.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/entity.h"

namespace engine::attribution {

class ConversionReceiver {
 public:
  virtual ~ConversionReceiver() = default;
  virtual void OnConversionDataReceived(const std::string& conversionData) = 0;
  virtual void OnConversionDataFailed(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void OnAppOpenAttributionFailed(const std::string& error) = 0;
};

// `receiver` must implement ConversionReceiver (otherwise results go nowhere).
void InitSDK(const std::string& devKey, const std::string& appId, Component* receiver);
void StartSDK();
// The service's own log.
void Log(std::string_view operation, std::string_view text);

// Scripting and inspection for tests.
namespace fake {
bool Initialized();
bool Started();
const std::string& AppId();
// The key the service was initialised with (for tests; the game never shows it).
const std::string& DevKey();
struct LogEntry {
  std::string operation, text;
};
const std::vector<LogEntry>& LogEntries();
// The service's answers, delivered to the receiver in the next frame.
void SendConversionData(std::string data);
void FailConversionData(std::string error);
void SendAppOpenAttribution(std::string data);
void FailAppOpenAttribution(std::string error);
}  // namespace fake

}  // namespace engine::attribution
