#include "restaurant/world/park_mgr.h"

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Park";

int DeptNum(DeptType type) { return WorldAsksEconomy().deptNum(type); }

// A random entry among the free ones in use (index below `inUse`), as its index.
template <class Data>
bool PickFree(const std::vector<Data>& datas, int inUse, int& index) {
  int candidates = 0;
  for (const auto& d : datas) candidates += d.index < inUse && d.empty;
  if (candidates == 0) return false;
  int r = engine::random::Range(0, candidates);
  for (const auto& d : datas)
    if (d.index < inUse && d.empty && r-- == 0) {
      index = d.index;
      return true;
    }
  return false;
}

template <class Data>
int CountTaken(const std::vector<Data>& datas, int inUse) {
  int n = 0;
  for (const auto& d : datas) n += d.index < inUse && !d.empty;
  return n;
}

template <class Data>
Data* At(std::vector<Data>& datas, int index, const char* what) {
  if (index >= 0 && index < static_cast<int>(datas.size())) return &datas[index];
  engine::log::Error(std::string(what) + " index error: " + std::to_string(index), kTag);
  return nullptr;
}
}  // namespace

ParkMGR& ParkMGR::Instance() { return Instances::Get<ParkMGR>(); }

void ParkMGR::InitPath() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  datas.clear();
  datas.reserve(net.parkStalls.size());
  for (size_t i = 0; i < net.parkStalls.size(); ++i)
    datas.push_back(StallData{&net.parkStalls[i], true, static_cast<int>(i), {}});
}

bool ParkMGR::TryGetValidData(int& index) { return PickFree(datas, DeptNum(DeptType::DT_PARKING), index); }

int ParkMGR::GetOccupiedNum() const { return CountTaken(datas, DeptNum(DeptType::DT_PARKING)); }

void ParkMGR::Occupy(int index, const std::string& vicID) {
  if (StallData* d = At(datas, index, "ParkMGR Occupy")) {
    d->empty = false;
    d->vicID = vicID;
  }
}

void ParkMGR::Empty(int index) {
  if (StallData* d = At(datas, index, "ParkMGR Empty")) d->empty = true;
}

const StallData* ParkMGR::Get(int index) const {
  return index >= 0 && index < static_cast<int>(datas.size()) ? &datas[index] : nullptr;
}

UndergroundParkMGR& UndergroundParkMGR::Instance() { return Instances::Get<UndergroundParkMGR>(); }

bool UndergroundParkMGR::IsValid() const {
  const int stalls = static_cast<int>(PathDBMGR::Instance().GetPathsConf().parkStalls.size());
  const int lots = DeptNum(DeptType::DT_PARKING);
  return stalls < lots && occupyNum < lots - stalls;
}

void UndergroundParkMGR::RemoveCar() {
  if (occupyNum > 0) --occupyNum;
}

DinnigMGR& DinnigMGR::Instance() { return Instances::Get<DinnigMGR>(); }

void DinnigMGR::InitPath() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  datas.clear();
  datas.reserve(net.seats.size());
  for (size_t i = 0; i < net.seats.size(); ++i) datas.push_back(SeatData{&net.seats[i], true, static_cast<int>(i)});
  queueNum = 0;
}

bool DinnigMGR::isQueueValid() const { return queueNum < PathDBMGR::Instance().GetPathsConf().DinningQueueNum; }

void DinnigMGR::RemoveFromQueue() {
  if (queueNum > 0) --queueNum;
}

bool DinnigMGR::TryGetValidData(int& index) { return PickFree(datas, DeptNum(DeptType::DT_DINING), index); }

int DinnigMGR::GetOccupiedNum() const { return CountTaken(datas, DeptNum(DeptType::DT_DINING)); }

void DinnigMGR::Occupy(int index) {
  if (SeatData* d = At(datas, index, "DinnigMGR Occupy")) d->empty = false;
}

void DinnigMGR::Empty(int index) {
  if (SeatData* d = At(datas, index, "DinnigMGR Empty")) d->empty = true;
}

const SeatData* DinnigMGR::Get(int index) const {
  return index >= 0 && index < static_cast<int>(datas.size()) ? &datas[index] : nullptr;
}

}  // namespace Tovu::Restaurant
