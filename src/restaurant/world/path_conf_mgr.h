#pragma once
// The loaded path networks (the current restaurant's one is PathDBMGR's, path_db_mgr.h).
//
// PathConfMGR loads "Path_Min", "Path_Mid" and "Path_Max" (in that order) from the
// packaged data folder's "GameData/" on first use and keeps them for the run; a missing,
// empty or broken file is logged and left out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

class Instances;

class PathConfMGR {
 public:
  static PathConfMGR& Instance();

  // Network name (file stem) -> network. Entries are never changed or removed, so
  // pointers into them stay valid for the life of the registry.
  std::map<std::string, std::unique_ptr<const PathsConf>> pathInfoMap;

  // Reads GameData/<pathName>.json and adds it under pathName.
  void LoadSceneInfo(const std::string& pathName);
  // Exports the network of the open editing scene (the "PathMGR" object) as indented
  // JSON to GameData/<pathName>.json of the packaged data folder.
  void SaveSceneInfo();

  const PathsConf* Find(const std::string& name) const;

 private:
  friend class Instances;
  PathConfMGR();
};

namespace VicUtils {
// Spawn pose from the first two nodes: at node 0, looking from node 0 to node 1 (world
// up). Fewer than 2 nodes: logged, false, `pos` and `rot` untouched. Coincident nodes
// give the identity rotation.
bool GetDirFromPath(const NodeList& pathList, engine::Vector3& pos, engine::Quaternion& rot);
inline bool GetDirFromPath(const PathConf& path, engine::Vector3& pos, engine::Quaternion& rot) {
  return GetDirFromPath(path.nodeList, pos, rot);
}
}  // namespace VicUtils

}  // namespace Tovu::Restaurant
