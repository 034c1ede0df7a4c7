/*
 * Converts a path network between JSON and PathsConf. FromJson descends from the network to its
 * paths, node lists and nodes through the Read helpers, which answer a missing or misshapen value
 * with a default record, so one bad member does not reject the rest. ToJson goes the other way
 * with ordered JSON, whose keys come out in the order they are assigned. A key therefore has to be
 * spelled alike on both sides, or an exported network loses that member when it is read back.
 */
#include "restaurant/world/path_conf.h"

#include <cmath>
#include <limits>

namespace Tovu::Restaurant {

namespace {

// Indexed by the numeric NodeType value, so the order must follow the enumeration: index 7 gives
// "WAIT_CASHIER". A name left out in the middle would shift the ones after it and still compile.
constexpr std::array<std::string_view, kNodeTypeCount> kNodeTypeNames{
    "NONE",         "END",       "WAIT_PARK",    "PARKED",  "WAIT_SEAT", "SEATED",           "BACK_PACK",
    "WAIT_CASHIER", "CASHIERED", "WAIT_SORTING", "SORTING", "BUS_STAND", "UNDERGROUND_PARK", "BACK_UG_PARK",
    "ORDER",        "PAY",       "SEAT_QUEUE"};

float Coordinate(const engine::Json& pos, const char* key) {
  const engine::Json* v = engine::json::Find(pos, key);
  if (!v || !v->is_number()) return 0.0f;
  // Taken as a double so the range can be tested before narrowing: 1e39 is a finite double but
  // lies above the float maximum of about 3.4e38, so it reads as 0.
  const double d = v->get<double>();
  // Beyond the float range the agents could not walk it without overflowing.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(d);
}

// A value that is not an object still yields a default node, so the list keeps its length and
// later nodes keep their indexes.
NodeConf ReadNode(const engine::Json& j) {
  NodeConf n;
  if (!j.is_object()) return n;
  n.name = engine::json::GetString(j, "name");
  if (const engine::Json* pos = engine::json::Find(j, "pos"); pos && pos->is_object())
    n.pos = {Coordinate(*pos, "x"), Coordinate(*pos, "y"), Coordinate(*pos, "z")};
  // Only JSON integers count: 7 is accepted, while 7.0 or "7" leaves the type at NONE.
  if (const engine::Json* t = engine::json::Find(j, "nodeType"); t && t->is_number_integer()) {
    // The range test is done in 64 bits, before the cast. Narrowed to 32 bits first, 4294967303
    // would turn into 7 and pass as a valid type.
    const auto v = t->get<int64_t>();
    if (v >= 0 && v < kNodeTypeCount) n.nodeType = static_cast<NodeType>(v);
  }
  n.reverse = engine::json::GetBool(j, "reverse", false);
  return n;
}

// A null pointer stands for an absent key, so callers pass the result of Find straight in and get
// an empty list.
NodeList ReadNodes(const engine::Json* arr) {
  NodeList out;
  if (!arr || !arr->is_array()) return out;
  out.reserve(arr->size());
  for (const auto& n : *arr) out.push_back(ReadNode(n));
  return out;
}

PathConf ReadPath(const engine::Json* j) {
  PathConf p;
  if (j && j->is_object()) p.nodeList = ReadNodes(engine::json::Find(*j, "nodeList"));
  return p;
}

// Entries map one to one: if the second of three is broken, it becomes an empty path and the third
// stays at index 2.
std::vector<PathConf> ReadPaths(const engine::Json* arr) {
  std::vector<PathConf> out;
  if (!arr || !arr->is_array()) return out;
  for (const auto& p : *arr) out.push_back(ReadPath(&p));
  return out;
}

// Falls back to def for an absent key, a fraction, or a number outside int: 3000000000 gives def
// instead of wrapping to a negative size.
int ReadInt(const engine::Json& j, const char* key, int def) {
  const engine::Json* v = engine::json::Find(j, key);
  if (!v || !v->is_number_integer()) return def;
  const auto n = v->get<int64_t>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(n);
}

using Ordered = nlohmann::ordered_json;

Ordered NodeJson(const NodeConf& n) {
  Ordered o;
  o["name"] = n.name;
  Ordered pos;
  pos["x"] = n.pos.x;
  pos["y"] = n.pos.y;
  pos["z"] = n.pos.z;
  o["pos"] = std::move(pos);
  // Written as the number, the form ReadNode accepts; a name from NodeTypeName would read back as
  // NONE.
  o["nodeType"] = static_cast<int>(n.nodeType);
  o["reverse"] = n.reverse;
  return o;
}

Ordered NodesJson(const NodeList& list) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Ordered a = Ordered::array();
  for (const auto& n : list) a.push_back(NodeJson(n));
  return a;
}

Ordered PathJson(const PathConf& p) {
  Ordered o;
  o["nodeList"] = NodesJson(p.nodeList);
  return o;
}

Ordered PathsJson(const std::vector<PathConf>& list) {
  Ordered a = Ordered::array();
  for (const auto& p : list) a.push_back(PathJson(p));
  return a;
}

}  // namespace

