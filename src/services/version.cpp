#include "services/version.h"

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/resources.h"

namespace Tovu {

namespace {
engine::PerRun<std::shared_ptr<BuildNumber>> g_current;
}  // namespace

std::shared_ptr<BuildNumber> Version::CurBuildNumber() { return *g_current; }

void Version::SetCurBuildNumber(std::shared_ptr<BuildNumber> buildNumber) { *g_current = std::move(buildNumber); }

void Version::LoadBuildNumber() {
  auto b = std::make_shared<BuildNumber>();
  if (auto data = engine::resources::LoadTyped("BuildNumber", "BuildNumber"))
    b->BUILD_NUMBER = engine::json::GetInt(*data, "BUILD_NUMBER", 0);
  else
    engine::log::Warning("no BuildNumber resource; the build number is 0", "Version");
  SetCurBuildNumber(std::move(b));
}

std::string Version::CurVersionString() {
  if (!*g_current) LoadBuildNumber();
  return std::to_string(MAIN_VERISON) + "." + std::to_string(SUB_VERSION) + "." + std::to_string(DEBUG_VERSION) + "." +
         std::to_string((*g_current)->BUILD_NUMBER);
}

}  // namespace Tovu
