#include "bot.h"

#include <algorithm>

#include "driver/ui_driver.h"
#include "platform/engine/engine.h"
#include "platform/ui/root.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/tips_ui.h"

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
// Game seconds between looks into the improvement screen, and into the boost screen
// while a boost runs or none can be taken.
constexpr double kImproveEvery = 120;
constexpr double kBoostEvery = 300;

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

// The number a resource bar field shows; none when it shows no number.
std::optional<double> Shown(const char* field) {
  const auto parsed = R::NumTool::TryToDouble(UIDriver::Text("ResourceBarUI", field));
  if (parsed.status != R::NumTool::ParseStatus::Ok) return std::nullopt;
  return parsed.value;
}
std::optional<double> ShownMoney() { return Shown("text_dollar"); }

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

int GuidesFinished() {
  const R::GuideDataMGR& guides = R::GuideDataMGR::Instance();
  int finished = guides.firstData && guides.firstData->finished;
  for (const auto& [type, guide] : guides.multiDatas) finished += guide.finished;
  return finished;
}

int ClaimedTasks() {
  int claimed = 0;
  for (const auto& t : R::TaskDataMGR::Instance().datas) claimed += t.mode == R::TaskMode::CLAIM;
  return claimed;
}

// The restaurant's place in the chain (from 0); the chain's size when it is not in it.
size_t Place(const std::string& id) {
  const auto& chain = R::RestarantConfs::Instance().confs;
  size_t i = 0;
  while (i < chain.size() && chain[i].ID != id) ++i;
  return i;
}

std::string TextArg(const std::vector<Tovu::Obj>* args, size_t i) {
  return args && args->size() > i && (*args)[i].Is<std::string>() ? (*args)[i].As<std::string>() : std::string();
}
}  // namespace

const Milestone* BotReport::Find(const std::string& name) const {
  for (const auto& m : milestones)
    if (m.name == name) return &m;
  return nullptr;
}

PlayerBot::PlayerBot(float lookSeconds) : lookSeconds_(lookSeconds) {}

PlayerBot::~PlayerBot() {
  if (listeningTo_ && R::EventManager::Exists() && R::EventManager::Instance() == listeningTo_)
    for (const char* name : {R::MESSAGE_ID::LEVEL_UP, R::MESSAGE_ID::UNLOCKED})
      R::EventManager::Instance()->UnRegisterEvent(name, owner_);
}

void PlayerBot::Tick() {
  const double now = engine::time::NowPrecise();
  if (start_ < 0) start_ = now;
  Listen();
  Observe();
  if (now < nextLook_) return;
  nextLook_ = now + lookSeconds_;
  if (!R::UIMGR::Exists() || !R::GuideDataMGR::Instance().firstData) return;
  Look();
}

// The managers' events, heard from the moment the game's event bus starts.
void PlayerBot::Listen() {
  if (!R::EventManager::Exists()) return;
  R::EventManager* bus = R::EventManager::Instance();
  if (bus == listeningTo_ || !bus->IsInitialized()) return;
  listeningTo_ = bus;
  bus->RegisterEvent(R::MESSAGE_ID::LEVEL_UP, owner_,
                     R::EventHandler::Bind<&PlayerBot::OnLevelUp>(this));
  bus->RegisterEvent(R::MESSAGE_ID::UNLOCKED, owner_,
                     R::EventHandler::Bind<&PlayerBot::OnUnlocked>(this));
}

void PlayerBot::OnLevelUp(const std::vector<Tovu::Obj>* args) {
  if (TextArg(args, 0) == "improvement") ++report_.improvements;
  else ++report_.upgrades;
}

void PlayerBot::OnUnlocked(const std::vector<Tovu::Obj>* args) {
  if (TextArg(args, 0) != "machine") return;  // a restaurant counts when the game is in it
  ++report_.unlocks;
  if (!report_.Find("first unlock")) Reached("first unlock");
}

void PlayerBot::Reached(const std::string& milestone) {
  report_.milestones.push_back({milestone, (engine::time::NowPrecise() - start_) / 60});
}

