#pragma once
// The two base folders of the bundle system, taken from the engine on first use and
// kept until the engine shuts down.
#include <string>

namespace Tovu {

class Platform {
 public:
  // The packaged data folder (read only).
  static const std::string& STREAMING_ASSETS_PATH();
  // The persistent data folder.
  static const std::string& PERSISTENT_DATA_PATH();
};

}  // namespace Tovu
