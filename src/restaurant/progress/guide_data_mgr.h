#pragma once
// The guide manager as the save file, the world and the scene start see it. The guides
// themselves are not built yet: there is no first guide until something sets
// `firstData`, and the save's list of other guides is empty. Its answers to the lower
// folders (AskProgress) are filled when it is created.
#include <memory>
#include <optional>

#include "restaurant/core/lazy_singleton.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

class GuideDataMGR {
 public:
  static GuideDataMGR& Instance() { return LazySingleton<GuideDataMGR>::Instance(); }

  // The first guide (type FIRST); absent until Init has built it.
  std::unique_ptr<GuideData> firstData;
  // Set by no operation; the world sends its guide messages while it is false.
  bool finished = false;

  // Builds the guides from the table and the save; called once by the scene start.
  void Init();
  // Makes the first guide current and runs its first step.
  void StartFirst();
  // The current guide's row at its current step; none while no guide step runs.
  const GuideConf* GetCurConf() const { return curConf ? &*curConf : nullptr; }
  // The current step's row; set by whoever runs a guide step.
  std::optional<GuideConf> curConf;
  // Appends one record per guide other than the first, in guide-type order.
  void FillInfos(GuideInfos& out) const;

 private:
  friend class LazySingleton<GuideDataMGR>;
  GuideDataMGR();
};

}  // namespace Tovu::Restaurant