// Milestones and claims, from the game's state: they are what the run reports, not what
// the bot pressed.
void PlayerBot::Observe() {
  if (!R::SceneMGR::Exists() || !R::SceneMGR::Instance().IsBuilt()) return;
  const R::GuideDataMGR& guides = R::GuideDataMGR::Instance();
  const bool firstDone = guides.firstData && guides.firstData->finished;
  const auto& chain = R::RestarantConfs::Instance().confs;
  const std::string& id = R::RestarantDataMGR::Instance().curID;
  if (!baseline_) {
    baseline_ = true;
    guidesBefore_ = GuidesFinished();
    claimsBefore_ = ClaimedTasks();
    if (firstDone) report_.milestones.push_back({"first guide", std::nullopt});
    // A restaurant starts with one machine unlocked; a later one was reached by unlocking.
    const auto& machines = R::MachineDataMGR::Instance().datas;
    const auto unlocked = std::count_if(machines.begin(), machines.end(),
                                        [](const R::MachineData& m) { return m.lockMode == R::LockMode::UNLOCKED; });
    if (unlocked > 1 || Place(id) > 0) report_.milestones.push_back({"first unlock", std::nullopt});
    // The current restaurant and those before it in the chain were reached by an earlier
    // run (the first one by none).
    const size_t at = Place(id);
    for (size_t i = 0; i <= at && at < chain.size(); ++i) {
      restaurantsSeen_.push_back(chain[i].ID);
      if (i > 0) report_.milestones.push_back({"restaurant " + std::to_string(i + 1), std::nullopt});
    }
  }
  report_.guidesFinished = std::max(report_.guidesFinished, GuidesFinished() - guidesBefore_);
  report_.claims = ClaimedTasks() - claimsBefore_;
  if (firstDone && !report_.Find("first guide")) Reached("first guide");
  const size_t at = Place(id);
  if (at < chain.size() && std::find(restaurantsSeen_.begin(), restaurantsSeen_.end(), id) == restaurantsSeen_.end()) {
    restaurantsSeen_.push_back(id);
    Reached("restaurant " + std::to_string(at + 1));
  }
  if (at < chain.size()) report_.restaurantsReached = std::max(report_.restaurantsReached, static_cast<int>(at) + 1);
}

bool PlayerBot::Look() {
  if (FollowGuide()) return true;
  // While the tutorial runs, only what it points at reacts.
  if (FirstGuideRunning()) return false;
  if (Collect() || InOfferDialog()) return true;
  const std::string top = TopScreen();
  if (top == "MainUI") return OnMainScreen();
  if (top == "MachineUI" || top == "DeptUI") return InUpgradeScreen(top);
  if (top == "ManageUI") return InListScreen("ManageUI", "ScrollList", "button_unlock");
  if (top == "ExpandUI") return InListScreen("ExpandUI", "scroll", "button_build");
  if (top == "ImproveUI") return InListScreen("ImproveUI", "list", "button_up");
  if (top == "WatchAdUI") return InBoostScreen();
  if (top == "SettingUI") return Press(UIDriver::Screen("SettingUI"), "button_exit");
  return false;  // e.g. only the resource bar: the main screen is on its way
}

bool PlayerBot::FollowGuide() {
  if (Press(UIDriver::Screen("GuideUI"), "button_next")) return true;
  if (!TapUnderFinger().empty()) return true;
  const R::GuideConf* row = R::GuideDataMGR::Instance().GetCurConf();
  if (!row) return false;
  // An eager player taps the upgrade of the screen the arrow's object opened before the
  // guide points at it.
  const UIView machine = UIDriver::Screen("MachineUI");
  if (FirstGuideRunning() && !OnStack("GuideFingerUI") && Press(machine, "button_upgrade")) return true;
  // The object the arrow marks, while no screen of it is open.
  const std::string top = TopScreen();
  if (row->enableToggle.empty() || (top != "ResourceBarUI" && top != "MainUI")) return false;
  if (!engine::find::ByName(row->enableToggle) || !UIDriver::TapWorld(row->enableToggle)) return false;
  nextLook_ = engine::time::NowPrecise() + kQuickLook;
  return true;
}

