/*
 * Turns the department rows into levels and works out from those levels how much the restaurant
 * can serve. Build makes the DeptData objects and the index_ lookup; UpLevel takes the dollars,
 * raises the level, then informs listeners, the world and the rating. The throughput getters build
 * on each other: staff efficiency gives flows and service times, these feed the parking and dining
 * limits, and getOrderEfficiency takes the tightest limit of each channel. The free-place and
 * grade getters set the world's live occupancy against the same counts.
 */
#include "restaurant/economy/dept_data_mgr.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/obj.h"
#include "platform/engine/log.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "DeptDataMGR";
// Seats and lots beyond this come only from broken rows; keeping counts here keeps
// the model placement loops bounded.
constexpr float kMaxPlaces = 100000;

// The minimum and maximum of two floats, a NaN winning as it does in the game's maths.
float CsMin(float a, float b) { return a < b || std::isnan(a) ? a : b; }
float CsMax(float a, float b) { return a > b || std::isnan(a) ? a : b; }

float Acceleration() { return PushAdDataMGR::Instance().GetAcecelarteRat(); }
double CarMultiple() { return AdDataMGR::Instance().GetData(WatchADType::CAR_RAT).multiple; }
const RestarantConf& Restaurant() { return *RestarantDataMGR::Instance().GetCurrentData().conf; }

// Parking and dining caps belong to the current restaurant, not the row. DeptData copies the
// value, so a change of restaurant shows only after the next Build.
int32_t CapOf(const DeptConf& row) {
  const RestarantConf& r = Restaurant();
  if (row.type == DeptType::DT_PARKING) return r.parking_maxlv;
  if (row.type == DeptType::DT_DINING) return r.seat_maxlv;
  return row.max_level;
}
}  // namespace

// --- DeptData ---

DeptData::DeptData(const DeptConf& row, int32_t cap)
    : conf(&row), type(row.type), maxLevel(cap), improveRow_(ImproveDataMGR::RowFor(row.ID)) {}

int DeptData::getNum(int lv) const {
  if (type != DeptType::DT_DINING && type != DeptType::DT_PARKING) return 0;
  // Level 1 gives initial itself. Fractions are cut off: initial 4 and growth 0.5 give 4 places at
  // levels 1 and 2, and 5 at level 3.
  const float v = conf->initial + conf->growth * static_cast<float>(lv - 1);
  // Written as a negation so that a NaN also ends here instead of reaching the cast to int.
  if (!(v > 0)) return 0;
  return static_cast<int>(std::min(v, kMaxPlaces));
}

double DeptData::getUpcost() const {
  const auto& costs = conf->up_costs;
  // Indexed by the current level: at level 1 the price of level 2 is up_costs[1].
  return level >= 0 && static_cast<size_t>(level) < costs.size() ? costs[static_cast<size_t>(level)] : 0.0;
}

// Compares dollars only; the cap is a separate question for CheckMaxLevel.
bool DeptData::isUpgradeValid() const { return getUpcost() <= DataMGR::Instance().dollar; }

// Only the staff grow with level and acceleration; other departments return the bare improvement
// ratio. With ratio 1, initial 2, growth 0.5, level 3 and acceleration 2, the staff reach (2 + 1)
// * 2 = 6 services per minute.
float DeptData::getEfficiency() const {
  const float r = ImproveDataMGR::Instance().RatioOfRow(improveRow_);
  if (type != DeptType::DT_STAFFS) return r * 1.0f;
  return r * ((conf->initial + conf->growth * static_cast<float>(level - 1)) * Acceleration());
}

