/*
 * Computes what a sale is worth, handles the buying of levels and machines, and restores both from
 * the save. MachineDataMGR::GetPrice fetches the chain ratio and the boost once and hands them to
 * PriceWith of each unlocked machine, which multiplies them with the factor kept by Refresh.
 * UpLevel and Unlock share one order: check, pay from DataMGR, change the state, call MachineMGR,
 * send the event. toUnlockID names the machine in state TO_UNLOCK, so the two have to change
 * together.
 */
#include "restaurant/economy/machine_data_mgr.h"

#include <algorithm>
#include <cmath>

#include "framework/obj.h"
#include "platform/engine/log.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "MachineDataMGR";

// Goes by table position, so reordering the table changes which machine a new game starts with.
LockMode DefaultLock(size_t row) {
  return row == 0 ? LockMode::UNLOCKED : (row == 1 ? LockMode::TO_UNLOCK : LockMode::LOCKED);
}

double ProfitsBoost(bool withAdMulti) {
  return withAdMulti ? AdDataMGR::Instance().GetData(WatchADType::PROFITS).multiple : 1.0;
}
}  // namespace

// --- MachineData ---

MachineData::MachineData(const MachineConf& row)
    : conf(&row),
      maxLevel(row.segList[static_cast<size_t>(row.segLevelMax)].seg_max),
      improveRow_(ImproveDataMGR::RowFor(row.ID)) {}

// segLevel is itself the index: at segLevel 1 the current segment is segList[1]. The clamp keeps a
// stray value inside the list, which must not be empty.
const Seg& MachineData::GetCurSeg() const {
  const auto last = static_cast<int32_t>(conf->segList.size()) - 1;
  return conf->segList[static_cast<size_t>(std::clamp(segLevel, 0, last))];
}

void MachineData::Refresh() const {
  // cachedLevel_ starts at 0 and a level is at least 1, so the first call computes. Another input
  // that changes during play would have to join this test, or prices would go stale.
  if (cachedLevel_ == level && cachedSeg_ == segLevel) return;
  const Seg& cur = GetCurSeg();
  // At the cap (the end of the last segment) every factor is that segment's ratio.
  const bool atCap = level >= cur.seg_max;
  const int32_t top = std::min(segLevel, conf->segLevelMax);
  float seg = 1;
  // Multiplies the ratios of the segments already passed; at segLevel 1 the loop does not run and
  // the factor is 1. With ratios 2 and 3 in segList[1] and segList[2], segLevel 3 gives 6; at the
  // cap, with a last ratio of 4, it gives 4 × 4 = 16.
  for (int32_t i = 2; i <= top; ++i)
    seg *= static_cast<float>(atCap ? cur.seg_ratio : conf->segList[static_cast<size_t>(i - 1)].seg_ratio);
  const double base = conf->price_basic + conf->price_growth * (level - 1);
  segBase_ = static_cast<double>(seg) * base;
  cachedLevel_ = level;
  cachedSeg_ = segLevel;
}

double MachineData::PriceWith(double chain, double boost, const ImproveDataMGR& improvements) const {
  if (lockMode != LockMode::UNLOCKED) return 0;
  Refresh();
  const double imp = improvements.RatioOfRow(improveRow_);
  // For example segBase_ 108, chain 1.5, boost 2 and improvement 1.1 give 356.4, doubled to 712.8.
  return 2 * (((segBase_ * chain) * boost) * imp);
}

double MachineData::GetPrice(bool withAdMulti) const {
  // PriceWith tests this too; asking first spares a locked machine the calls to the other
  // managers.
  if (lockMode != LockMode::UNLOCKED) return 0;
  return PriceWith(MachineDataMGR::Instance().ChainRatio(), ProfitsBoost(withAdMulti), ImproveDataMGR::Instance());
}

double MachineData::GetProfits() const { return GetPrice(true) * DeptDataMGR::Instance().getOrderEfficiency(); }

double MachineData::GetUpCost() const {
  const GlobalDataConf& g = GlobalDataConf::Instance();
  const double k = g.machine_upcost_k;
  const double r = g.machine_upcost_r;
  // The 1 is taken from r × level: with cost_basic 100, k 2 and r 1, level 1 costs 100 and level 3
  // costs 400.
  return conf->cost_basic * std::pow(k, r * level - 1);
}

void MachineData::UpLevel() {
  if (CheckMaxLevel()) return;
  const double cost = GetUpCost();
  DataMGR& wallet = DataMGR::Instance();
  if (cost > wallet.dollar) return;
  wallet.AddDollar(-cost);
  ++level;
  // Reaching a segment's end level already enters the next one: with seg_max 25, the step from 24
  // to 25 moves segLevel from 1 to 2. The last segment is never left, which is how Refresh
  // recognises the cap.
  if (level >= GetCurSeg().seg_max && segLevel < conf->segLevelMax) ++segLevel;
  MachineMGR::Instance().PlayFx(conf->ID);
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::LEVEL_UP, {Obj("machine"), Obj(conf->ID)});
}

