#pragma once
// Improvements: permanent multipliers bought with diamonds, one per ImproveData row.
// Each level adds the row's growth to a ratio that multiplies one machine's price, one
// department's efficiency, the customers per parked car, the tips or the VIP payout.
// They belong to the player and carry over to the next restaurant.
//
// The scene start builds the rows and their saved levels with Init(); before that no
// row exists and every ratio has its level-0 value.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "restaurant/core/economy_tables.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

struct ImproveInfos;

class ImproveData {
 public:
  explicit ImproveData(const ImproveConf& row) : conf(&row) {}

  const ImproveConf* conf;  // never null
  int32_t level = 0;
  float baseRat = 1;  // the ratio at level 0 of the kinds that start from 1

  // Diamonds for the next level; 0 at the cap.
  int GetUpCost() const;
  bool isMaxLevel() const { return level >= conf->max_level; }
  bool isValid() const;
  // Pays and raises the level; nothing without the diamonds or at the cap.
  void UpLevel();
  // Percent of the way to the cap.
  float GetProgress() const;
  float GetImproveRat() const;
};

class ImproveDataMGR {
 public:
  static ImproveDataMGR& Instance() { return Instances::Get<ImproveDataMGR>(); }
  static bool Exists() { return Instances::Exists<ImproveDataMGR>(); }

  // One per table row, in table order (datas[i] is row i).
  std::vector<ImproveData> datas;

  // Builds the rows and restores their levels by position from the save.
  void Init();
  bool IsInitialized() const { return initialized_; }
  // The save's record of every row's level (after Init).
  void FillInfos(ImproveInfos& out) const;
  // The improvement with that ID; null when none.
  ImproveData* GetData(const std::string& id);

  // The ratio of the first row naming `id` (a machine or department ID); 1 when none.
  float GetImproveRat(const std::string& id) const;
  // Customers expected per parked car.
  float GetMultiCustomerProb() const;
  float GetTipsProb() const;
  float GetVipProb() const;

  // The first table row whose relateID is `id`, or -1: a fact of the table, so callers
  // on hot paths look it up once and then ask RatioOfRow.
  static int RowFor(const std::string& id);
  // The ratio of table row `row`; 1 for -1 or before Init.
  float RatioOfRow(int row) const {
    return row >= 0 && static_cast<size_t>(row) < datas.size() ? datas[static_cast<size_t>(row)].GetImproveRat() : 1.0f;
  }

 private:
  friend class Instances;
  ImproveDataMGR();
  float KindRatio(ImproveType kind, float levelZero) const;
  std::array<int, 6> kindRow_{-1, -1, -1, -1, -1, -1};  // first row of each kind
  bool initialized_ = false;
};

}  // namespace Tovu::Restaurant