void DeptData::UpLevel() {
  if (CheckMaxLevel()) return;
  // Read before the level changes, because getUpcost depends on it.
  const double cost = getUpcost();
  DataMGR& wallet = DataMGR::Instance();
  if (cost > wallet.dollar) return;
  wallet.AddDollar(-cost);
  // Raised before the messages go out, so a listener that reads this department finds the new
  // level.
  ++level;
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::LEVEL_UP, {Obj("department"), Obj(conf->ID)});
  if (!AskProgress().guidesFinished())
    EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(GuideMessage::DEPT_UP_LEVEL)});
  WorldAnswers& world = AskWorld();
  if (type == DeptType::DT_DINING || type == DeptType::DT_PARKING) {
    const ControlType control = type == DeptType::DT_DINING ? ControlType::CT_DINING_SEATS : ControlType::CT_PARKING_LOTS;
    // Adds just the places this level brought: going from 4 to 6 loads 5 and 6. When fractional
    // growth leaves the count unchanged, the loop does nothing.
    for (int n = getNum(level - 1) + 1; n <= getNum(level); ++n) world.loadDyModel(control, n, true);
  } else if (type == DeptType::DT_STAFFS) {
    // The staff models are the packers and the cashiers; their effects show the upgrade.
    world.playEmployeeFx(DeptType::DT_SORTING);
    world.playEmployeeFx(DeptType::DT_CASHIER);
  }
  DeptDataMGR::Instance().UpdateRatingProgress();
}

// Levels count from 1, so a lower saved value is raised; one above the cap is kept.
void DeptData::InitData(const DeptInfo& info) { level = std::max(1, info.level); }

// --- DeptDataMGR ---

DeptDataMGR::DeptDataMGR() { Init(); }

// Build looks records up by type, so their order in the save does not matter.
void DeptDataMGR::FillInfos(DeptInfos& out) const {
  out.infos.clear();
  for (const auto& d : datas) out.infos.push_back({d.type, d.level, 1});
}

// Clears and refills datas, so pointers obtained from Find or GetDataByID before this call must
// not be used afterwards.
void DeptDataMGR::Build(bool fromSave) {
  datas.clear();
  index_.fill(0);
  const DatabaseMGR& db = DatabaseMGR::Instance();
  const auto& rows = DeptsConfs::Instance().confs;
  datas.reserve(rows.size());
  for (const auto& row : rows) {
    const auto t = static_cast<size_t>(row.type);
    if (t >= index_.size()) continue;
    if (index_[t] != 0) {
      engine::log::Error("DeptData repeats the type " + EnumName(row.type) + "; the first row is kept", kTag);
      continue;
    }
    DeptData d(row, CapOf(row));
    if (fromSave && db.hasDB) {
      const auto& saved = db.sceneInfo.deptInfos.infos;
      const auto it = std::find_if(saved.begin(), saved.end(), [&](const DeptInfo& i) { return i.type == row.type; });
      // A missing record leaves this department at level 1; the others still restore.
      if (it == saved.end()) engine::log::Error("DeptDataMGR not find type:" + EnumName(row.type), kTag);
      else d.InitData(*it);
    }
    datas.push_back(d);
    // Taken after the push, so the size is the position plus one: the first department stores 1,
    // leaving 0 to mean none.
    index_[t] = static_cast<int>(datas.size());
  }
}

void DeptDataMGR::Init() {
  Build(true);
  // A missing row is only logged; GetNum and GetStaffEfficiency then answer 0 for it.
  for (DeptType t : {DeptType::DT_STAFFS, DeptType::DT_DINING, DeptType::DT_PARKING})
    if (!Find(t)) engine::log::Error("DeptData has no " + EnumName(t) + " row", kTag);
  UpdateRatingProgress();
}

// Ignores the save even when there is one and, unlike Init, sends no rating refresh.
void DeptDataMGR::Reset() { Build(false); }