float MachineData::GetProgress() const {
  if (segLevel >= conf->segLevelMax) return 1;
  // The first segment counts from level 1, later ones from the end of the one before. With ends 25
  // and 50, level 30 in segment 2 is 5 of 25 levels, 20 percent.
  const int32_t start = segLevel > 1 ? conf->segList[static_cast<size_t>(segLevel - 1)].seg_max : 1;
  const int32_t span = GetCurSeg().seg_max - start;
  if (span <= 0) return 0;
  return static_cast<float>(level - start) / static_cast<float>(span) * 100.0f;
}

bool MachineData::isUpgradeValid() const { return GetUpCost() <= DataMGR::Instance().dollar; }

bool MachineData::isUnlockCostEnough() const { return DataMGR::Instance().dollar >= conf->unlock_cost; }

bool MachineData::isUnlockRatingEnough() const { return DeptDataMGR::Instance().GetRating() >= conf->unlock_rating; }

// The level has no upper bound here, so a saved level above the cap survives. An unknown lock
// value leaves the default that Init set just before.
void MachineData::InitData(const MachineInfo& info) {
  level = std::max(1, info.level);
  segLevel = std::clamp(info.segLevel, 1, std::max(1, conf->segLevelMax));
  if (IsEnumValue<LockMode>(static_cast<int32_t>(info.lockMode))) lockMode = info.lockMode;
}

// --- MachineDataMGR ---

MachineDataMGR::MachineDataMGR() { Init(true); }

void MachineDataMGR::FillInfos(MachineInfos& out) const {
  out.infos.clear();
  for (const auto& m : datas) out.infos.push_back({m.conf->ID, m.level, m.segLevel, m.lockMode});
}

// The constructor runs this with true, so the save is read when the instance is first used. Each
// run rebuilds datas, and pointers from Find do not outlive it.
void MachineDataMGR::Init(bool checkDB) {
  datas.clear();
  toUnlockID.clear();
  const DatabaseMGR& db = DatabaseMGR::Instance();
  const auto& rows = MachineConfs::Instance().configs;
  datas.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const MachineConf& row = rows[i];
    // Find sees only the rows already added. A skipped repeat makes datas shorter than the table,
    // so look machines up by ID and not by row index.
    if (Find(row.ID)) {
      engine::log::Error("MachineData repeats the machine " + row.ID + "; the first row is kept", kTag);
      continue;
    }
    MachineData m(row);
    m.lockMode = DefaultLock(i);
    if (checkDB && db.hasDB) {
      const auto& saved = db.sceneInfo.machineInfos.infos;
      const auto it = std::find_if(saved.begin(), saved.end(), [&](const MachineInfo& s) { return s.id == row.ID; });
      // A missing record leaves this machine at its default; the others still restore.
      if (it == saved.end()) engine::log::Error("MachineDataMGR not find id:" + row.ID, kTag);
      else m.InitData(*it);
    }
    // Has to follow the restore, which may replace the default lock state.
    if (m.lockMode == LockMode::TO_UNLOCK) toUnlockID = row.ID;
    datas.push_back(m);
  }
}

void MachineDataMGR::LoadModel() {
  for (const auto& m : datas)
    if (m.lockMode == LockMode::UNLOCKED) MachineMGR::Instance().Generate(m.conf->ID);
}

void MachineDataMGR::Unlock() {
  if (toUnlockID.empty()) return;
  MachineData* m = Find(toUnlockID);
  const auto& ids = RestarantDataMGR::Instance().GetCurrentData().conf->machineIDs;
  const auto at = std::find(ids.begin(), ids.end(), toUnlockID);
  // Unlocking a machine the restaurant does not list would lock its first one again.
  if (!m || at == ids.end()) {
    engine::log::Error("Unlock machine: " + toUnlockID + " is not in the current restaurant's machine list", kTag);
    return;
  }
  DataMGR& wallet = DataMGR::Instance();
  const double cost = m->conf->unlock_cost;
  if (cost > wallet.dollar) return;
  wallet.AddDollar(-cost);
  m->lockMode = LockMode::UNLOCKED;
  MachineMGR::Instance().Generate(toUnlockID);
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::UNLOCKED, {Obj("machine"), Obj(toUnlockID)});
  const auto next = at + 1;
  // Generate and the event above still read toUnlockID, so it is cleared only now. It then stays
  // empty if the list ends or the next machine is missing: with A, B, C, buying B offers C, and
  // buying C leaves nothing to unlock.
  toUnlockID.clear();
  if (next != ids.end()) {
    if (MachineData* n = Find(*next)) {
      n->lockMode = LockMode::TO_UNLOCK;
      toUnlockID = *next;
    } else {
      engine::log::Error("Unlock machine: the next machine " + *next + " is not in the machine table", kTag);
    }
  }
  if (!AskProgress().guidesFinished())
    EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(GuideMessage::UNLOCK_MACHINE)});
}

