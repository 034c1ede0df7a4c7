#pragma once
// The application's four-part version "0.1.0.<build number>". The build number comes
// from the built-in resource "BuildNumber" ({"$type": "BuildNumber", "BUILD_NUMBER": 3});
// without it the build number is 0 and a warning says so. Loaded on first use and kept
// until LoadBuildNumber or SetCurBuildNumber replaces it, or the engine shuts down.
#include <cstdint>
#include <memory>
#include <string>

namespace Tovu {

struct BuildNumber {
  int BUILD_NUMBER = 0;
};

class Version {
 public:
  static constexpr uint8_t MAIN_VERISON = 0;
  static constexpr uint8_t SUB_VERSION = 1;
  static constexpr uint8_t DEBUG_VERSION = 0;

  static std::string CurVersionString();
  static void LoadBuildNumber();
  // None before the first load.
  static std::shared_ptr<BuildNumber> CurBuildNumber();
  static void SetCurBuildNumber(std::shared_ptr<BuildNumber> buildNumber);
};

}  // namespace Tovu