// Passes the full counts with isAdd false, where UpLevel adds single places. The number of packers
// and cashiers comes from the restaurant data, not from the staff level.
void DeptDataMGR::LoadModel() {
  WorldAnswers& world = AskWorld();
  world.loadDyModel(ControlType::CT_PARKING_LOTS, GetNum(DeptType::DT_PARKING), false);
  world.loadDyModel(ControlType::CT_DINING_SEATS, GetNum(DeptType::DT_DINING), false);
  RestarantDataMGR& chain = RestarantDataMGR::Instance();
  for (int i = 0; i < chain.GetSorterNum(); ++i) world.generateEmployee(DeptType::DT_SORTING, i);
  for (int i = 0; i < chain.GetCashierNum(); ++i) world.generateEmployee(DeptType::DT_CASHIER, i);
}

DeptData* DeptDataMGR::Find(DeptType type) {
  const auto t = static_cast<size_t>(type);
  return t < index_.size() && index_[t] ? &datas[static_cast<size_t>(index_[t] - 1)] : nullptr;
}

const DeptData* DeptDataMGR::Find(DeptType type) const { return const_cast<DeptDataMGR*>(this)->Find(type); }

DeptData* DeptDataMGR::GetDataByID(const std::string& id) {
  DeptData* d = Find(DeptsConfs::Instance().IDtoType(id));
  if (!d) engine::log::Error("GetDataByID " + id, kTag);
  return d;
}

int DeptDataMGR::GetNum(DeptType type) const {
  const DeptData* d = Find(type);
  return d ? d->getNum() : 0;
}

bool DeptDataMGR::IsUpgradeValid(DeptType type) const {
  const DeptData* d = Find(type);
  return d && d->isUpgradeValid();
}

int DeptDataMGR::Level(DeptType type) const {
  const DeptData* d = Find(type);
  return d ? d->level : 0;
}

float DeptDataMGR::GetStaffEfficiency() const {
  const DeptData* staff = Find(DeptType::DT_STAFFS);
  return staff ? staff->getEfficiency() : 0.0f;
}

// Ordering, paying, packing and cashier work all run at the staff's speed: 6 services per minute
// make 10 s each. Other types use their own ratio, and a type without a department takes 60 s.
float DeptDataMGR::GetDeptTime(DeptType type) const {
  switch (type) {
    case DeptType::DT_ORDER:
    case DeptType::DT_PAY:
    case DeptType::DT_SORTING:
    case DeptType::DT_CASHIER: return 60.0f / GetStaffEfficiency();
    default: {
      const DeptData* d = Find(type);
      return 60.0f / (d ? d->getEfficiency() : 1.0f);
    }
  }
}

float DeptDataMGR::GetDinningUnitTime() const {
  return static_cast<float>(GlobalDataConf::Instance().dining_time) / Acceleration();
}

// Arrivals are scaled from staff efficiency, so faster staff also draw more cars: efficiency 6,
// car_rate 0.5 and a running car boost give 6 cars per minute.
float DeptDataMGR::GetDriveTrafficFlow() const {
  return static_cast<float>(static_cast<double>(GetStaffEfficiency() * Restaurant().car_rate) * CarMultiple());
}

float DeptDataMGR::GetDiningTrafficFlow() const {
  const float k = RestarantDataMGR::Instance().GetCashierRat();
  return static_cast<float>(static_cast<double>(GetStaffEfficiency() * Restaurant().car_rate * k) * CarMultiple());
}

float DeptDataMGR::GetDiningCustomerFlow() const {
  return GetDiningTrafficFlow() * GlobalDataConf::Instance().expected_customer_num;
}

// A drive-through car counts as one customer, a dine-in car as expected_customer_num.
float DeptDataMGR::GetCustomerFlow() const {
  return GetDriveTrafficFlow() + GetDiningTrafficFlow() * GlobalDataConf::Instance().expected_customer_num;
}

float DeptDataMGR::GetDiningStaffEfficiency() const {
  return GetStaffEfficiency() * static_cast<float>(RestarantDataMGR::Instance().GetCashierNum());
}

// The added one stands for the drive-through, which getOrderEfficiency likewise limits to a single
// point's efficiency.
float DeptDataMGR::GetTotalStaffEfficiency() const {
  return GetStaffEfficiency() * static_cast<float>(RestarantDataMGR::Instance().GetCashierNum() + 1);
}

