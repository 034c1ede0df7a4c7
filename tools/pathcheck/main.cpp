// pathcheck FILE: checks a path network against the rules the agents rely on and prints
// "OK", or names the first broken rule and exits 1.
//
// Rules, in the order they are checked:
//   parse              the file is one JSON object
//   node-types         every path carries the node types its journey needs
//   first-path-length  paths agents are spawned on have at least 2 nodes
//   wait-last          a wait node is the last node of its path (agents stop only there)
//   no-reverse         no reversed segment where the agent looks ahead
//   counts             enough counters, seats, bus paths and underground paths for every
//                      restaurant whose scene uses this network (needs the design tables
//                      beside the file; without them the counts are not checked)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/world/path_conf.h"

namespace fs = std::filesystem;
using namespace Tovu::Restaurant;

namespace {

// The checks return a Result holding the first broken rule, or nothing when all is well, which is
// why they chain as "if (auto r = ...) return r". The rule text is printed after FAIL and uses the
// names of the list at the top.
struct Violation {
  std::string rule;
  std::string detail;
};
using Result = std::optional<Violation>;

std::string Where(const std::string& path, size_t node) { return path + " node " + std::to_string(node); }

bool Has(const NodeList& l, NodeType t) {
  for (const auto& n : l)
    if (n.nodeType == t) return true;
  return false;
}
// Gives the first match only, or -1 when the type is absent. CheckWaitLast and CheckNoReverse both
// count on -1 for "not there".
int IndexOf(const NodeList& l, NodeType t) {
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].nodeType == t) return static_cast<int>(i);
  return -1;
}

// With finalEnd set, only the last node is looked at, so an END in the middle does not help. An
// empty list fails then even if no types are asked for, as with parkExitPath.
Result Needs(const std::string& name, const NodeList& l, std::initializer_list<NodeType> types, bool finalEnd) {
  for (NodeType t : types)
    if (!Has(l, t)) return Violation{"node-types", name + " has no " + NodeTypeName(t) + " node"};
  if (finalEnd && (l.empty() || l.back().nodeType != NodeType::END))
    return Violation{"node-types", name + " does not end with an END node"};
  return std::nullopt;
}

// Runs before the other checks, and they lean on it: the stop and wait nodes they look up are
// known to exist once this has passed.
Result CheckNodeTypes(const PathsConf& c) {
  using T = NodeType;
  if (auto r = Needs("drivePath", c.drivePath.nodeList, {T::ORDER, T::PAY, T::SORTING}, true)) return r;
  if (auto r = Needs("parkEnterPath", c.parkEnterPath.nodeList, {T::WAIT_PARK}, false)) return r;
  for (size_t i = 0; i < c.parkStalls.size(); ++i) {
    const std::string s = "parkStalls[" + std::to_string(i) + "]";
    if (auto r = Needs(s + ".stallPath", c.parkStalls[i].stallPath, {T::PARKED}, false)) return r;
    if (auto r = Needs(s + ".customerBackPath", c.parkStalls[i].customerBackPath, {T::BACK_PACK}, false)) return r;
  }
  if (auto r = Needs("parkExitPath", c.parkExitPath.nodeList, {}, true)) return r;
  if (auto r = Needs("beforeCashier", c.beforeCashier.nodeList, {T::WAIT_CASHIER}, false)) return r;
  for (size_t i = 0; i < c.cashiers.size(); ++i)
    if (auto r = Needs("cashiers[" + std::to_string(i) + "]", c.cashiers[i].nodeList, {T::CASHIERED}, false)) return r;
  if (auto r = Needs("beforeSorting", c.beforeSorting.nodeList, {T::WAIT_SORTING}, false)) return r;
  if (auto r = Needs("Sorting", c.Sorting.nodeList, {T::SORTING, T::SEAT_QUEUE}, false)) return r;
  // Needs has just proved that both nodes exist, so neither index is -1 here. SORTING at 1 and
  // SEAT_QUEUE at 3 passes; the other way round fails.
  if (IndexOf(c.Sorting.nodeList, T::SEAT_QUEUE) < IndexOf(c.Sorting.nodeList, T::SORTING))
    return Violation{"node-types", "Sorting has its SEAT_QUEUE node before its SORTING node"};
  if (auto r = Needs("beforeDinning", c.beforeDinning.nodeList, {T::WAIT_SEAT}, false)) return r;
  for (size_t i = 0; i < c.seats.size(); ++i)
    if (auto r = Needs("seats[" + std::to_string(i) + "]", c.seats[i].nodeList, {T::SEATED}, false)) return r;
  if (auto r = Needs("customerExit", c.customerExit.nodeList, {}, true)) return r;
  if (auto r = Needs("busPath", c.busPath.nodeList, {T::BUS_STAND}, true)) return r;
  // The underground car park is optional; when any of it is there, all of it must be.
  const bool ug = !c.underGroundParking.nodeList.empty() || !c.customerLeaveUGPark.nodeList.empty() ||
                  !c.customerBackUGPark.nodeList.empty();
  // If only customerLeaveUGPark is filled, the empty underGroundParking fails below. The length of
  // customerLeaveUGPark itself is tested in CheckFirstPaths, so an empty one is caught there.
  if (ug) {
    if (auto r = Needs("underGroundParking", c.underGroundParking.nodeList, {T::UNDERGROUND_PARK}, true)) return r;
    if (auto r = Needs("customerBackUGPark", c.customerBackUGPark.nodeList, {T::BACK_UG_PARK}, false)) return r;
  }
  return std::nullopt;
}

