#pragma once
// Addresses and identifiers of outside services, supplied with the build, and the
// developer-tools switch. Code reads them from here only, so a build for another
// environment changes this file alone. Secrets are not kept here: they come from a
// built-in resource the release build adds.
#include <string>
#include <string_view>

namespace Tovu::Settings {

// Host of the resource update server; the updater talks to it on port 8000.
inline constexpr std::string_view kUpdateHost = "updates.hollowmere.example";
inline constexpr int kUpdatePort = 8000;
// The Windows editor fetches updates from a server on the developer's own machine.
inline constexpr std::string_view kEditorUpdateHost = "127.0.0.1";
inline constexpr int kEditorUpdatePort = 80;

// Rewarded advertising: the ad unit the game asks for, the test devices (one in the
// service's request configuration, a second in each ad request) and the targeting
// keyword of every request.
inline constexpr std::string_view kRewardedAdUnitId = "hollowmere-rewarded-main";
inline constexpr std::string_view kAdTestDeviceId = "hollowmere-test-device";
inline constexpr std::string_view kAdRequestTestDeviceId = "hollowmere-test-device-2";
inline constexpr std::string_view kAdTargetingKeyword = "restaurant";

// Analytics: the project identifier, which the game sets as the user identifier.
inline constexpr std::string_view kAnalyticsProjectId = "hollowmere-analytics";

// Developer tools (the settings screen's money and quit commands): on in development
// builds, off in release builds; switchable at run time, back to the default when the
// engine shuts down.
#ifdef NDEBUG
inline constexpr bool kDevToolsDefault = false;
#else
inline constexpr bool kDevToolsDefault = true;
#endif
bool DevToolsEnabled();
void SetDevToolsEnabled(bool enabled);

// Install attribution: the application identifier the service knows the game by.
inline constexpr std::string_view kAttributionAppId = "com.tovu.hollowmere";
// Where the attribution developer key comes from: the built-in resource
//   Resources/Settings/Attribution.json  {"$type": "AttributionSettings", "DevKey": "..."}
// which the release build drops into the packaged data folder. The repository ships none
// (and ignores the file), so the key is empty by default.
inline constexpr std::string_view kAttributionSettingsPath = "Settings/Attribution";
// The key, or empty when the build supplied none. Never log it.
std::string AttributionDevKey();

}  // namespace Tovu::Settings
