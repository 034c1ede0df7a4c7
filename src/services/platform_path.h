#pragma once
// Platform-dependent addresses: the URL prefix of the packaged read-only data folder and
// the base URL of the resource update server (always ending in "/").
//
//   Android          "jar:file://<data folder>!/assets/"   http://<update host>:8000/android/
//   macOS            "file://<data folder>/"               http://<update host>:8000/ios/
//   Windows player   "file://<data folder>/"               http://<update host>:8000/windows/
//   Windows editor   "file://<data folder>/"               http://127.0.0.1:80/windows/
//   others (Linux)   "file://<data folder>/"               http://<update host>:8000/
// The update host is a build setting (services/service_settings.h). Both are computed
// on every read from engine::app::RunningPlatform().
#include <filesystem>
#include <string>

namespace Tovu {

class PlatformPath {
 public:
  static std::string StreamingAssetPath();
  static std::string UpdateURL();
  // The prefix computed by the last StreamingAssetPath.
  static const std::string& RuntimeAssetsPath();
  // Where the game keeps its persistent folder unless told otherwise:
  // $XDG_DATA_HOME/hollowmere, else ~/.local/share/hollowmere.
  static std::filesystem::path DefaultPersistentDataPath();
};

}  // namespace Tovu