// The return screen: x3 for diamonds when the player has them, else the advertised x2,
// else the plain collect.
bool PlayerBot::Collect() {
  const UIView back = UIDriver::Screen("ReturnUI");
  if (!back.valid()) return false;
  const int diamonds = R::DataMGR::Instance().diamond;
  if (Press(back, "button_triple")) {
    report_.tripleCollects += R::DataMGR::Instance().diamond < diamonds;
    return true;
  }
  return Press(back, "button_double") || Press(back, "button_continue");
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
    if (row.Page("n0/c1") == 1 && Press(row, "n0")) return true;
  }
  if (TapTips()) return true;
  for (int i = 0, n = main.ListCount("slidelist"); i < n; ++i)
    if (Press(main.Row("slidelist", i), "button_acc")) return true;
  // A button whose screen does not open is passed over.
  if (main.Visible("button_manage/highlight") && Press(main, "button_manage") && OnStack("ManageUI")) return true;
  if (main.Visible("button_expand/highlight") && Press(main, "button_expand") && OnStack("ExpandUI")) return true;
  const double now = engine::time::NowPrecise();
  if (now >= nextImprove_ && Shown("text_diamond").value_or(0) > 0) {
    nextImprove_ = now + kImproveEvery;
    if (Press(main, "button_improve")) return true;
  }
  // No profit boost runs (the main screen's clock is hidden), or a reward may wait.
  if (now >= nextBoost_ && (main.Page("c1") == 0 || main.Visible("button_ad/highlight"))) {
    nextBoost_ = now + kBoostEvery;
    boostTabsTaken_ = 0;
    if (Press(main, "button_ad")) return true;
  }
  // A player looks at the settings once.
  if (!settingsSeen_ && Press(main, "button_setting")) {
    settingsSeen_ = true;
    return true;
  }
  return TapNextObject();
}

// The tips jar in the scene, while it shows its normal look.
bool PlayerBot::TapTips() {
  R::DyUIMGR* panels = R::DyUIMGR::Instance();
  engine::Entity* jar = panels ? panels->tips.get() : nullptr;
  R::TipsUI* tips = jar && jar->activeInHierarchy() ? jar->GetComponent<R::TipsUI>() : nullptr;
  if (!tips || !tips->_mainView) return false;
  const UIView view(tips->_mainView, "tips");
  const double money = R::DataMGR::Instance().dollar;
  if (view.Page("c1") != 0 || !Press(view, "button_tips")) return false;
  report_.tips += R::DataMGR::Instance().dollar > money;
  return true;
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
    return true;
  }
  return Press(view, "button_exit");
}

// The first row of the screen's list whose button can be pressed, else the screen's exit:
// machines to unlock, restaurants to build, improvements the diamonds buy (one a look, a
// purchase rebuilds the rows).
bool PlayerBot::InListScreen(const char* screen, const char* list, const char* button) {
  const UIView view = UIDriver::Screen(screen);
  for (int i = 0, n = view.ListCount(list); i < n; ++i)
    if (Press(view.Row(list, i), button)) return true;
  return Press(view, "button_exit");
}

// The boost of each tab once a visit when it can be taken, and the daily reward when it
// waits.
bool PlayerBot::InBoostScreen() {
  const UIView boost = UIDriver::Screen("WatchAdUI");
  if (Press(boost, "button_claim")) return true;
  const int tab = boost.Page("c2");
  if (tab >= 0 && tab < 2 && !(boostTabsTaken_ & (1 << tab))) {
    boostTabsTaken_ |= 1 << tab;
    const auto& ads = R::AdDataMGR::Instance();
    const R::WatchADType type = tab == 0 ? R::WatchADType::PROFITS : R::WatchADType::CAR_RAT;
    const int32_t before = ads.GetData(type).awardTimer;
    if (Press(boost, "button_watchAd")) {
      report_.boosts += ads.GetData(type).awardTimer > before;
      return true;
    }
  }
  if (tab == 0 && !(boostTabsTaken_ & 2) && Press(boost, "button_tab_carrate")) return true;
  return Press(boost, "button_exit");
}

}  // namespace runner