float DeptDataMGR::GetParkingEfficiency() const {
  const float lots = static_cast<float>(GetNum(DeptType::DT_PARKING));
  const float service = 60.0f / GetStaffEfficiency();
  const float walk = static_cast<float>(GlobalDataConf::Instance().eatin_walk_time);
  // The divisor is how long one visit holds a lot. Eating 30 s, walking 10 s and service 10 s give
  // 30 + 10 + 10 + 10 = 60 s, so 4 lots turn over 4 times a minute. The last part never drops
  // below 5 s, however fast the staff.
  return lots * 60.0f / (GetDinningUnitTime() + walk + service + CsMax(service, 5.0f));
}

float DeptDataMGR::GetDiningEfficiency() const {
  return static_cast<float>(GetNum(DeptType::DT_DINING)) * 60.0f / GetDinningUnitTime();
}

// Each channel runs at its narrowest point, and the two are added. Drive-through flow 6 against
// efficiency 6 gives 6; dine-in limits of 12, 12, 4 and 20 give 4; the result is 10.
double DeptDataMGR::getOrderEfficiency() const {
  const float e = GetStaffEfficiency();
  const float driveThrough = CsMin(GetDriveTrafficFlow(), e);
  const float dineIn = CsMin(CsMin(GetDiningCustomerFlow(), GetDiningStaffEfficiency()),
                             CsMin(GetParkingEfficiency(), GetDiningEfficiency()));
  return static_cast<double>(driveThrough + dineIn);
}

namespace {
// Surface and underground cars are both counted against the one DT_PARKING number.
int ParkedCars() {
  const WorldAnswers& w = AskWorld();
  return w.parkingOccupied() + w.undergroundOccupied();
}
}  // namespace

// Not held at 0: more parked cars than lots give a negative result, which grades as 2.
float DeptDataMGR::GetParkingFree() const {
  return static_cast<float>(GetNum(DeptType::DT_PARKING)) - static_cast<float>(ParkedCars());
}

float DeptDataMGR::GetDiningFree() const {
  return static_cast<float>(GetNum(DeptType::DT_DINING)) - static_cast<float>(AskWorld().diningOccupied());
}

float DeptDataMGR::GetParkingOccupancyRat() const {
  return static_cast<float>(ParkedCars()) / static_cast<float>(GetNum(DeptType::DT_PARKING));
}

float DeptDataMGR::GetDinnigOccupancyRat() const {
  return static_cast<float>(AskWorld().diningOccupied()) / static_cast<float>(GetNum(DeptType::DT_DINING));
}

namespace {
// 0 from `good` up, 1 from `middling` up, else (and for a NaN) 2.
int Grade(float v, float good, float middling) { return v >= good ? 0 : (v >= middling ? 1 : 2); }
}  // namespace

int DeptDataMGR::GetParkingFreeGradle() const {
  // 15 cars on 20 lots leave 0.25 free, grade 1. With no lots the division gives NaN or minus
  // infinity, and both grade as 2.
  return Grade(GetParkingFree() / static_cast<float>(GetNum(DeptType::DT_PARKING)), 0.3f, 0.1f);
}

int DeptDataMGR::GetDiningFreeGradle() const {
  return Grade(GetDiningFree() / static_cast<float>(GetNum(DeptType::DT_DINING)), 0.3f, 0.1f);
}

int DeptDataMGR::GetStaffEfficiencyGradle() const {
  // Staff efficiency is a factor of both sides and cancels out, so the grade reflects the
  // counters, car rate, customers per car and car boost.
  return Grade(GetTotalStaffEfficiency() / GetCustomerFlow(), 0.8f, 0.5f);
}

int DeptDataMGR::GetRating() const {
  return Level(DeptType::DT_STAFFS) + Level(DeptType::DT_PARKING) + Level(DeptType::DT_DINING);
}

