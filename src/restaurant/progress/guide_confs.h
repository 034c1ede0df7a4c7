#pragma once
// The guide table "GuideData.csv": every step of every guide, one row each, in file order.
// A guide is the rows of one guideType; a row's place among them is its step index.
#include <vector>

#include "restaurant/core/instances.h"
#include "restaurant/core/guide_conf.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

class DesignTable;

class GuideConfs {
 public:
  // Read on first use and kept for the run.
  static GuideConfs& Instance() { return Instances::Get<GuideConfs>(); }

  // Empty when the table has a broken cell or lacks a column: a guide missing one of
  // its steps could wait for good, and during the first guide nothing is saved.
  std::vector<GuideConf> confs;

  // The rows of one guide, in file order.
  std::vector<GuideConf> RowsOf(GuideType type) const;

 private:
  friend class Instances;
  GuideConfs();
  void Load(DesignTable& table);
};

}  // namespace Tovu::Restaurant
