#pragma once
// Departments: the dining seats, the parking lots and the staff of the current
// restaurant, bought level by level with dollars, and the restaurant's throughput model
// built on them: service times, car and customer flows, the orders per minute the
// restaurant serves (the factor that turns prices into profit per minute), grades, the
// rating and its star progress.
//
// Units: efficiencies are services per minute at one service point, flows are cars or
// customers per minute, times are seconds; all 32-bit floats. Everything is computed
// from the levels at each call, so a bought level, a boost or an improvement counts at
// once.
#include <array>
#include <cstdint>
#include <vector>

#include "restaurant/core/economy_tables.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

class DeptData {
 public:
  DeptData(const DeptConf& row, int32_t cap);

  const DeptConf* conf;  // never null
  DeptType type;
  int32_t level = 1;
  int32_t maxLevel;  // the restaurant's seat or parking cap, else the row's max_level

  // Seats (DT_DINING) or lots (DT_PARKING) at level lv; 0 for other kinds.
  int getNum(int lv) const;
  int getNum() const { return getNum(level); }
  // Dollars for the next level; 0 past the end of the cost list.
  double getUpcost() const;
  bool isUpgradeValid() const;
  // At (or, from an old save, above) the cap.
  bool CheckMaxLevel() const { return level >= maxLevel; }
  float getEfficiency() const;
  // Pays for one level; nothing at the cap or without the dollars.
  void UpLevel();
  void InitData(const DeptInfo& info);

 private:
  int improveRow_;  // the improvement row naming this department, or -1
};

class DeptDataMGR {
 public:
  // A restaurant's end puts the departments back to level 1.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Departments;
  static DeptDataMGR& Instance() { return Instances::Get<DeptDataMGR>(); }
  static bool Exists() { return Instances::Exists<DeptDataMGR>(); }

  // One department per table row, in table order.
  std::vector<DeptData> datas;
  int32_t fastCustomerOrder = 0;    // orders packed since start-up
  int32_t diningCustomerOrder = 0;  // dine-in customers who finished eating

  void Init();
  // Every department at level 1 with the caps of the new current restaurant.
  void Reset();
  // Places the lots, seats and staff of the current levels.
  void LoadModel();

  // The department of a row type; null when the table has none.
  DeptData* Find(DeptType type);
  const DeptData* Find(DeptType type) const;
  // By table ID; null (logged "GetDataByID ") for an unknown one.
  DeptData* GetDataByID(const std::string& id);
  int GetNum(DeptType type) const;
  bool IsUpgradeValid(DeptType type) const;

  float GetStaffEfficiency() const;
  float GetDeptTime(DeptType type) const;
  float GetDinningUnitTime() const;
  float GetDriveTrafficFlow() const;
  float GetDiningTrafficFlow() const;
  float GetDiningCustomerFlow() const;
  float GetCustomerFlow() const;
  float GetDiningStaffEfficiency() const;
  float GetTotalStaffEfficiency() const;
  float GetParkingEfficiency() const;
  float GetDiningEfficiency() const;
  // Orders per minute the restaurant serves.
  double getOrderEfficiency() const;

  float GetParkingFree() const;
  float GetDiningFree() const;
  float GetParkingOccupancyRat() const;
  float GetDinnigOccupancyRat() const;
  // 0 good, 1 middling, 2 bad.
  int GetParkingFreeGradle() const;
  int GetDiningFreeGradle() const;
  int GetStaffEfficiencyGradle() const;

  // Staff + parking + dining levels.
  int GetRating() const;
  // 0..10 against the current restaurant's star thresholds.
  float RatingToProgress(int rating) const;
  float GetRatingProgress() const { return RatingToProgress(GetRating()); }
  // Sends "REFRESH_RATING" with the star progress.
  void UpdateRatingProgress() const;

  void AddFastCustomerOrder() { ++fastCustomerOrder; }
  void AddDiningCustomerOrder() { ++diningCustomerOrder; }
  // The save's record of every department.
  void FillInfos(DeptInfos& out) const;

 private:
  friend class Instances;
  DeptDataMGR();
  void Build(bool fromSave);
  int Level(DeptType type) const;
  std::array<int, 9> index_{};  // datas position + 1 of each DeptType, 0 = none
};

// Colour grades of a row of statistics on the screens.
struct DeptNumUtil {
  static constexpr float midThreshold = 0.9f;
  static constexpr float minThreshold = 0.6f;
  static constexpr int colorGradeMap1[3][2] = {{0, 0}, {0, 1}, {1, 2}};
  static constexpr int colorGradeMap2[3][3] = {{0, 0, 0}, {0, 0, 1}, {1, 1, 2}};

  static int GetThresholdGrad(float v);
  // The grade of each value against the largest.
  static std::vector<int> GetEffGrade(const std::vector<double>& values);
  // Descending ranks; equal values take consecutive ranks in list order.
  static std::vector<int> GetSortIndex(const std::vector<double>& values);
  static int GetColorGrade1(int refGrade, int sort);
  static int GetColorGrade2(int refGrade, int sort);
  // Eight values: 0..2 against each other, 3..4 and 5..7 ranked within their group and
  // graded by the grade of value 2.
  static std::vector<int> GetAllColorGrade(const std::vector<double>& values);
};

}  // namespace Tovu::Restaurant
