#pragma once
// The guides: the tutorial of the first start (FIRST) and one guide per other kind that
// has rows in the guide table, built once at the scene start from the table and the
// loaded save. At most one guide is current; only it hears the guide messages. The
// lower folders ask about the guides through AskProgress.
//
// A step (one row) removes the previous step's pointers, may close screens, move the
// camera, show a dialog, place a world arrow, open the task or main screen and lay the
// mask, highlight and finger over a target (through AskGuideScreens, the screens being
// above); then it waits for the next row's trigger message, the dialog's button or its
// timer. A guide that passes its last row is finished for good and the game is saved.
//
// Level triggers accept a level at or above the row's number, so an upgrade made before
// the step that waits for it cannot stall a guide. A guide becomes current only on a
// message its first row accepts; a step timer acts only while its guide is still current
// at that step.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/entity.h"
#include "platform/engine/timer.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/guide_conf.h"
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

  // The next row waits for `m` and, for a level trigger, the level is reached: logs
  // "trigger step <m>" whenever the trigger matches. Never for a finished guide.
  bool Accepts(GuideMessage m) const;
  // Runs the next step when the guide accepts `m`.
  void ReceiveGuideMsg(GuideMessage m);
  // The next row (or rows, while they end at once); passing the last row finishes.
  void Step();
  // The screens a row closes.
  static void DealUI(const GuideConf& row);
  // The camera of a row (only with enableCamera).
  static void DealCamera(const GuideConf& row);
  // The pointers of a row over its target.
  static void DealMask(const GuideConf& row);
  static void InitMask(const GuideConf& row);
  static void UpdateMask(const GuideConf& row, const engine::Rect& rect);

  // The last world arrow the guide placed; removed when the guide finishes.
  engine::Ref<engine::Entity> arrow;

 private:
  void Finish();
};

class GuideDataMGR {
 public:
  static GuideDataMGR& Instance() { return Instances::Get<GuideDataMGR>(); }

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
  // Makes the first guide current and runs its first step.
  void StartFirst();
  // The current guide's row at its current step; none without a current guide or step.
  const GuideConf* GetCurConf() const;
  // Runs the current guide's next step; nothing without one.
  void Step();
  // No guide is current.
  void ClearCurData() { curData = nullptr; }
  // The handler of "GUIDE_ACTION": one GuideMessage. Without a current guide, the first
  // unfinished guide (in type order) whose first row accepts the message becomes current.
  void ReceiveGuideMsg(const std::vector<Obj>* args);
  void RouteGuideMsg(GuideMessage m);
  // The dialog's button: closes the dialog when the current row says so, then moves on
  // when it says so; without a current guide it only closes a dialog left open.
  void OnNext();

  // Counts Init calls: a step timer of an earlier build never acts.
  uint64_t generation() const { return generation_; }
  // The save's records of every guide other than the first.
  void FillInfos(GuideInfos& out) const;

 private:
  friend class Instances;
  GuideDataMGR();

  EventOwner owner_;
  bool listening_ = false;
  uint64_t generation_ = 0;
};

}  // namespace Tovu::Restaurant