// Covers the spawn paths by size alone: 0 or 1 nodes fail, 2 pass. Paths an agent joins later,
// such as beforeSorting, are not listed.
Result CheckFirstPaths(const PathsConf& c) {
  auto two = [](const std::string& name, const NodeList& l) -> Result {
    if (l.size() < 2)
      return Violation{"first-path-length",
                       name + " has " + std::to_string(l.size()) + " node(s); agents spawn on it and need 2"};
    return std::nullopt;
  };
  if (auto r = two("drivePath", c.drivePath.nodeList)) return r;
  if (auto r = two("parkEnterPath", c.parkEnterPath.nodeList)) return r;
  if (auto r = two("busPath", c.busPath.nodeList)) return r;
  for (size_t i = 0; i < c.parkStalls.size(); ++i)
    if (auto r = two("parkStalls[" + std::to_string(i) + "].customerLeavePath", c.parkStalls[i].customerLeavePath))
      return r;
  // Looking at this one list is enough to know whether there is an underground car park, because
  // CheckNodeTypes has already refused a network that fills another part and leaves this one
  // empty.
  if (!c.underGroundParking.nodeList.empty())
    if (auto r = two("customerLeaveUGPark", c.customerLeaveUGPark.nodeList)) return r;
  for (size_t i = 0; i < c.BusCustomerPaths.size(); ++i)
    if (auto r = two("BusCustomerPaths[" + std::to_string(i) + "]", c.BusCustomerPaths[i].nodeList)) return r;
  return std::nullopt;
}

// IndexOf gives the first wait node, so a path with two of them fails even when the second is
// last. In a list of 5 nodes the first must be at index 4; at index 3 the message reads "node 3 of
// 5", counted from 0.
Result CheckWaitLast(const PathsConf& c) {
  struct W {
    const char* path;
    const NodeList* list;
    NodeType type;
  };
  const W waits[] = {{"parkEnterPath", &c.parkEnterPath.nodeList, NodeType::WAIT_PARK},
                     {"beforeCashier", &c.beforeCashier.nodeList, NodeType::WAIT_CASHIER},
                     {"beforeSorting", &c.beforeSorting.nodeList, NodeType::WAIT_SORTING},
                     {"Sorting", &c.Sorting.nodeList, NodeType::SEAT_QUEUE},
                     {"beforeDinning", &c.beforeDinning.nodeList, NodeType::WAIT_SEAT}};
  for (const W& w : waits) {
    const int at = IndexOf(*w.list, w.type);
    if (at >= 0 && at != static_cast<int>(w.list->size()) - 1)
      return Violation{"wait-last", std::string(w.path) + ": " + NodeTypeName(w.type) + " is node " +
                                        std::to_string(at) + " of " + std::to_string(w.list->size()) +
                                        "; a wait node must be the last node of its path"};
  }
  return std::nullopt;
}

Result CheckNoReverse(const PathsConf& c) {
  // Segments walked with the look-ahead on: up to (not including) the stop node.
  auto upTo = [](const std::string& name, const NodeList& l, std::optional<NodeType> stop) -> Result {
    // With a stop at index 2, nodes 0 and 1 are tested. Without a stop everything but the last
    // node is. The size is cast before the subtraction, so an empty list gives -1 and the loop
    // does not run.
    const int end = stop ? IndexOf(l, *stop) : static_cast<int>(l.size()) - 1;
    for (int i = 0; i < end; ++i)
      if (l[i].reverse) return Violation{"no-reverse", Where(name, i) + " is reversed where the agent looks ahead"};
    return std::nullopt;
  };
  // Each path is tested only as far as its own stop: a reversed node at or after CASHIERED on a
  // counter path, or at or after SORTING on Sorting and drivePath, is accepted.
  for (size_t i = 0; i < c.cashiers.size(); ++i)
    if (auto r = upTo("cashiers[" + std::to_string(i) + "]", c.cashiers[i].nodeList, NodeType::CASHIERED)) return r;
  if (auto r = upTo("Sorting", c.Sorting.nodeList, NodeType::SORTING)) return r;
  if (auto r = upTo("beforeDinning", c.beforeDinning.nodeList, std::nullopt)) return r;
  if (auto r = upTo("drivePath", c.drivePath.nodeList, NodeType::SORTING)) return r;
  if (auto r = upTo("parkEnterPath", c.parkEnterPath.nodeList, std::nullopt)) return r;
  return std::nullopt;
}