// The range check guards the table index, since an enum with a fixed int base can hold values that
// have no enumerator: 20 gives "20".
std::string NodeTypeName(NodeType type) {
  const int v = static_cast<int>(type);
  if (v >= 0 && v < kNodeTypeCount) return std::string(kNodeTypeNames[v]);
  return std::to_string(v);
}

// Ties each JSON key to a member pointer, so FromJson can read the single paths in one loop.
// ToJson names the same paths one by one because lists stand between them; a new single path has
// to be added in both places, and the array size raised.
const std::array<NamedPath, 13>& SinglePaths() {
  static const std::array<NamedPath, 13> k{{
      {"drivePath", &PathsConf::drivePath},
      {"parkEnterPath", &PathsConf::parkEnterPath},
      {"parkExitPath", &PathsConf::parkExitPath},
      {"underGroundParking", &PathsConf::underGroundParking},
      {"customerLeaveUGPark", &PathsConf::customerLeaveUGPark},
      {"customerBackUGPark", &PathsConf::customerBackUGPark},
      {"beforeCashier", &PathsConf::beforeCashier},
      {"beforeSorting", &PathsConf::beforeSorting},
      {"Sorting", &PathsConf::Sorting},
      {"beforeDinning", &PathsConf::beforeDinning},
      {"afterDinning", &PathsConf::afterDinning},
      {"customerExit", &PathsConf::customerExit},
      {"busPath", &PathsConf::busPath},
  }};
  return k;
}

PathsConf PathsConf::FromJson(const engine::Json& j) {
  PathsConf c;
  if (!j.is_object()) return c;
  // The record's own initial value is passed as the fallback, so an absent queue size stays at 3.
  c.CashierQueueNum = ReadInt(j, "CashierQueueNum", c.CashierQueueNum);
  c.SortingQueueNum = ReadInt(j, "SortingQueueNum", c.SortingQueueNum);
  c.DinningQueueNum = ReadInt(j, "DinningQueueNum", c.DinningQueueNum);
  // The member pointer selects the field to fill: the "busPath" entry assigns c.busPath. An absent
  // key assigns an empty path.
  for (const auto& p : SinglePaths()) c.*(p.member) = ReadPath(engine::json::Find(j, p.key));
  if (const engine::Json* stalls = engine::json::Find(j, "parkStalls"); stalls && stalls->is_array()) {
    for (const auto& s : *stalls) {
      // Pushed even when the entry is not an object, so a broken stall is an empty record and the
      // stalls after it keep their positions in the file.
      StallConf sc;
      if (s.is_object()) {
        sc.stallPath = ReadNodes(engine::json::Find(s, "stallPath"));
        sc.customerLeavePath = ReadNodes(engine::json::Find(s, "customerLeavePath"));
        sc.customerBackPath = ReadNodes(engine::json::Find(s, "customerBackPath"));
      }
      c.parkStalls.push_back(std::move(sc));
    }
  }
  c.seats = ReadPaths(engine::json::Find(j, "seats"));
  c.cashiers = ReadPaths(engine::json::Find(j, "cashiers"));
  c.BusCustomerPaths = ReadPaths(engine::json::Find(j, "BusCustomerPaths"));
  return c;
}

nlohmann::ordered_json PathsConf::ToJson() const {
  Ordered o;
  o["CashierQueueNum"] = CashierQueueNum;
  o["SortingQueueNum"] = SortingQueueNum;
  o["DinningQueueNum"] = DinningQueueNum;
  o["drivePath"] = PathJson(drivePath);
  o["parkEnterPath"] = PathJson(parkEnterPath);
  o["parkExitPath"] = PathJson(parkExitPath);
  Ordered stalls = Ordered::array();
  for (const auto& s : parkStalls) {
    Ordered so;
    so["stallPath"] = NodesJson(s.stallPath);
    so["customerLeavePath"] = NodesJson(s.customerLeavePath);
    so["customerBackPath"] = NodesJson(s.customerBackPath);
    stalls.push_back(std::move(so));
  }
  o["parkStalls"] = std::move(stalls);
  o["underGroundParking"] = PathJson(underGroundParking);
  o["customerLeaveUGPark"] = PathJson(customerLeaveUGPark);
  o["customerBackUGPark"] = PathJson(customerBackUGPark);
  o["beforeCashier"] = PathJson(beforeCashier);
  o["beforeSorting"] = PathJson(beforeSorting);
  o["Sorting"] = PathJson(Sorting);
  o["beforeDinning"] = PathJson(beforeDinning);
  o["afterDinning"] = PathJson(afterDinning);
  o["customerExit"] = PathJson(customerExit);
  o["seats"] = PathsJson(seats);
  o["cashiers"] = PathsJson(cashiers);
  o["BusCustomerPaths"] = PathsJson(BusCustomerPaths);
  o["busPath"] = PathJson(busPath);
  return o;
}

}  // namespace Tovu::Restaurant
