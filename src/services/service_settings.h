#pragma once
// Addresses and identifiers of outside services, supplied with the build, and the
// developer-tools switch. Code reads them from here only, so a build for another
// environment changes this file alone.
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

}  // namespace Tovu::Settings