// Counts against the restaurants whose scene uses the network `stem`.
Result CheckCounts(const PathsConf& c, const std::string& stem, std::string& note) {
  // Holds for every network, used or not. The branch of main without tables repeats this test, so
  // the two must be kept alike.
  if (c.BusCustomerPaths.empty()) return Violation{"counts", "BusCustomerPaths is empty; bus passengers need one"};
  int users = 0;
  const DeptConf* dining = DeptsConfs::Instance().FindByType(DeptType::DT_DINING);
  const DeptConf* parking = DeptsConfs::Instance().FindByType(DeptType::DT_PARKING);
  // The cast drops the fraction: initial 2 and growth 1.5 at level 4 make 2 + 4.5 = 6.5, so 6. A
  // department that is not found counts as 0, which any network satisfies.
  auto count = [](const DeptConf* d, int level) {
    return d ? static_cast<int>(d->initial + d->growth * static_cast<float>(level - 1)) : 0;
  };
  for (const auto& r : RestarantConfs::Instance().confs) {
    const SceneConf* scene = SceneConfs::Instance().Find(r.scene_type);
    // The stem ties a file to its scenes: Path_Mid.json is measured against the restaurants whose
    // scene has the path Path_Mid. Restaurants with an unknown scene are passed over.
    if (!scene || scene->path != stem) continue;
    ++users;
    if (static_cast<int>(c.cashiers.size()) < r.cashier)
      return Violation{"counts", "restaurant " + r.ID + " has " + std::to_string(r.cashier) +
                                     " cashiers but the network " + std::to_string(c.cashiers.size()) +
                                     " counter paths"};
    // Uses the level cap, not the starting level, so the network must have room for the restaurant
    // when fully upgraded.
    const int seats = count(dining, r.seat_maxlv);
    if (static_cast<int>(c.seats.size()) < seats)
      return Violation{"counts", "restaurant " + r.ID + " reaches " + std::to_string(seats) +
                                     " seats but the network has " + std::to_string(c.seats.size()) + " seat paths"};
    const int lots = count(parking, r.parking_maxlv);
    // An underground car park makes up for any shortage of stalls, however large; its own capacity
    // is not compared.
    if (lots > static_cast<int>(c.parkStalls.size()) && c.underGroundParking.nodeList.empty())
      return Violation{"counts", "restaurant " + r.ID + " reaches " + std::to_string(lots) +
                                     " parking lots, more than the " + std::to_string(c.parkStalls.size()) +
                                     " stalls, and the network has no underground car park"};
  }
  // Not a failure: main prints this note after OK, so an unused network still exits 0.
  if (users == 0) note = " (no restaurant uses " + stem + ")";
  return std::nullopt;
}

// Returns 1 so that main can print and leave in one statement. Wrong usage exits with 2 instead.
int Fail(const Violation& v) {
  std::printf("FAIL %s: %s\n", v.rule.c_str(), v.detail.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pathcheck FILE\n");
    return 2;
  }
  const fs::path file = argv[1];
  std::string text;
  if (!engine::files::ReadText(file, text, 256ull << 20)) return Fail({"parse", "can not read " + file.string()});
  std::string error;
  const engine::Json j = engine::json::Parse(engine::json::StripBom(text), &error);
  if (!j.is_object())
    return Fail({"parse", file.string() + " is not one JSON object" + (error.empty() ? "" : ": " + error)});
  const PathsConf conf = PathsConf::FromJson(j);

  // The order is part of the contract: the first broken rule is the one named, and the later
  // checks build on CheckNodeTypes.
  for (auto check : {CheckNodeTypes, CheckFirstPaths, CheckWaitLast, CheckNoReverse})
    if (auto v = check(conf)) return Fail(*v);

  // The tables sit beside the network, in the packaged "GameData/" folder.
  const fs::path gameData = fs::absolute(file).parent_path();
  std::string note;
  // This one file stands for the whole set of tables. If it is there the engine is started to load
  // them; if not, the counts are skipped and the note says so.
  if (engine::files::Exists(gameData / "RestaurantData.csv")) {
    engine::log::SetStderrEnabled(false);
    engine::EngineOptions o;
    // The loaders look for a GameData folder under dataPath, so the parent is handed over and not
    // the folder itself.
    o.dataPath = gameData.parent_path();
    // The process id keeps runs that overlap from sharing a persistent folder.
    o.persistentPath = fs::temp_directory_path() / ("pathcheck-" + std::to_string(::getpid()));
    engine::Engine::Start(o);
    // Must run between Start and Shutdown, as it reads the loaded tables. The result holds its own
    // strings, so it can still be printed after the engine is down and the scratch folder removed.
    const Result v = CheckCounts(conf, file.stem().string(), note);
    engine::Engine::Shutdown();
    engine::files::RemoveAll(o.persistentPath);
    if (v) return Fail(*v);
  } else {
    if (conf.BusCustomerPaths.empty()) return Fail({"counts", "BusCustomerPaths is empty; bus passengers need one"});
    note = " (counts against the tables not checked: no tables in " + gameData.string() + ")";
  }
  std::printf("OK%s\n", note.c_str());
  return 0;
}
