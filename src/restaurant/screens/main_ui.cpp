/*
 * Runs the main screen. Its buttons open other screens by name through the registry, and its two
 * lists are rebuilt from their managers' data when a message asks for it. A one-second tick brings
 * the two timers and the breathing buttons up to date, and it is the only reader of `isHide`. The
 * tick also sends guide messages, which may destroy this screen, so the code after such a send
 * checks destroyed() first.
 */
#include "restaurant/screens/main_ui.h"

#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_registry.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/screens/guide_target.h"
#include "restaurant/screens/push_ad_items.h"
#include "restaurant/screens/task_list_tiem.h"
#include "services/rewarded_ad_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "MainUI";

// Ties an offer type to the item built for it and the event logged when that item is added.
struct OfferItem {
  PushADType type;
  const char* url;  // of the item's registered class
  const char* event;
};
// The order counts: each item is inserted at index 0, so with all three on offer the list reads
// VIP, EXTRACT, ACCELEARTE.
constexpr OfferItem kOffers[] = {
    {PushADType::ACCELEARTE, MainUIAccItem::kURL, "acc_01_push"},
    {PushADType::EXTRACT, MainUIExtraItem::kURL, "bus_01_push"},
    {PushADType::VIP, MainUIVIPItem::kURL, "vip_01_push"},
};

// Without an ad manager nothing counts as loaded, and no offer is shown.
bool AdLoaded() {
  const AdmobMGR* ads = AdmobMGR::Instance();
  return ads && ads->IsLoaded();
}

void SetPage(const std::shared_ptr<ui::Controller>& c, int page) {
  // The tick asks for the same page every second; only a real change reaches the controller.
  if (c && c->selectedIndex() != page) c->setSelectedIndex(page);
}

// A button that breathes and shows its highlight while `on`.
void Breathe(bool on, const std::shared_ptr<ui::Transition>& breath, const std::shared_ptr<ui::MovieClip>& highlight) {
  if (on) {
    // The playing() test keeps the tick from restarting the loop each second. A count of -1
    // repeats until stopped.
    if (breath && !breath->playing()) breath->Play(-1, 0, nullptr);
  } else if (breath && breath->playing()) {
    // Jumps to the transition's end state and runs no completion callback, so the button isn't
    // left halfway through a breath.
    breath->Stop(true, false);
  }
  if (highlight) highlight->setVisible(on);
}

std::shared_ptr<ui::Transition> BreathOf(const std::shared_ptr<ui::Button>& button) {
  return button ? button->GetTransition("breath") : nullptr;
}

// A screen a button opens over the main screen, which hides below it.
void Open(const char* screen) {
  // A new screen is built for each tap. A name the registry can't build leaves the main screen
  // showing and only logs a warning.
  if (auto ui = ScreenRegistry::Instance().Build(screen)) {
    UIMGR::Instance().Push(ui, UIMode::HIDE);
    return;
  }
  engine::log::Warning(std::string("the button opens nothing: no screen ") + screen, kTag);
}

void SendGuide(GuideMessage m) {
  // A handler may destroy the main screen during this send; the log line after it uses only the
  // argument.
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(m)});
  engine::log::Info("GUIDE_ACTION:" + std::string(ToString(m)), kTag);
}
}  // namespace

MainUI::MainUI() { Init(); }

void MainUI::Init() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (view) view->setSortingOrder(kSortingOrder);
  // These transitions belong to the button components, so they can be fetched only once BuildView
  // has bound the buttons. A missing button gives a null transition, which Breathe accepts.
  trans_manage_breath = BreathOf(button_manage);
  trans_expand_breath = BreathOf(button_expand);
  trans_watchAD_breath = BreathOf(button_ad);
  if (trans_in) trans_in->Play();
  // The pairs live only as long as the loop, but each handler copies `screen`, a pointer to a
  // string literal, which stays valid.
  for (const auto& [button, screen] : {std::pair{button_manage, "ManageUI"}, std::pair{button_expand, "ExpandUI"},
                                       std::pair{button_improve, "ImproveUI"}, std::pair{button_setting, "SettingUI"},
                                       std::pair{button_ad, "WatchAdUI"}})
    if (button) button->onClick().Add([this, screen] {
        if (!destroyed()) Open(screen);
      });

  On(MESSAGE_ID::REFRESH_TASK_LIST, [this](const std::vector<Obj>* a) { UpdateTaskList(a); });
  On(MESSAGE_ID::REFRESH_SLIDEAD_LIST, [this](const std::vector<Obj>* a) { UpdateSlideList(a); });
  UpdateTaskList();
  UpdateSlideList();
  updateTimer = Every(1.0f, [this] {
    // While another screen hides this one, the tick sends no guide messages and starts no
    // breathing.
    if (isHide) return;
    UpdateGoldenBB();
    UpdateAccTimer();
    UpdateValidButton();
  }, 0);
}