// The whole part is the stars earned, the fraction the way to the next. With thresholds 10, 20 and
// 40, a rating of 30 lies halfway through the third span and gives 2.5; 40 or more gives 3. A
// rating equal to a threshold matches the earlier span and gives a whole number.
float DeptDataMGR::RatingToProgress(int rating) const {
  const std::vector<int>& s = Restaurant().stars;
  if (s.empty()) return 0;
  if (rating >= s.back()) return static_cast<float>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const int p = i == 0 ? 0 : s[i - 1];
    if (p <= rating && rating <= s[i]) {
      // Equal thresholds would divide by zero: the star is then simply earned.
      if (s[i] == p) return static_cast<float>(i + 1);
      return static_cast<float>(rating - p) / static_cast<float>(s[i] - p) + static_cast<float>(i);
    }
  }
  // Only a negative rating gets here: for any other, the first threshold at or above it closes a
  // span that holds it.
  return 0;
}

void DeptDataMGR::UpdateRatingProgress() const {
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::REFRESH_RATING, {Obj(GetRatingProgress())});
}

// --- DeptNumUtil ---

int DeptNumUtil::GetThresholdGrad(float v) { return Grade(v, midThreshold, minThreshold); }

std::vector<int> DeptNumUtil::GetEffGrade(const std::vector<double>& values) {
  std::vector<int> grades;
  if (values.empty()) return grades;
  const double top = *std::max_element(values.begin(), values.end());
  grades.reserve(values.size());
  // Graded by share of the largest: 100, 92 and 50 give 0, 0 and 2. If all values are 0, the share
  // is NaN and each grades as 2.
  for (double v : values) grades.push_back(GetThresholdGrad(static_cast<float>(v / top)));
  return grades;
}

std::vector<int> DeptNumUtil::GetSortIndex(const std::vector<double>& values) {
  std::vector<size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
  std::vector<int> ranks(values.size());
  // order lists positions by rank; this turns it round so that the result follows the input order.
  // Values 5, 9, 5 give order 1, 0, 2 and ranks 1, 0, 2.
  for (size_t r = 0; r < order.size(); ++r) ranks[order[r]] = static_cast<int>(r);
  return ranks;
}

int DeptNumUtil::GetColorGrade1(int refGrade, int sort) {
  // Anything outside the table gets the worst grade instead of an out-of-bounds read.
  if (refGrade < 0 || refGrade > 2 || sort < 0 || sort > 1) return 2;
  return colorGradeMap1[refGrade][sort];
}

int DeptNumUtil::GetColorGrade2(int refGrade, int sort) {
  if (refGrade < 0 || refGrade > 2 || sort < 0 || sort > 2) return 2;
  return colorGradeMap2[refGrade][sort];
}

std::vector<int> DeptNumUtil::GetAllColorGrade(const std::vector<double>& values) {
  std::vector<double> v = values;
  if (v.size() != 8) {
    engine::log::Error("GetAllColorGrade takes 8 values, not " + std::to_string(values.size()), kTag);
    // Pads with zeros or cuts off the excess, so the fixed indexes below exist and the result has
    // eight grades.
    v.resize(8, 0.0);
  }
  std::vector<int> out = GetEffGrade({v[0], v[1], v[2]});
  // The third grade picks the table row for both groups. Values 100, 80, 50, 3, 7, 1, 2, 3 grade
  // as 0, 1, 2, so the reference is 2; the pair ranks 1, 0 and becomes 2, 1; the triple ranks 2,
  // 1, 0 and becomes 2, 1, 1.
  const int ref = out[2];
  const std::vector<int> pair = GetSortIndex({v[3], v[4]});
  for (int r : pair) out.push_back(GetColorGrade1(ref, r));
  const std::vector<int> triple = GetSortIndex({v[5], v[6], v[7]});
  for (int r : triple) out.push_back(GetColorGrade2(ref, r));
  return out;
}

}  // namespace Tovu::Restaurant
