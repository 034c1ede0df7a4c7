#pragma once
// Machines: their levels set the prices, and one sale is worth the sum of the prices of
// every unlocked machine. Machines unlock one after the other along the current
// restaurant's list; levels are bought with dollars and pass through segments, each
// multiplying the price.
//
// price = 2 × seg × (price_basic + price_growth × (level − 1)) × chain × boost × imp
// with the segment factor, the chain ratio of the restaurants up to the current one,
// the profits boost's multiple (when asked for) and the machine's improvement ratio,
// multiplied in that order. Sales and profits run per sale and per screen refresh, so
// the per-machine factors that change only with a level are kept, and a price costs a
// few multiplications per machine and allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "restaurant/core/economy_tables.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

class ImproveDataMGR;

class MachineData {
 public:
  explicit MachineData(const MachineConf& row);

  const MachineConf* conf;  // never null
  int32_t level = 1;
  int32_t segLevel = 1;
  int32_t maxLevel;  // the last segment's end level
  LockMode lockMode = LockMode::LOCKED;

  // One sale of this machine; 0 unless UNLOCKED.
  double GetPrice(bool withAdMulti) const;
  // Dollars per minute: GetPrice(true) × the restaurant's order efficiency.
  double GetProfits() const;
  // Dollars for the next level.
  double GetUpCost() const;
  // Pays for one level; nothing at the cap or without the dollars.
  void UpLevel();
  // At (or, from an old save, above) the cap.
  bool CheckMaxLevel() const { return level >= maxLevel; }
  const Seg& GetCurSeg() const;
  // Percent of the way through the current segment; 1 in the last one.
  float GetProgress() const;
  bool isUpgradeValid() const;
  bool isUnlockCostEnough() const;
  bool isUnlockRatingEnough() const;
  void InitData(const MachineInfo& info);

  // The price from the factors that do not belong to the machine.
  double PriceWith(double chain, double boost, const ImproveDataMGR& improvements) const;

 private:
  void Refresh() const;
  int improveRow_;  // the improvement row naming this machine, or -1
  // seg × base, kept for the level and segment it was computed for.
  mutable double segBase_ = 0;
  mutable int32_t cachedLevel_ = 0;
  mutable int32_t cachedSeg_ = 0;
};

class MachineDataMGR {
 public:
  // A restaurant's end puts the machines back to their table defaults.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Machines;
  static MachineDataMGR& Instance() { return Instances::Get<MachineDataMGR>(); }
  static bool Exists() { return Instances::Exists<MachineDataMGR>(); }

  // One machine per table row, in table order.
  std::vector<MachineData> datas;
  std::string toUnlockID;  // the machine to unlock next; "" when none

  // Table defaults (first row unlocked, second to unlock); with `checkDB`, the save.
  void Init(bool checkDB);
  void Reset() { Init(false); }
  // Places the models of the unlocked machines.
  void LoadModel();
  // Buys the next machine of the current restaurant.
  void Unlock();

  // Null when no machine has that ID.
  MachineData* Find(const std::string& id);
  const MachineData* Find(const std::string& id) const;

  // One sale of every unlocked machine.
  double GetPrice(bool withAdMulti) const;
  // Dollars per minute of the whole restaurant.
  double GetProfits(bool withAdMulti) const;
  // The unlocked machine after (or before) `id` in the restaurant's list, wrapping;
  // "" (logged) when `id` is not one of them.
  std::string GetNextID(const std::string& id, bool forward) const;
  bool isUnlockValid() const;
  bool isUnlockValid(const std::string& id) const;
  bool isUnlockRatingEnough(const std::string& id) const;
  bool isUnlockCostEnough(const std::string& id) const;
  bool isUpgradeValid(const std::string& id) const;
  // −1 the cheapest, 1 the dearest of the unlocked machines, else 0.
  int GetPriceRank(const std::string& id) const;

  // The product of the restaurant ratios up to the current one.
  double ChainRatio() const;
  // The save's record of every machine, in table order.
  void FillInfos(MachineInfos& out) const;

 private:
  friend class Instances;
  MachineDataMGR();
  mutable std::string chainFor_;  // the restaurant the kept ratio belongs to
  mutable double chain_ = 1;
  mutable bool chainKept_ = false;
};

}  // namespace Tovu::Restaurant
