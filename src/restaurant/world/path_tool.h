#pragma once
// The editing side of the path networks: marker components placed in an editing scene
// and exported with PathConfMGR::SaveSceneInfo. The scene hierarchy is the source; the root,
// PathMGR, is in path_mgr.h:
//
//   PathMGR                      {"type": "PathMGR", "pathName": "Path_Min", "CashierQueueNum": 3, ...}
//     DrivePath, parkEnterPath, parkExitPath, underGroundParking, customerLeaveUGPark,
//     customerBackUGPark, beforeCashier, beforeSorting, Sorting, beforeDinning,
//     afterDinning, customerExit, busPath       children carrying a BasePath
//     ParkStalls                 children carrying a Stall, in stall order
//     BusCustomerPaths, seats, cashiers         children carrying a BasePath, in order
//   BasePath                     its Node children, in sibling order, are the path
//   Stall                        children "nodeList", "customerLeave", "customerBack",
//                                each with Node children
//   Node                         {"type": "Node", "nodeType": 7, "reverse": false}; the
//                                object's name and world position are the node's
// Refresh() rebuilds the lists from the hierarchy; the export refreshes first.
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

namespace PathTool {

class Node : public engine::Component {
  ENGINE_COMPONENT(Node)
 public:
  NodeType nodeType = NodeType::NONE;
  bool reverse = false;

  NodeConf ToConf() const;
  void Load(const engine::Json& props) override;
};

class BasePath : public engine::Component {
  ENGINE_COMPONENT(BasePath)
 public:
  std::vector<engine::Ref<Node>> nodeList;

  void Refresh();
  PathConf ToConf() const;
  void OnCreate() override { Refresh(); }
};

class Stall : public engine::Component {
  ENGINE_COMPONENT(Stall)
 public:
  std::vector<engine::Ref<Node>> nodeList;
  std::vector<engine::Ref<Node>> customerLeave;
  std::vector<engine::Ref<Node>> customerBack;

  void Refresh();
  StallConf ToConf() const;
  void OnCreate() override { Refresh(); }
};

// Node components of the direct children of `parent`, in sibling order.
std::vector<engine::Ref<Node>> ChildNodes(const engine::Transform* parent);
NodeList ToNodeList(const std::vector<engine::Ref<Node>>& nodes);

}  // namespace PathTool

// Makes the editing components available to scene data.
void RegisterPathToolComponents();

}  // namespace Tovu::Restaurant
