#pragma once
// The guides: the tutorial of the first start (FIRST) and one guide per other kind that
// has rows in the guide table, built once at the scene start from the table and the
// loaded save. At most one guide is current; only it hears the guide messages. The
// manager fills its answers to the lower folders (AskProgress) when it is created.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/obj.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/lazy_singleton.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

// One guide and where it stands.
struct GuideData {
  GuideType type = GuideType::FIRST;
  bool finished = false;         // it has passed its last step; restored from the save
  std::vector<GuideConf> confs;  // its rows in table order
  int32_t stepIndex = -1;        // -1 before the first step; confs.size() once finished

  // A guide of `type` over `rows`, not started; when a save was read at start, its
  // finished flag comes from there (none recorded: unfinished).
  static GuideData Build(GuideType type, std::vector<GuideConf> rows);

  // The row at the step index; none before the first step and after the last.
  const GuideConf* GetCurConf() const;
  // The row after it; none after the last.
  const GuideConf* GetNextConf() const;
};

class GuideDataMGR {
 public:
  static GuideDataMGR& Instance() { return LazySingleton<GuideDataMGR>::Instance(); }

  // The first guide; absent until Init has built it.
  std::unique_ptr<GuideData> firstData;
  // The other guides that have rows, in guide-type order.
  std::map<GuideType, GuideData> multiDatas;
  // The current guide (firstData or one of multiDatas); none while no guide runs.
  GuideData* curData = nullptr;
  // Set by no operation; the game sends its guide messages while it is false.
  bool finished = false;

  // Builds the guides from the table and the save, and listens to "GUIDE_ACTION";
  // called once by the scene start.
  void Init();
  // Makes the first guide current.
  void StartFirst();
  // The current guide's row at its current step; none without a current guide or step.
  const GuideConf* GetCurConf() const;
  // No guide is current.
  void ClearCurData() { curData = nullptr; }
  // The handler of "GUIDE_ACTION": one GuideMessage.
  void ReceiveGuideMsg(const std::vector<Obj>* args);

 private:
  friend class LazySingleton<GuideDataMGR>;
  GuideDataMGR();
  void FillInfos(GuideInfos& out) const;

  EventOwner owner_;
  bool listening_ = false;
};

}  // namespace Tovu::Restaurant
