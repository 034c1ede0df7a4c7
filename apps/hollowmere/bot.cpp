#include "bot.h"

#include <algorithm>

#include "driver/ui_driver.h"
#include "platform/engine/engine.h"
#include "platform/ui/root.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"

namespace runner {

namespace {
namespace R = Tovu::Restaurant;
using test::UIDriver;
using test::UIView;

// After a tap on the world a player looks again at once: the screen it opens is still
// coming in.
constexpr float kQuickLook = 0.1f;
// Presses of one upgrade button per visit, so every machine and department gets its turn.
constexpr int kPressesPerVisit = 5;

// Shown, enabled and under no cover (a guide mask, another screen): what a finger reaches.
bool Pressable(const UIView& view, const std::string& path) { return view.Reachable(path); }

bool Press(const UIView& view, const std::string& path) { return Pressable(view, path) && view.Click(path); }

bool OnStack(const std::string& name) { return UIDriver::Screen(name).valid(); }

// The topmost screen that is not a guide overlay.
std::string TopScreen() {
  if (!R::UIMGR::Exists()) return {};
  const auto& screens = R::UIMGR::Instance().uilist();
  for (auto it = screens.rbegin(); it != screens.rend(); ++it)
    if (!(*it)->isGuide) return (*it)->name;
  return {};
}

// The money the resource bar shows; none when it shows no number.
std::optional<double> ShownMoney() {
  const auto parsed = R::NumTool::TryToDouble(UIDriver::Text("ResourceBarUI", "text_dollar"));
  if (parsed.status != R::NumTool::ParseStatus::Ok) return std::nullopt;
  return parsed.value;
}

// A press of a button costing what `costPath` shows: only while the player keeps at least
// as much again.
bool Affordable(const UIView& view, const std::string& costPath) {
  const auto cost = R::NumTool::TryToDouble(view.Text(costPath));
  const auto money = ShownMoney();
  return cost.status != R::NumTool::ParseStatus::Ok || !money || cost.value * 2 <= *money;
}

// A finger press where the guide's finger points: whatever button lies there takes it.
// Gives the name of the button pressed, "" when there is none to press.
std::string TapUnderFinger() {
  const UIView finger = UIDriver::Screen("GuideFingerUI");
  const auto tip = finger.Find("n1");
  if (!tip) return {};
  const ui::Vector2 at = finger.root()->LocalToGlobal(tip->xy());
  for (auto hit = ui::stage::HitTest(at); hit; hit = hit->parentShared()) {
    if (!dynamic_cast<ui::Button*>(hit.get())) continue;
    if (!hit->IsVisibleInTree()) return {};
    for (const ui::Object* e = hit.get(); e; e = e->parent())
      if (!e->enabled()) return {};
    const std::string name = hit->name();
    hit->FireClick();
    return name;
  }
  return {};
}

// The objects of the current restaurant a player can tap: its machines, then the
// departments' objects that are in the scene.
std::vector<std::string> WorldObjects() {
  std::vector<std::string> names;
  if (const R::RestarantConf* r = R::RestarantConfs::Instance().Find(R::RestarantDataMGR::Instance().curID))
    names = r->machineToglles;
  for (const auto& d : R::DeptsConfs::Instance().confs)
    for (const auto& t : d.toggle_names)
      if (std::find(names.begin(), names.end(), t) == names.end()) names.push_back(t);
  std::erase_if(names, [](const std::string& n) { return !engine::find::ByName(n); });
  return names;
}

bool FirstGuideRunning() {
  const R::GuideDataMGR& g = R::GuideDataMGR::Instance();
  return g.curData && g.curData == g.firstData.get();
}
}  // namespace

PlayerBot::PlayerBot(float lookSeconds) : lookSeconds_(lookSeconds) {}

void PlayerBot::Tick() {
  const double now = engine::time::NowPrecise();
  if (start_ < 0) start_ = now;
  Observe();
  if (now < nextLook_) return;
  nextLook_ = now + lookSeconds_;
  if (!R::UIMGR::Exists() || !R::GuideDataMGR::Instance().firstData) return;
  Look();
}

// Milestones, from the game's state: they are what the run reports, not what the bot sees.
void PlayerBot::Observe() {
  const double minutes = (engine::time::NowPrecise() - start_) / 60;
  const R::GuideDataMGR& guides = R::GuideDataMGR::Instance();
  int finished = guides.firstData && guides.firstData->finished;
  for (const auto& [type, guide] : guides.multiDatas) finished += guide.finished;
  report_.guidesFinished = std::max(report_.guidesFinished, finished);
  if (guides.firstData && guides.firstData->finished && !report_.firstGuideMinutes) report_.firstGuideMinutes = minutes;
  if (!R::LazySingleton<R::RestarantDataMGR>::Exists()) return;
  const std::string& id = R::RestarantDataMGR::Instance().curID;
  if (id.empty() || std::find(restaurantsSeen_.begin(), restaurantsSeen_.end(), id) != restaurantsSeen_.end()) return;
  restaurantsSeen_.push_back(id);
  report_.restaurantsReached = static_cast<int>(restaurantsSeen_.size());
  if (restaurantsSeen_.size() == 2) report_.secondRestaurantMinutes = minutes;
}

bool PlayerBot::Look() {
  if (FollowGuide()) return true;
  // While the tutorial runs, only what it points at reacts.
  if (FirstGuideRunning()) return false;
  if (Collect() || InOfferDialog()) return true;
  const std::string top = TopScreen();
  if (top == "MainUI") return OnMainScreen();
  if (top == "MachineUI" || top == "DeptUI") return InUpgradeScreen(top);
  if (top == "ManageUI") return InManageScreen();
  if (top == "ExpandUI") return InExpandScreen();
  return false;  // e.g. only the resource bar: the main screen is on its way
}

bool PlayerBot::FollowGuide() {
  if (Press(UIDriver::Screen("GuideUI"), "button_next")) return true;
  if (const std::string pressed = TapUnderFinger(); !pressed.empty()) {
    if (pressed == "button_upgrade") ++report_.upgrades;
    if (pressed == "button_unlock") Unlocked();
    return true;
  }
  const R::GuideConf* row = R::GuideDataMGR::Instance().GetCurConf();
  if (!row) return false;
  // An eager player taps the upgrade of the screen the arrow's object opened before the
  // guide points at it.
  const UIView machine = UIDriver::Screen("MachineUI");
  if (FirstGuideRunning() && !OnStack("GuideFingerUI") && Pressable(machine, "button_upgrade") &&
      machine.Click("button_upgrade")) {
    ++report_.upgrades;
    return true;
  }
  // The object the arrow marks, while no screen of it is open.
  const std::string top = TopScreen();
  if (row->enableToggle.empty() || (top != "ResourceBarUI" && top != "MainUI")) return false;
  if (!engine::find::ByName(row->enableToggle) || !UIDriver::TapWorld(row->enableToggle)) return false;
  nextLook_ = engine::time::NowPrecise() + kQuickLook;
  return true;
}

bool PlayerBot::Collect() {
  const UIView back = UIDriver::Screen("ReturnUI");
  return back.valid() && (Press(back, "button_double") || Press(back, "button_continue"));
}

bool PlayerBot::InOfferDialog() {
  for (const char* dialog : {"AccelerateUI", "ExtraUI", "VipUI"}) {
    const UIView d = UIDriver::Screen(dialog);
    if (!d.valid()) continue;
    if (Press(d, "button_ad")) {
      ++report_.offers;
      return true;
    }
    return Press(d, "button_cancel");
  }
  return false;
}

bool PlayerBot::OnMainScreen() {
  const UIView main = UIDriver::Screen("MainUI");
  // A finished task shows its claim page.
  for (int i = 0, n = main.ListCount("tasklist"); i < n; ++i) {
    const UIView row = main.Row("tasklist", i);
    if (row.Page("n0/c1") == 1 && Press(row, "n0")) {
      ++report_.claims;
      return true;
    }
  }
  for (int i = 0, n = main.ListCount("slidelist"); i < n; ++i)
    if (Press(main.Row("slidelist", i), "button_acc")) return true;
  // A button whose screen does not open is passed over.
  if (main.Visible("button_manage/highlight") && Press(main, "button_manage") && OnStack("ManageUI")) return true;
  if (main.Visible("button_expand/highlight") && Press(main, "button_expand") && OnStack("ExpandUI")) return true;
  return TapNextObject();
}

bool PlayerBot::TapNextObject() {
  const std::vector<std::string> objects = WorldObjects();
  if (objects.empty()) return false;
  const std::string& name = objects[nextObject_++ % objects.size()];
  pressesThisVisit_ = 0;
  if (!UIDriver::TapWorld(name)) return false;
  nextLook_ = engine::time::NowPrecise() + kQuickLook;
  return true;
}

bool PlayerBot::InUpgradeScreen(const std::string& screen) {
  const UIView view = UIDriver::Screen(screen);
  if (pressesThisVisit_ < kPressesPerVisit && Pressable(view, "button_upgrade") &&
      Affordable(view, "button_upgrade/text_cost") && view.Click("button_upgrade")) {
    ++pressesThisVisit_;
    ++report_.upgrades;
    return true;
  }
  return Press(view, "button_exit");
}

bool PlayerBot::InManageScreen() {
  const UIView manage = UIDriver::Screen("ManageUI");
  for (int i = 0, n = manage.ListCount("ScrollList"); i < n; ++i)
    if (Press(manage.Row("ScrollList", i), "button_unlock")) {
      Unlocked();
      return true;
    }
  return Press(manage, "button_exit");
}

void PlayerBot::Unlocked() {
  ++report_.unlocks;
  if (!report_.firstUnlockMinutes) report_.firstUnlockMinutes = (engine::time::NowPrecise() - start_) / 60;
}

bool PlayerBot::InExpandScreen() {
  const UIView expand = UIDriver::Screen("ExpandUI");
  for (int i = 0, n = expand.ListCount("scroll"); i < n; ++i)
    if (Press(expand.Row("scroll", i), "button_build")) return true;
  return Press(expand, "button_exit");
}

}  // namespace runner
