#pragma once
// The current restaurant's path network. PathDBMGR::GetPathsConf works out the network on
// every call (restaurant -> scene type -> the scene row's `path`, looked up among
// PathConfMGR's); callers fetch it once per operation, never per frame.
#include <set>
#include <string>

#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

class Instances;

class PathDBMGR {
 public:
  static PathDBMGR& Instance();

  // The current restaurant's network. When its scene names a network that did not load,
  // one shared empty network (logged once per name): nothing spawns and every registry
  // is empty.
  const PathsConf& GetPathsConf();

 private:
  friend class Instances;
  PathDBMGR() = default;
  std::set<std::string> reported_;
};

}  // namespace Tovu::Restaurant
