#include "restaurant/economy/test_data_mgr.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "services/service_settings.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "TestDataMGR";

bool Allowed(const char* command) {
  if (Settings::DevToolsEnabled()) return true;
  engine::log::Warning(std::string("developer tools are off: ") + command + " ignored", kTag);
  return false;
}
}  // namespace

void TestDataMGR::AddDollar() {
  if (!Allowed("gm_add")) return;
  DataMGR::Instance().AddDollar(60.0 * MachineDataMGR::Instance().GetProfits(true));
}

void TestDataMGR::Clear() {
  if (!Allowed("gm_clear")) return;
  engine::app::Quit();
}

}  // namespace Tovu::Restaurant