MachineData* MachineDataMGR::Find(const std::string& id) {
  for (auto& m : datas)
    if (m.conf->ID == id) return &m;
  return nullptr;
}

const MachineData* MachineDataMGR::Find(const std::string& id) const {
  return const_cast<MachineDataMGR*>(this)->Find(id);
}

double MachineDataMGR::ChainRatio() const {
  const RestarantDataMGR& chain = RestarantDataMGR::Instance();
  // The ratio is asked for again only when the current restaurant changes; chainKept_ marks the
  // first call, whatever curID holds then.
  if (!chainKept_ || chain.curID != chainFor_) {
    chain_ = chain.GetRatio();
    chainFor_ = chain.curID;
    chainKept_ = true;
  }
  return chain_;
}

double MachineDataMGR::GetPrice(bool withAdMulti) const {
  const double chain = ChainRatio();
  const double boost = ProfitsBoost(withAdMulti);
  const ImproveDataMGR& improvements = ImproveDataMGR::Instance();
  double sum = 0;
  for (const auto& m : datas)
    if (m.lockMode == LockMode::UNLOCKED) sum += m.PriceWith(chain, boost, improvements);
  return sum;
}

double MachineDataMGR::GetProfits(bool withAdMulti) const {
  return GetPrice(withAdMulti) * DeptDataMGR::Instance().getOrderEfficiency();
}

std::string MachineDataMGR::GetNextID(const std::string& id, bool forward) const {
  std::vector<const std::string*> unlocked;
  for (const auto& mid : RestarantDataMGR::Instance().GetCurrentData().conf->machineIDs)
    if (const MachineData* m = Find(mid); m && m->lockMode == LockMode::UNLOCKED) unlocked.push_back(&mid);
  const auto at = std::find_if(unlocked.begin(), unlocked.end(), [&](const std::string* s) { return *s == id; });
  if (at == unlocked.end()) {
    engine::log::Error("Machine GetNextID " + id, kTag);
    return "";
  }
  const long n = static_cast<long>(unlocked.size());
  const long i = at - unlocked.begin();
  // With A, B, C unlocked, forward from C gives (2 + 1) % 3 = 0, A, and back from A gives (0 - 1 +
  // 3) % 3 = 2, C. Adding n avoids a negative remainder; a single machine yields itself.
  return *unlocked[static_cast<size_t>(forward ? (i + 1) % n : (i - 1 + n) % n)];
}

bool MachineDataMGR::isUnlockValid() const { return !toUnlockID.empty() && isUnlockValid(toUnlockID); }

bool MachineDataMGR::isUnlockValid(const std::string& id) const {
  const MachineData* m = Find(id);
  return m && m->isUnlockCostEnough() && m->isUnlockRatingEnough();
}

bool MachineDataMGR::isUnlockRatingEnough(const std::string& id) const {
  const MachineData* m = Find(id);
  return m && m->isUnlockRatingEnough();
}

bool MachineDataMGR::isUnlockCostEnough(const std::string& id) const {
  const MachineData* m = Find(id);
  return m && m->isUnlockCostEnough();
}

bool MachineDataMGR::isUpgradeValid(const std::string& id) const {
  const MachineData* m = Find(id);
  return m && m->isUpgradeValid();
}

int MachineDataMGR::GetPriceRank(const std::string& id) const {
  const MachineData* m = Find(id);
  if (!m || m->lockMode != LockMode::UNLOCKED) return 0;
  const double p = m->GetPrice(true);
  std::vector<double> prices;
  for (const auto& d : datas)
    if (d.lockMode == LockMode::UNLOCKED) prices.push_back(d.GetPrice(true));
  // A lone machine would be cheapest and dearest at once, so it gets no rank.
  if (prices.size() == 1) return 0;
  std::sort(prices.begin(), prices.end());
  // Exact comparison works because p comes from the same computation as its entry in the list. The
  // cheapest is tested first, so when all prices are equal the answer is -1.
  if (p == prices.front()) return -1;
  if (p == prices.back()) return 1;
  return 0;
}

}  // namespace Tovu::Restaurant
