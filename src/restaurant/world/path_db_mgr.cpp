/*
 * Resolves the current restaurant's scene type to a loaded network, and answers with an empty one
 * when that fails, so callers get a reference they need not test.
 */
#include "restaurant/world/path_db_mgr.h"

#include "platform/engine/log.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/path_conf_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Path";
}  // namespace

PathDBMGR& PathDBMGR::Instance() { return Instances::Get<PathDBMGR>(); }

const PathsConf& PathDBMGR::GetPathsConf() {
  // Static, so the returned reference stays valid after the call.
  static const PathsConf kEmpty;
  const std::string& sceneType = RestarantDataMGR::Instance().GetCurrentData().conf->scene_type;
  const SceneConf* scene = SceneConfs::Instance().Find(sceneType);
  // A missing scene row takes the same route as an unloaded network: lookup, report, empty result.
  const std::string name = scene ? scene->path : std::string();
  if (const PathsConf* c = PathConfMGR::Instance().Find(name)) return *c;
  if (reported_.insert(name).second)
    engine::log::Error("GetPathsConf: no path network \"" + name + "\" for scene " + sceneType, kTag);
  return kEmpty;
}

}  // namespace Tovu::Restaurant
