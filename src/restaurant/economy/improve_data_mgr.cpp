/*
 * Builds one ImproveData per table row, restores its level from the save and turns that level into
 * a ratio. Init fills datas in table order and notes in kindRow_ the first row of each kind. A
 * ratio is then reached by the row's relateID, its table index or its kind, and all three routes
 * end in ImproveData::GetImproveRat. Buying goes through UpLevel, which takes diamonds from
 * DataMGR and announces LEVEL_UP.
 */
#include "restaurant/economy/improve_data_mgr.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "ImproveDataMGR";

bool StartsFromOne(ImproveType t) {
  return t == ImproveType::IMT_MACHINE_PRICE_RATIO || t == ImproveType::IMT_DEPT_EFFICIENCY_RATIO ||
         t == ImproveType::IMT_ONLINE_TIPS_PROFIT || t == ImproveType::IMT_VIP_AD_PROFIT;
}
}  // namespace

// --- ImproveData ---

int ImproveData::GetUpCost() const {
  // up_costs[level] pays for the step from level to level + 1: with three costs, levels 0 to 2
  // have a price and level 3 gives 0.
  const auto& costs = conf->up_costs;
  return level >= 0 && static_cast<size_t>(level) < costs.size() ? costs[static_cast<size_t>(level)] : 0;
}

bool ImproveData::isValid() const { return DataMGR::Instance().diamond >= GetUpCost(); }

void ImproveData::UpLevel() {
  // Read before the level rises, because GetUpCost depends on it; read later, it would charge the
  // following step.
  const int cost = GetUpCost();
  DataMGR& wallet = DataMGR::Instance();
  if (wallet.diamond < cost) return;
  // The diamond test alone does not stop at the cap, where a cost of 0 passes it.
  if (level >= conf->max_level) return;
  ++level;
  wallet.AddDiamond(-cost);
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::LEVEL_UP, {Obj("improvement"), Obj(conf->ID)});
}

float ImproveData::GetProgress() const {
  if (conf->max_level <= 0) return 100.0f;
  return static_cast<float>(level) / static_cast<float>(conf->max_level) * 100.0f;
}

float ImproveData::GetImproveRat() const {
  const ImproveType t = conf->improve_type;
  const float step = conf->growth * static_cast<float>(level);
  if (StartsFromOne(t)) return baseRat + step;
  if (t == ImproveType::IMT_ONE_CAR_MUTI_PERSOPN_PR) return GlobalDataConf::Instance().expected_customer_num + step;
  // A row without a kind multiplies by 1 rather than zeroing what it names (a zero
  // price, or staff that never finish a service); Init reports the row.
  return baseRat;
}

// --- ImproveDataMGR ---

ImproveDataMGR::ImproveDataMGR() = default;

void ImproveDataMGR::Init() {
  datas.clear();
  kindRow_.fill(-1);
  const auto& rows = ImproveConfs::Instance().confs;
  datas.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const ImproveConf& row = rows[i];
    // Only reported: the repeated row still gets its entry, so that datas[i] stays table row i.
    if (std::any_of(rows.begin(), rows.begin() + static_cast<long>(i),
                    [&](const ImproveConf& r) { return r.ID == row.ID; }))
      engine::log::Error("ImproveData repeats the improvement " + row.ID + "; lookups by ID find the first", kTag);
    const int kind = static_cast<int>(row.improve_type);
    if (kind >= 1 && kind <= 5) {
      if (kindRow_[static_cast<size_t>(kind)] < 0) kindRow_[static_cast<size_t>(kind)] = static_cast<int>(i);
    } else {
      engine::log::Error("ImproveData row " + row.ID + " has no improvement kind; its ratio counts as 1", kTag);
    }
    datas.emplace_back(row);
  }

  const DatabaseMGR& db = DatabaseMGR::Instance();
  if (db.hasDB) {
    // The save keeps one record per row in table order; it is read by position.
    const auto& saved = db.sceneInfo.improveInfos.infos;
    const size_t n = std::min(saved.size(), datas.size());
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    for (size_t i = 0; i < n; ++i)
      datas[i].level = std::clamp(saved[i].level, 0, std::max(0, datas[i].conf->max_level));
    if (saved.size() < datas.size())
      engine::log::Warning("the save holds " + std::to_string(saved.size()) + " improvements for " +
                               std::to_string(datas.size()) + " rows; the others start at level 0",
                           kTag);
  }
  initialized_ = true;
}

void ImproveDataMGR::FillInfos(ImproveInfos& out) const {
  out.infos.clear();
  for (const auto& d : datas) out.infos.push_back({d.conf->ID, d.level});
}

ImproveData* ImproveDataMGR::GetData(const std::string& id) {
  for (auto& d : datas)
    if (d.conf->ID == id) return &d;
  return nullptr;
}

// Matches relateID, the thing improved, whereas GetData matches the improvement's own ID.
float ImproveDataMGR::GetImproveRat(const std::string& id) const {
  for (const auto& d : datas)
    if (d.conf->relateID == id) return d.GetImproveRat();
  return 1.0f;
}

// Searches the table and not datas, so it works before Init; the index fits datas later because
// Init skips no row.
int ImproveDataMGR::RowFor(const std::string& id) {
  const auto& rows = ImproveConfs::Instance().confs;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].relateID == id) return static_cast<int>(i);
  return -1;
}

float ImproveDataMGR::KindRatio(ImproveType kind, float levelZero) const {
  const int row = kindRow_[static_cast<size_t>(kind)];
  return row >= 0 && static_cast<size_t>(row) < datas.size() ? datas[static_cast<size_t>(row)].GetImproveRat()
                                                             : levelZero;
}

float ImproveDataMGR::GetMultiCustomerProb() const {
  return KindRatio(ImproveType::IMT_ONE_CAR_MUTI_PERSOPN_PR, GlobalDataConf::Instance().expected_customer_num);
}

float ImproveDataMGR::GetTipsProb() const { return KindRatio(ImproveType::IMT_ONLINE_TIPS_PROFIT, 1.0f); }

float ImproveDataMGR::GetVipProb() const { return KindRatio(ImproveType::IMT_VIP_AD_PROFIT, 1.0f); }

}  // namespace Tovu::Restaurant
