/*
 * Loads the named networks from disk into pathInfoMap, exports the editing scene's network back to
 * a file, and derives a spawn pose from a path. Loading happens in the constructor, so the first
 * call of Instance pays for the file reads. Exporting does not touch the map: a network that is
 * already loaded stays as it was for the rest of the run.
 */
#include "restaurant/world/path_conf_mgr.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "restaurant/core/str_tool.h"
#include "restaurant/world/path_mgr.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Path";

std::string NetworkFile(const std::string& name) {
  return (engine::app::DataPath() / "GameData" / (name + ".json")).string();
}
}  // namespace

PathConfMGR& PathConfMGR::Instance() { return Instances::Get<PathConfMGR>(); }

PathConfMGR::PathConfMGR() {
  // The loads are independent: one that fails is logged inside LoadSceneInfo, and the loop goes on
  // to the next name.
  for (const char* name : {"Path_Min", "Path_Mid", "Path_Max"}) LoadSceneInfo(name);
}

void PathConfMGR::LoadSceneInfo(const std::string& pathName) {
  const std::string path = NetworkFile(pathName);
  engine::log::Info("node path:" + path, kTag);
  const std::string text = StrTool::LoadText(path);
  if (text.empty()) {
    engine::log::Error("sceninfo file not exit: " + path, kTag);
    return;
  }
  std::string error;
  const engine::Json j = engine::json::Parse(engine::json::StripBom(text), &error);
  // Catches valid JSON of another shape too, such as a top-level array. The parser's text is added
  // to the message only when there is one.
  if (!j.is_object()) {
    engine::log::Error("sceninfo file broken: " + path + (error.empty() ? "" : " (" + error + ")"), kTag);
    return;
  }
  // A name loaded twice keeps its first network, so handed-out pointers stay valid.
  if (pathInfoMap.count(pathName)) {
    engine::log::Warning("sceninfo loaded twice: " + pathName, kTag);
    return;
  }
  // The map owns the network through a pointer to const, so agents can keep the addresses of its
  // nodes while further names are added.
  pathInfoMap.emplace(pathName, std::make_unique<const PathsConf>(PathsConf::FromJson(j)));
}

const PathsConf* PathConfMGR::Find(const std::string& name) const {
  const auto it = pathInfoMap.find(name);
  return it == pathInfoMap.end() ? nullptr : it->second.get();
}

void PathConfMGR::SaveSceneInfo() {
  const PathMGR* mgr = PathMGR::Find();
  if (!mgr) {
    engine::log::Error("find failed: PathMGR", kTag);
    return;
  }
  const std::string file = mgr->pathName + ".json";
  // The name comes from scene data: it must stay inside the data folder.
  const auto target = engine::files::SafeJoin(engine::app::DataPath() / "GameData", file);
  // An empty result means the joined name was refused, so nothing is read from the scene or
  // written to disk.
  if (target.empty()) {
    engine::log::Error("Save refused, bad path name: " + mgr->pathName, kTag);
    return;
  }
  PathsConf conf;
  conf.Init();
  if (!engine::files::WriteTextAtomic(target, conf.ToJson().dump(4))) {
    engine::log::Error("Save failed: " + target.string(), kTag);
    return;
  }
  engine::log::Info("Save", kTag);
}

bool VicUtils::GetDirFromPath(const NodeList& pathList, engine::Vector3& pos, engine::Quaternion& rot) {
  if (pathList.size() < 2) {
    engine::log::Error("GetDirFromPath(): path list count<2", kTag);
    return false;
  }
  pos = pathList[0].pos;
  // In doubles: nodes at the far ends of the float range must not overflow to a NaN facing.
  const engine::Vector3& a = pathList[0].pos;
  const engine::Vector3& b = pathList[1].pos;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y,
               dz = static_cast<double>(b.z) - a.z;
  // For nodes at (0, 0, 0) and (3, 0, 4) the length is 5 and the facing direction becomes (0.6, 0,
  // 0.8).
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  rot = engine::Quaternion::Identity();
  // Guards the divisions below. Nodes that nearly coincide still count as success, because the
  // position is usable and only the facing falls back to identity.
  if (length > 1e-6 && std::isfinite(length))
    rot = engine::Quaternion::LookRotation(engine::Vector3(
        static_cast<float>(dx / length), static_cast<float>(dy / length), static_cast<float>(dz / length)));
  return true;
}

}  // namespace Tovu::Restaurant
