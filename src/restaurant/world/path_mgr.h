#pragma once
// The root of a path network in an editing scene (see path_tool.h for the hierarchy it
// reads): its queue sizes and the paths and stalls of its children. PathsConf::Init reads
// the network from it.
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "restaurant/world/path_tool.h"

namespace Tovu::Restaurant {

class PathMGR : public engine::Component {
  ENGINE_COMPONENT(PathMGR)
 public:
  std::string pathName;
  int CashierQueueNum = 3;
  int SortingQueueNum = 3;
  int DinningQueueNum = 3;
  engine::Ref<PathTool::BasePath> DrivePath, parkEnterPath, parkExitPath;
  std::vector<engine::Ref<PathTool::Stall>> ParkStalls;
  engine::Ref<PathTool::BasePath> underGroundParking, customerLeaveUGPark, customerBackUGPark, beforeCashier,
      beforeSorting, Sorting, beforeDinning, afterDinning, customerExit;
  std::vector<engine::Ref<PathTool::BasePath>> BusCustomerPaths, seats, cashiers;
  engine::Ref<PathTool::BasePath> busPath;

  // The active scene object "PathMGR" carrying this component, or none.
  static PathMGR* Find();
  // Rebuilds every field (and the lists of the paths and stalls) from the hierarchy.
  void Refresh();
  void Load(const engine::Json& props) override;
};

}  // namespace Tovu::Restaurant
