#pragma once
// The path network of one restaurant layout: polylines of typed nodes that every moving
// agent follows, and three queue sizes. Networks are loaded once and never changed, so
// agents keep pointers to the node records themselves.
//
// JSON form (keys as the fields below, case-sensitive):
//   {"CashierQueueNum": 3, ..., "drivePath": {"nodeList": [NODE, ...]},
//    "parkStalls": [{"stallPath": [NODE...], "customerLeavePath": [...], "customerBackPath": [...]}],
//    "seats": [{"nodeList": [...]}], ...}
//   NODE = {"name": "n0", "pos": {"x": 0, "y": 0, "z": 0}, "nodeType": 7, "reverse": false}
// Reading is tolerant: a missing member or one of the wrong type keeps the new-record
// value, a nodeType outside 0..16 reads as NONE, and a coordinate that is not a finite
// 32-bit number reads as 0.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/math.h"

namespace Tovu::Restaurant {

// What an agent does on reaching a node.
enum class NodeType : int {
  NONE = 0,
  END = 1,
  WAIT_PARK = 2,
  PARKED = 3,
  WAIT_SEAT = 4,
  SEATED = 5,
  BACK_PACK = 6,
  WAIT_CASHIER = 7,
  CASHIERED = 8,
  WAIT_SORTING = 9,
  SORTING = 10,
  BUS_STAND = 11,
  UNDERGROUND_PARK = 12,
  BACK_UG_PARK = 13,
  ORDER = 14,
  PAY = 15,
  SEAT_QUEUE = 16,
};
inline constexpr int kNodeTypeCount = 17;
// "WAIT_CASHIER"; the number as text outside the enumeration.
std::string NodeTypeName(NodeType type);

struct NodeConf {
  std::string name;  // the marker's name in the editing scene; agents ignore it
  engine::Vector3 pos;
  NodeType nodeType = NodeType::NONE;
  bool reverse = false;  // the segment starting here is travelled facing backwards
};

using NodeList = std::vector<NodeConf>;

struct PathConf {
  NodeList nodeList;
};

struct StallConf {
  NodeList stallPath;          // waiting point -> stall (PARKED) -> start of parkExitPath
  NodeList customerLeavePath;  // parked car -> cashier approach
  NodeList customerBackPath;   // dining area -> car (BACK_PACK)
};

struct PathsConf {
  int CashierQueueNum = 3;
  int SortingQueueNum = 3;
  int DinningQueueNum = 3;
  PathConf drivePath;
  PathConf parkEnterPath;
  PathConf parkExitPath;
  std::vector<StallConf> parkStalls;
  PathConf underGroundParking;
  PathConf customerLeaveUGPark;
  PathConf customerBackUGPark;
  PathConf beforeCashier;
  PathConf beforeSorting;
  PathConf Sorting;
  PathConf beforeDinning;
  PathConf afterDinning;
  PathConf customerExit;
  std::vector<PathConf> seats;
  std::vector<PathConf> cashiers;
  std::vector<PathConf> BusCustomerPaths;
  PathConf busPath;

  // Fills the record from the editing scene's "PathMGR" (see path_mgr.h); without one,
  // logs "find failed: PathMGR" and leaves the record as it is.
  void Init();

  // Reads a network from its JSON object (see the top of this file).
  static PathsConf FromJson(const engine::Json& j);
  // The JSON object, members in field order.
  nlohmann::ordered_json ToJson() const;
};

// The single paths of a network by key, in field order ("drivePath", ...).
struct NamedPath {
  std::string_view key;
  PathConf PathsConf::*member;
};
const std::array<NamedPath, 13>& SinglePaths();

}  // namespace Tovu::Restaurant
