/*
 * Gathers the path objects of the editing scene and turns them into a PathsConf. Refresh looks up
 * the children by name and stores references to their components; PathsConf::Init calls it first
 * and then copies each path out as plain records. The queue sizes and the path name come from the
 * component's properties through Load instead.
 */
#include "restaurant/world/path_mgr.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Tovu::Restaurant {

namespace {

using PathTool::BasePath;

// A missing child and a child without a BasePath both give an empty reference, which Conf later
// turns into an empty path. A path that is found is refreshed before it is handed back.
engine::Ref<BasePath> PathChild(const engine::Transform& t, std::string_view name) {
  engine::Transform* ch = t.Find(name);
  BasePath* p = ch ? ch->entity().GetComponent<BasePath>() : nullptr;
  if (p) p->Refresh();
  return engine::Ref<BasePath>(p);
}

// Children without a C are skipped, so an index counts matching children only: if the second of
// three has none, the third ends up at index 1.
template <class C>
std::vector<engine::Ref<C>> ListChildren(const engine::Transform& t, std::string_view name) {
  std::vector<engine::Ref<C>> out;
  if (engine::Transform* list = t.Find(name))
    for (engine::Transform* ch : list->children())
      if (C* c = ch->entity().GetComponent<C>()) {
        c->Refresh();
        out.emplace_back(c);
      }
  return out;
}

// A single path has its own field, so an empty reference must still give a value; Confs, which
// builds a list, leaves such entries out.
PathConf Conf(const engine::Ref<BasePath>& p) { return p ? p->ToConf() : PathConf{}; }

std::vector<PathConf> Confs(const std::vector<engine::Ref<BasePath>>& list) {
  std::vector<PathConf> out;
  for (const auto& p : list)
    if (p) out.push_back(p->ToConf());
  return out;
}

}  // namespace

// Null covers two cases: no entity of that name, or one that lacks the PathMGR component.
PathMGR* PathMGR::Find() {
  engine::Entity* e = engine::find::ByName("PathMGR");
  return e ? e->GetComponent<PathMGR>() : nullptr;
}

void PathMGR::Refresh() {
  const engine::Transform& t = transform();
  // These strings are scene child names, which need not equal the JSON keys: the child is
  // "DrivePath", the key "drivePath". Each member is assigned afresh, so nothing from an earlier
  // Refresh remains.
  DrivePath = PathChild(t, "DrivePath");
  parkEnterPath = PathChild(t, "parkEnterPath");
  parkExitPath = PathChild(t, "parkExitPath");
  ParkStalls = ListChildren<PathTool::Stall>(t, "ParkStalls");
  underGroundParking = PathChild(t, "underGroundParking");
  customerLeaveUGPark = PathChild(t, "customerLeaveUGPark");
  customerBackUGPark = PathChild(t, "customerBackUGPark");
  beforeCashier = PathChild(t, "beforeCashier");
  beforeSorting = PathChild(t, "beforeSorting");
  Sorting = PathChild(t, "Sorting");
  beforeDinning = PathChild(t, "beforeDinning");
  afterDinning = PathChild(t, "afterDinning");
  customerExit = PathChild(t, "customerExit");
  BusCustomerPaths = ListChildren<BasePath>(t, "BusCustomerPaths");
  seats = ListChildren<BasePath>(t, "seats");
  cashiers = ListChildren<BasePath>(t, "cashiers");
  busPath = PathChild(t, "busPath");
}

void PathMGR::Load(const engine::Json& props) {
  // The current value is passed as the fallback for each property, so the defaults set in the
  // class hold where the scene gives nothing.
  pathName = engine::json::GetString(props, "pathName", pathName);
  CashierQueueNum = engine::json::GetInt(props, "CashierQueueNum", CashierQueueNum);
  SortingQueueNum = engine::json::GetInt(props, "SortingQueueNum", SortingQueueNum);
  DinningQueueNum = engine::json::GetInt(props, "DinningQueueNum", DinningQueueNum);
}

void PathsConf::Init() {
  PathMGR* mgr = PathMGR::Find();
  if (!mgr) {
    engine::log::Error("find failed: PathMGR", "Path");
    return;
  }
  // Must come before the copying below, which reads the references that Refresh sets.
  mgr->Refresh();
  CashierQueueNum = mgr->CashierQueueNum;
  SortingQueueNum = mgr->SortingQueueNum;
  DinningQueueNum = mgr->DinningQueueNum;
  drivePath = Conf(mgr->DrivePath);
  parkEnterPath = Conf(mgr->parkEnterPath);
  parkExitPath = Conf(mgr->parkExitPath);
  // The stalls are appended one by one, so the old ones have to go first: a second Init on a
  // record with four stalls would otherwise leave eight. The other lists are replaced by
  // assignment.
  parkStalls.clear();
  for (const auto& s : mgr->ParkStalls)
    if (s) parkStalls.push_back(s->ToConf());
  underGroundParking = Conf(mgr->underGroundParking);
  customerLeaveUGPark = Conf(mgr->customerLeaveUGPark);
  customerBackUGPark = Conf(mgr->customerBackUGPark);
  beforeCashier = Conf(mgr->beforeCashier);
  beforeSorting = Conf(mgr->beforeSorting);
  Sorting = Conf(mgr->Sorting);
  beforeDinning = Conf(mgr->beforeDinning);
  afterDinning = Conf(mgr->afterDinning);
  customerExit = Conf(mgr->customerExit);
  seats = Confs(mgr->seats);
  cashiers = Confs(mgr->cashiers);
  BusCustomerPaths = Confs(mgr->BusCustomerPaths);
  busPath = Conf(mgr->busPath);
}

}  // namespace Tovu::Restaurant
