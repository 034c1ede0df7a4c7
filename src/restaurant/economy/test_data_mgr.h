#pragma once
// The developer commands of the settings screen: "gm_add" (one hour of earnings) and
// "gm_clear" (quit). Both are ignored, with a warning, while the developer tools are off
// (Settings::DevToolsEnabled, off in release builds).
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class TestDataMGR {
 public:
  static TestDataMGR& Instance() { return Instances::Get<TestDataMGR>(); }

  // Adds 60 × the current profit per minute, profits boost included, to the money.
  void AddDollar();
  // Quits the application; the quit callbacks (and with them the quit save) run.
  void Clear();

 private:
  friend class Instances;
  TestDataMGR() = default;
};

}  // namespace Tovu::Restaurant