void MainUI::Show() {
  BaseUI::Show();
  if (trans_in) trans_in->Play();
  // Tasks are drawn afresh on return, whereas the offers are left as their last refresh made them.
  UpdateTaskList();
  isHide = false;
}

void MainUI::Hide() {
  BaseUI::Hide();
  isHide = true;
}

void MainUI::UpdateTaskList(const std::vector<Obj>*) {
  if (destroyed() || !tasklist) return;
  tasklist->RemoveChildren(0, -1, true);
  TaskDataMGR& tasks = TaskDataMGR::Instance();
  // A copy: building a row may not change the list, but a handler it runs might.
  const std::vector<std::string> ids = tasks.enableList;
  // An id without task data, or one whose row can't be built, is passed over and the rest still
  // appear.
  for (const std::string& id : ids)
    if (const TaskData* task = tasks.Find(id))
      if (auto row = GetTaskItem(*task)) tasklist->AddChild(row);
}

std::shared_ptr<ui::Object> MainUI::GetTaskItem(const TaskData& task) { return TaskListTiem::Create(task.conf.ID); }

void MainUI::UpdateSlideList(const std::vector<Obj>*) {
  if (destroyed() || !slidelist) return;
  slidelist->RemoveChildren(0, -1, true);
  PushAdDataMGR& offers = PushAdDataMGR::Instance();
  for (const OfferItem& kind : kOffers) {
    // An enabled offer still needs a loaded ad at this moment; one skipped here gets its next
    // chance at the next rebuild.
    if (!offers.GetData(kind.type).enable || !AdLoaded()) continue;
    auto item = ui::Package::CreateObjectFromURL(kind.url);
    if (!item) continue;
    slidelist->AddChildAt(item, 0);
    // Logged per item built, so a rebuild that shows the same offer logs it again.
    LogAdEvent(kind.event);
  }
}

void MainUI::UpdateGoldenBB() {
  const AdData& boost = AdDataMGR::Instance().GetData(WatchADType::PROFITS);
  // Any value but 0 counts as a running boost. At 0 only the page changes, and the text keeps its
  // last value.
  if (boost.awardTimer != 0) {
    SetPage(uiControllerC1, 1);
    if (text_timer) {
      text_timer->SetVar("timer", ScreenText::HoursOrMinutes(boost.awardTimer));
      // SetVar only stores the value; the flush puts it into the shown text.
      text_timer->FlushVars();
    }
  } else {
    SetPage(uiControllerC1, 0);
  }
}

void MainUI::UpdateAccTimer() {
  const int32_t left = PushAdDataMGR::Instance().accTime;
  if (left > 0 && timer) timer->setText(ScreenText::MinutesSeconds(left));
  // The text above is written before the page turns, so page 1 doesn't open on an old time. With
  // 30 left the page is 1, with 0 it is 0.
  SetPage(uiControllerC2, left > 0 ? 1 : 0);
}

void MainUI::UpdateValidButton() {
  const bool machine = MachineDataMGR::Instance().isUnlockValid();
  Breathe(machine, trans_manage_breath, highlight_manage);
  // Sent on every tick while an unlock is possible, not just when it becomes so; receivers must
  // bear repeats.
  if (machine) SendGuide(GuideMessage::UNLOCK_MACHINE_VALID);
  // A guide step may have destroyed this screen meanwhile.
  if (destroyed()) return;
  // Asked only after the first send, so it sees what a guide step may have changed.
  const bool restaurant = RestarantDataMGR::Instance().isUnlockValid();
  Breathe(restaurant, trans_expand_breath, highlight_expand);
  if (restaurant) SendGuide(GuideMessage::UNLOCK_RESTARANT_VALID);
  if (destroyed()) return;
  Breathe(AdDataMGR::Instance().IsActive(), trans_watchAD_breath, highlight_watchAD);
}

// Without the button the result is a default rectangle, so a caller gets no sign that the target
// is missing.
engine::Rect MainUI::GetButtonADRect() const { return button_ad ? GuideTargetRect(*button_ad) : engine::Rect{}; }

engine::Rect MainUI::GetButtonManageRect() const {
  return button_manage ? GuideTargetRect(*button_manage) : engine::Rect{};
}

engine::Rect MainUI::GetButtonExpandRect() const {
  return button_expand ? GuideTargetRect(*button_expand) : engine::Rect{};
}

}  // namespace Tovu::Restaurant
