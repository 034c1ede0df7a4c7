/*
 * Loads the design tables through the game's own table holders and tests the values and
 * cross-references in them. Checker::Run takes the steps in a fixed order and stops at the first
 * broken constraint; warnings pile up without stopping it, and the summary is written only when
 * every step has passed. The order matters: loading fills the copies of the guide and task rows,
 * the restaurant step builds the chain that later steps walk, and the department step proves that
 * the rows later steps dereference exist. The engine must already be running on the same folder.
 */
#include "table_checks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/design_table.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/world_tables.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/guide_confs.h"
#include "restaurant/progress/guide_screens.h"
#include "restaurant/progress/task_confs.h"

namespace tablecheck {

namespace {

namespace R = Tovu::Restaurant;
using R::ControlType;
using R::DeptType;
using R::ImproveType;

// Uses the default stream format, so floating values appear in messages with six significant
// digits: 1234567.0 comes out as 1.23457e+06.
template <class... A>
std::string Str(const A&... parts) {
  std::ostringstream os;
  (os << ... << parts);
  return os.str();
}

// "1 scene", "3 scenes".
std::string Count(size_t n, const std::string& noun) { return Str(n, " ", noun, n == 1 ? "" : "s"); }

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The count of seats or lots at a level, as the departments compute it.
int NumAt(const R::DeptConf& d, int level) {
  // The fraction is dropped: initial 4 and growth 0.5 at level 4 make 5.5, so 5. Converting a
  // float that does not fit an int is undefined, hence the 0 for NaN, infinity and anything from
  // 2e9 up.
  const float v = d.initial + d.growth * static_cast<float>(level - 1);
  return std::isfinite(v) && std::fabs(v) < 2e9f ? static_cast<int>(v) : 0;
}

// The path names a scene may carry. The message in Scenes spells them out again, so a new network
// has to be added in both places.
const char* kPathNetworks[] = {"Path_Min", "Path_Mid", "Path_Max"};

// The array length is deduced, so a longer list needs no change here. Each comparison is by
// content, because one side is a std::string.
template <size_t N>
bool OneOf(const std::string& s, const char* const (&names)[N]) {
  for (const char* n : names)
    if (s == n) return true;
  return false;
}

using GuideRow = R::GuideConf;
using TaskRow = R::TaskConf;
using R::CameraFallowType;
using R::GuideMessage;
using R::GuideType;
using R::MoneyType;
using R::TaskType;

// The step moves on by itself or by the dialog's button, not by a message.
bool Advances(const GuideRow& g) { return g.clickToNext || (g.enableDuration && g.duration >= 0); }

// Guide messages nothing in the game sends.
bool NeverSent(GuideMessage m) {
  // Guides refuses any row triggered by one of these. A message that the game starts to send has
  // to leave this list, or valid rows will fail.
  return m == GuideMessage::DINE_SORTING_BEGIN || m == GuideMessage::DINE_SORTING_END || m == GuideMessage::SHOW_TASK ||
         m == GuideMessage::AD_UI_CLOSE || m == GuideMessage::NEW_RESTARANT;
}

// The screen whose player action, or whose opening, sends a guide message, and the mask
// target of its exit; none for the messages of the world, the main screen (it has no
// exit), the task rows and the closes themselves (closing is what moves such a step on).
struct SendingScreen {
  // A null name means that no closable screen is involved, and FirstGuideKeepsItsScreens then has
  // nothing to test for the step.
  const char* name = nullptr;  // as the screen stack knows it
  R::MaskType exit = R::MaskType::NONE;
  bool opening = false;  // sent when the screen has opened: it is not open yet at the step
};
SendingScreen SenderOf(GuideMessage m) {
  using M = R::MaskType;
  // The opening of a screen and an action on it are separate entries with the same name. Only the
  // opening ones carry true, since a mask can not yet lie on a screen that is still to open.
  switch (m) {
    case GuideMessage::MACHINE_UI_OPEN: return {"MachineUI", M::MACHINE_UI_CLOSE, true};
    case GuideMessage::MACHINE_UP_LEVEL: return {"MachineUI", M::MACHINE_UI_CLOSE};
    case GuideMessage::DEPT_UI_OPEN: return {"DeptUI", M::DEPT_UI_CLOSE, true};
    case GuideMessage::DEPT_UP_LEVEL: return {"DeptUI", M::DEPT_UI_CLOSE};
    case GuideMessage::MAMAGE_UI_OPEN: return {"ManageUI", M::BUTTON_MANAGE_CLOSE, true};
    case GuideMessage::UNLOCK_MACHINE: return {"ManageUI", M::BUTTON_MANAGE_CLOSE};
    case GuideMessage::EXPAND_UI_OPEN: return {"ExpandUI", M::NONE, true};
    case GuideMessage::UNLOCK_RESTARANT: return {"ExpandUI"};
    case GuideMessage::AD_UI_OPEN: return {"WatchAdUI", M::NONE, true};
    default: return {};
  }
}

// A part of the UI package a guide row relies on: a component, and a child of it ("a/b";
// empty for the component alone).
struct PackagePart {
  // Both pointers refer to string literals, so parts can be copied and kept freely. The child is
  // never null; an empty string asks for the component alone.
  const char* component;
  const char* child;
};

// Where each mask type's target is: the component of the screen the game looks it up on,
// and the widget its rectangle getter reads (for the list targets, the list and the
// row's widget).
std::vector<PackagePart> TargetParts(R::MaskType type) {
  using M = R::MaskType;
  // Names must match the UI package exactly, since GuideParts looks each of them up. A list target
  // gives two parts, the list and the widget in its row. A type without a target gives none, so
  // nothing is tested for it.
  switch (type) {
    case M::MACHINE_UP_LEVEL: return {{"UI_FullScreen_Machine", "button_upgrade"}};
    case M::MACHINE_UI_CLOSE: return {{"UI_FullScreen_Machine", "button_exit"}};
    case M::DEPT_UP_LEVEL: return {{"UI_FullScreen_Dept", "button_upgrade"}};
    case M::DEPT_UI_CLOSE: return {{"UI_FullScreen_Dept", "button_exit"}};
    case M::RATING: return {{"UI_FullScreen_ResBar", "n12"}};
    case M::TASK: return {{"UI_FullScreen_Task", "tasklist"}, {"UI_ListItem_Task", "n0"}};
    case M::PRESTIGE: return {{"UI_FullScreen_ResBar", "prestige"}};
    case M::AD: return {{"UI_FullScreen_Main", "button_ad"}};
    case M::AD_PROFITS: return {{"UI_FullScreen_WatchAd", "button_tab_profits"}};
    case M::AD_CAR: return {{"UI_FullScreen_WatchAd", "button_tab_carrate"}};
    case M::BUTTON_MANAGE: return {{"UI_FullScreen_Main", "button_manage"}};
    case M::BUTTON_UNLOCK_MACHINE: return {{"UI_FullScreen_Manage", "ScrollList"}, {"UI_ListItem_Manage", "button_unlock"}};
    case M::BUTTON_MANAGE_CLOSE: return {{"UI_FullScreen_Manage", "button_exit"}};
    case M::BUTTON_EXPAND: return {{"UI_FullScreen_Main", "button_expand"}};
    default: return {};
  }
}

// Every part of the package a row opens, closes, places or points at.
std::vector<PackagePart> PartsOf(const GuideRow& g) {
  // The same part can be listed twice, for example tasklist when a row has enableTask and a mask
  // on TASK. It is then just looked up twice.
  std::vector<PackagePart> parts;
  if (g.enableDialog) parts.insert(parts.end(), {{"UI_FullScreen_Guide", "button_next"}, {"UI_FullScreen_Guide", "text_guide"}});
  if (g.enableTask || g.closeTask) parts.push_back({"UI_FullScreen_Task", "tasklist"});
  if (g.closeAD) parts.push_back({"UI_FullScreen_WatchAd", ""});
  if (g.enableMainUI) parts.push_back({"UI_FullScreen_Main", ""});
  if (g.enableArrow) parts.push_back({"UI_InScene_Arrow", ""});
  if (g.enableMask) parts.push_back({"UI_FullScreen_GuideMask", "mask"});
  // The first guide's mask takes the touches around its target with these.
  if (g.enableMask && g.guideType == GuideType::FIRST)
    for (const char* cover : {"cover_top", "cover_bottom", "cover_left", "cover_right"})
      parts.push_back({"UI_FullScreen_GuideMask", cover});
  if (g.enableHighlight) parts.push_back({"UI_FullScreen_GuideHighlight", "highlight"});
  if (g.enableFinger) parts.push_back({"UI_FullScreen_GuideFinger", "n1"});
  // The target matters only if a mask, highlight or finger uses it; a maskType left in a row with
  // all three off is not tested.
  if (g.enableMask || g.enableHighlight || g.enableFinger)
    for (const PackagePart& p : TargetParts(g.maskType)) parts.push_back(p);
  return parts;
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms,
// no surrogates, nothing above U+10FFFF. Gives the offset of the first bad byte.
std::optional<size_t> BadUtf8(std::string_view text) {
  // Read as unsigned char, because with a signed char every byte from 0x80 up would be negative
  // and miss the range tests below.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned c = p[i];
    // ASCII bytes stand alone. For the rest, the first byte fixes the length of the sequence and,
    // in four cases, a narrower range for the second byte.
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII. They fall
    // through to the last branch, as do stray continuation bytes (80 to BF) and F5 to FF.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      // The narrowed second byte does the work: F4 90 80 80 would be U+110000 and fails because 90
      // is above 8F. In the same way ED A0 80, which is U+D800, fails because A0 is above 9F.
      len = 4;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is bad, and this test also keeps the loop below
    // from reading past the end.
    if (i + len > n) return i;
    // Only the second byte has the special range; later ones may be anything from 80 to BF. The
    // offset returned is that of the first byte of the sequence, not of the byte that broke it.
    for (size_t k = 1; k < len; ++k) {
      const unsigned b = p[i + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return i;
    }
    i += len;
  }
  return std::nullopt;
}

// One checker serves one run. The steps share the report, the copied guide and task rows and the
// restaurant chain, and each returns false once it has recorded a failure.
class Checker {
 public:
  explicit Checker(std::string gameData) : gameData_(std::move(gameData)) {}

  Report Run() {
    // The && chain stops at the first false, and steps rely on those before them: Load rules out
    // empty tables, Chain fills chain_, and Depts proves that the departments exist which Ratings,
    // Controls and others look up. Moving a step forward can make it dereference null or walk an
    // empty chain.
    if (Utf8() && Load() && Global() && Chain() && Depts() && Ratings() && Machines() && Improves() && Scenes() && Controls() && Models() &&
        Effects() && Panels() && Guides() && GuideParts() && Tasks())
      Summarise();
    // A member is not moved on return by itself, so the move is spelled out. It leaves report_
    // emptied, so Run is good for one call.
    return std::move(report_);
  }

 private:
  // Always returns false, which lets a check record its problem and leave in one statement. Only
  // the first problem is kept.
  bool Fail(const std::string& table, const std::string& problem) {
    if (!report_.broken) report_.broken = Broken{table, problem};
    return false;
  }
  void Warn(const std::string& text) { report_.warnings.push_back(text); }

  // Every table, headers included, is UTF-8: its texts reach the screens and the save.
  bool Utf8() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Looks at the folder itself, not at subfolders, and the extension must be lower case to
    // match.
    for (const auto& e : std::filesystem::directory_iterator(gameData_, ec))
      if (e.path().extension() == ".csv") files.push_back(e.path());
    // Directory order is not defined. Sorting makes the same broken file come first on every run
    // and every machine.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto bad = BadUtf8(text);
      if (!bad) continue;
      const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(*bad), '\n');
      return Fail(f.stem().string(), Str("line ", line, " is not valid UTF-8 (byte ", *bad, ")"));
    }
    return true;
  }

  // Every table through the game's loaders; any error they log is a broken table.
  bool Load() {
    // Has to be in place before the first Instance() call below, because errors found by the
    // loaders reach this step only as log lines.
    engine::log::Capture capture;
    R::GlobalDataConf::Instance();
    R::SceneConfs::Instance();
    R::RestarantConfs::Instance();
    R::DeptsConfs::Instance();
    R::MachineConfs::Instance();
    R::ImproveConfs::Instance();
    R::ControlConfs::Instance();
    R::DyModelConfs::Instance();
    R::FxConfs::Instance();
    R::InSceneConfs::Instance();
    // Guide and task rows are copied into members, and from here on they stay unchanged: Guides
    // keeps pointers to its rows and Tasks keeps indexes into its own.
    guides_ = R::GuideConfs::Instance().confs;
    tasks_ = R::TaskConfs::Instance().confs;
    // Lines are taken in the order they were logged, so the first error names the table, and
    // warnings logged before it are kept in the report.
    for (const auto& line : capture.Lines()) {
      if (line.level == engine::log::Level::Warning) Warn(line.text);
      if (line.level != engine::log::Level::Error) continue;
      const size_t csv = line.text.find(".csv");
      // Cuts the table name out of the message. From "cannot read GameData/DeptData.csv" the part
      // before .csv is taken, then what follows the last slash or space, giving DeptData. A line
      // without .csv is filed under "tables".
      std::string table = csv == std::string::npos ? "tables" : line.text.substr(0, csv);
      const size_t slash = table.find_last_of("/ ");
      if (slash != std::string::npos) table = table.substr(slash + 1);
      return Fail(table, line.text);
    }
    const std::pair<const char*, size_t> counts[] = {
        {"GlobalData", 1},  // checked below through the holder
        {"SceneData", R::SceneConfs::Instance().confs.size()},
        {"RestaurantData", R::RestarantConfs::Instance().confs.size()},
        {"DeptData", R::DeptsConfs::Instance().confs.size()},
        {"MachineData", R::MachineConfs::Instance().configs.size()},
        {"ImproveData", R::ImproveConfs::Instance().confs.size()},
        {"ControlData", R::ControlConfs::Instance().confs.size()},
        {"DynModelData", R::DyModelConfs::Instance().confs.size()},
        {"FxData", R::FxConfs::Instance().confs.size()},
        {"InSceneUIData", R::InSceneConfs::Instance().confs.size()},
        {"GuideData", guides_.size()},
        {"TaskData", tasks_.size()},
    };
    // Later steps call front() on several of these lists, which is undefined on an empty one, so
    // emptiness has to be settled here.
    for (const auto& [name, n] : counts)
      if (n == 0) return Fail(name, "has no rows");
    // The holder keeps a single record and can not tell how many rows were read, so the table is
    // opened once more just to count them.
    R::DesignTable global("GlobalData");
    if (global.size() == 0) return Fail("GlobalData", "has no rows");
    if (global.size() > 1) Warn(Str("GlobalData has ", global.size(), " rows; the last one is used"));
    return true;
  }

  bool Global() {
    const auto& g = R::GlobalDataConf::Instance();
    const char* t = "GlobalData";
    // Written as !(x > 0) because every comparison with NaN is false: this form refuses NaN, while
    // x <= 0 would let it through. The same form is used further down.
    if (!(g.machine_upcost_k > 0) || !(g.machine_upcost_r > 0)) return Fail(t, "machine_upcost_k and machine_upcost_r must be above 0");
    // The cost of level L grows as k^(r*L-1). With k at 1 every level costs the same, and below 1
    // the cost falls. That is playable, so it is a warning and not a failure.
    if (g.machine_upcost_k <= 1) Warn("GlobalData machine_upcost_k is not above 1: machine levels never get dearer");
    if (g.dining_time <= 0) return Fail(t, "dining_time must be above 0");
    if (g.eatin_walk_time < 0) return Fail(t, "eatin_walk_time must not be negative");
    if (!(g.product_refresh_time > 0)) return Fail(t, "product_refresh_time must be above 0");
    // A minimum of 5 with a maximum of 5 leaves no value to draw, and 5 with 6 can give only 5.
    // The tips range below follows the same rule.
    if (g.vipAd_reward_min < 0 || g.vipAd_reward_min >= g.vipAd_reward_max)
      return Fail(t, "vipAd_reward_min must be below vipAd_reward_max (the upper bound is excluded)");
    if (g.tips_reward_min < 0 || g.tips_reward_min >= g.tips_reward_max)
      return Fail(t, "tips_reward_min must be below tips_reward_max (the upper bound is excluded)");
    // Unlike the two reward ranges, equal bounds are accepted here, so 0 and 0 pass.
    if (g.extra_guests_min < 0 || g.extra_guests_min > g.extra_guests_max)
      return Fail(t, "extra_guests_min must not be above extra_guests_max");
    // Zoom limits of 3 and 8 with a default of 5 pass. The default may equal either limit.
    if (!(g.camera_size_min > 0 && g.camera_size_min <= g.camera_size_default && g.camera_size_default <= g.camera_size_max))
      return Fail(t, "camera sizes must rise: 0 < camera_size_min <= camera_size_default <= camera_size_max");
    if (!(g.camera_speed > 0)) return Fail(t, "camera_speed must be above 0");
    if (!(g.cashier1 > 0 && g.cashier2 > 0 && g.cashier3 > 0)) return Fail(t, "cashier1, cashier2 and cashier3 must be above 0");
    if (!(g.move_speed_customer > 0 && g.move_speed_car > 0)) return Fail(t, "move speeds must be above 0");
    if (!(g.queue_dis_char > 0.4f)) return Fail(t, "queue_dis_char must be above 0.4");
    if (!(g.queue_dis_car > 3)) return Fail(t, "queue_dis_car must be above 3");
    if (!(g.expected_customer_num >= 1)) return Fail(t, "expected_customer_num must be at least 1");
    if (g.daily_task_cd <= 0) return Fail(t, "daily_task_cd must be above 0");
    if (g.daily_task_reward_num < 0 || g.triple_profits_cost < 0) return Fail(t, "diamond amounts must not be negative");
    if (g.customer_models.empty() || g.car_models.empty()) return Fail(t, "customer_models and car_models must name templates");
    if (g.employee_model.empty() || g.bus_models.empty()) return Fail(t, "employee_model and bus_models must name templates");
    return true;
  }

  // The highest rating restaurant `r` allows: staff, parking and dining at their caps.
  int MaxRating(const R::RestarantConf& r) const {
    // A sum of level caps: staff 10, parking 5 and dining 8 allow a rating of 23. Ratings is the
    // sole caller and runs after Depts, so the staff row is there by then.
    const R::DeptConf* staff = R::DeptsConfs::Instance().FindByType(DeptType::DT_STAFFS);
    return (staff ? staff->max_level : 1) + r.parking_maxlv + r.seat_maxlv;
  }

  // Follows next from the first row of the table and stores the rows met in chain_, in play order.
  // The table's first row is therefore the starting restaurant, wherever the others stand.
  bool Chain() {
    const char* t = "RestaurantData";
    const auto& rows = R::RestarantConfs::Instance().confs;
    const auto& machines = R::MachineConfs::Instance().configs;
    // Duplicate IDs are ruled out before the walk, since the walk finds restaurants by ID and
    // could not tell two of the same name apart.
    std::set<std::string> ids;
    for (const auto& r : rows) {
      if (r.ID.empty()) return Fail(t, "a row has no ID");
      if (!ids.insert(r.ID).second) return Fail(t, Str("the ID ", r.ID, " is used twice"));
    }
    std::set<std::string> inChain;
    // Ends at an empty next. Each ID is recorded before it is looked up, so a ring such as A > B >
    // A stops with "comes round to A again" and does not loop for ever.
    for (std::string id = rows.front().ID; !id.empty();) {
      if (!inChain.insert(id).second) return Fail(t, Str("the chain comes round to ", id, " again"));
      const R::RestarantConf* r = R::RestarantConfs::Instance().Find(id);
      if (!r) return Fail(t, Str("next names no restaurant: ", id));
      chain_.push_back(r);
      id = r->next;
    }
    // A restaurant outside the chain is only a warning. Its row is still tested below, but the
    // steps that walk chain_ pass it by.
    for (const auto& r : rows)
      if (!inChain.count(r.ID)) Warn(Str("RestaurantData ", r.ID, " is not reached from the first restaurant"));
    for (const auto& r : rows) {
      const std::string at = Str(r.ID, ": ");
      if (!R::SceneConfs::Instance().Find(r.scene_type))
        return Fail(t, Str(at, "scene_type ", r.scene_type, " names no SceneData row"));
      if (r.outer_scene.empty()) return Fail(t, at + "outer_scene is empty");
      if (!(r.ratio > 0)) return Fail(t, at + "ratio must be above 0");
      if (r.cost < 0 || r.cash < 0 || r.unlock_prestige < 0) return Fail(t, at + "cost, cash and unlock_prestige must not be negative");
      if (r.cashier < 1 || r.sorter < 1) return Fail(t, at + "cashier and sorter must be at least 1");
      if (!(r.car_rate > 0)) return Fail(t, at + "car_rate must be above 0");
      if (r.seat_maxlv < 1 || r.parking_maxlv < 1) return Fail(t, at + "seat_maxlv and parking_maxlv must be at least 1");
      if (r.machine_num < 1) return Fail(t, at + "machine_num must be at least 1");
      if (static_cast<size_t>(r.machine_num) > machines.size())
        return Fail(t, Str(at, "machine_num ", r.machine_num, " is more than the ", machines.size(), " machines"));
      // With machines M1, M2, M3 in the table, a restaurant with two must list M1 then M2. Ratings
      // counts on this when it reads machines[i] in place of looking up the listed ID.
      for (size_t i = 0; i < r.machineIDs.size(); ++i)
        if (r.machineIDs[i] != machines[i].ID)
          return Fail(t, Str(at, "machine", i + 1, " is ", r.machineIDs[i],
                             "; each restaurant's machines must be the first rows of MachineData in order (",
                             machines[i].ID, " here)"));
      // A toggle must lead to one thing only. Opens asks the departments first, so a machine
      // sharing a department's toggle would be taken for the department.
      std::set<std::string> toggles;
      for (const auto& tg : r.machineToglles) {
        if (tg.empty()) return Fail(t, at + "a machine toggle is empty");
        if (!toggles.insert(tg).second) return Fail(t, Str(at, "the toggle ", tg, " is used twice"));
        DeptType type;
        if (DeptToggle(tg, type)) return Fail(t, Str(at, "the toggle ", tg, " is also a department's"));
      }
      // The size test comes first and guards the index. Ratings later reads stars[9] without a
      // test of its own.
      if (r.stars.size() != 10 || r.stars[0] <= 0) return Fail(t, at + "star1 must be above 0");
      // Equal neighbours fail too: 5, 5 is refused because two stars would be earned at the same
      // rating.
      for (size_t i = 1; i < r.stars.size(); ++i)
        if (r.stars[i] <= r.stars[i - 1]) return Fail(t, Str(at, "stars must rise strictly (star", i + 1, ")"));
    }
    // The tutorial upgrades the first machine once: the first restaurant's cash pays for it.
    const auto& g = R::GlobalDataConf::Instance();
    // The cost curve at level 1, where r*L-1 becomes r-1. With cost_basic 10, k 2 and r 3 it is 10
    // * 2^2 = 40, so starting cash of 40 passes and 39 fails.
    const double firstCost = machines.front().cost_basic * std::pow(static_cast<double>(g.machine_upcost_k),
                                                                     static_cast<double>(g.machine_upcost_r) - 1.0);
    if (rows.front().cash < firstCost)
      return Fail(t, Str(rows.front().ID, ": cash ", rows.front().cash, " does not pay the first upgrade of ",
                         machines.front().ID, " (", firstCost, ")"));
    return true;
  }

  // Ratings the departments can reach, once the department table is known to be whole.
  bool Ratings() {
    const char* t = "RestaurantData";
    const auto& machines = R::MachineConfs::Instance().configs;
    for (const auto& r : R::RestarantConfs::Instance().confs) {
      const std::string at = Str(r.ID, ": ");
      // Chain has proved that the stars rise strictly, so if the tenth can be reached all the
      // others can.
      if (r.stars[9] > MaxRating(r))
        return Fail(t, Str(at, "star10 ", r.stars[9], " is above the highest rating ", MaxRating(r),
                           " (staff max_level + parking_maxlv + seat_maxlv)"));
      // Starts at 1, so the unlock_rating of the first machine is not held against the cap.
      for (size_t i = 1; i < r.machineIDs.size(); ++i)
        if (machines[i].unlock_rating > MaxRating(r))
          return Fail(t, Str(at, "machine ", machines[i].ID, " needs rating ", machines[i].unlock_rating,
                             ", above the highest rating ", MaxRating(r)));
    }
    return true;
  }

  // Sets type only when it returns true. Callers pass an uninitialised variable, so it must not be
  // read after false.
  bool DeptToggle(const std::string& name, DeptType& type) const {
    for (const auto& d : R::DeptsConfs::Instance().confs)
      if (Contains(d.toggle_names, name)) {
        type = d.type;
        return true;
      }
    return false;
  }

  // The highest level the department can reach anywhere in the chain. Dining and parking are
  // capped by each restaurant, so with seat_maxlv 5, 8 and 6 the answer is 8; other departments
  // use their own max_level.
  int DeptCap(const R::DeptConf& d) const {
    int cap = d.max_level;
    if (d.type == DeptType::DT_DINING || d.type == DeptType::DT_PARKING) {
      cap = 0;
      for (const auto* r : chain_) cap = std::max(cap, d.type == DeptType::DT_DINING ? r->seat_maxlv : r->parking_maxlv);
    }
    return cap;
  }

  bool Depts() {
    const char* t = "DeptData";
    const auto& rows = R::DeptsConfs::Instance().confs;
    std::set<std::string> ids;
    std::map<DeptType, int> kinds;
    for (const auto& d : rows) {
      const std::string at = Str(d.ID, ": ");
      if (d.ID.empty()) return Fail(t, "a row has no ID");
      if (!ids.insert(d.ID).second) return Fail(t, Str("the ID ", d.ID, " is used twice"));
      if (d.type == DeptType::DT_NONE) return Fail(t, at + "type is empty");
      // FindByType hands back a single row for a type, so a second one of the same type could not
      // be reached through it.
      if (++kinds[d.type] > 1) return Fail(t, Str("two rows of type ", R::EnumName(d.type)));
      if (d.toggle_names.empty()) return Fail(t, at + "toggle_name is empty");
      if (d.max_level < 1) return Fail(t, at + "max_level must be at least 1");
      // Every level up to max_level needs a cost column; extra columns are accepted, and their
      // costs must still not be negative.
      if (d.up_costs.size() < static_cast<size_t>(d.max_level))
        return Fail(t, Str(at, "max_level ", d.max_level, " but only ", d.up_costs.size(), " cost columns"));
      for (double c : d.up_costs)
        if (c < 0) return Fail(t, at + "a level cost is negative");
    }
    // The code below and later steps dereference what FindByType returns without a null test, so
    // the presence of these rows must be proved first.
    for (DeptType k : {DeptType::DT_ORDER, DeptType::DT_PAY, DeptType::DT_SORTING, DeptType::DT_CASHIER,
                       DeptType::DT_DINING, DeptType::DT_PARKING, DeptType::DT_STAFFS})
      if (!kinds.count(k)) return Fail(t, Str("no row of type ", R::EnumName(k)));
    const auto* staff = R::DeptsConfs::Instance().FindByType(DeptType::DT_STAFFS);
    if (!(staff->initial > 0)) return Fail(t, "DT_STAFFS initial must be above 0: every service takes 60 / efficiency seconds");
    for (DeptType k : {DeptType::DT_DINING, DeptType::DT_PARKING}) {
      const auto* d = R::DeptsConfs::Instance().FindByType(k);
      if (!(d->initial >= 1)) return Fail(t, Str(R::EnumName(k), " initial must be at least 1"));
      // Looks at the restaurants of the chain only. With 10 as max_level, a restaurant that allows
      // level 12 would have no cost for levels 11 and 12.
      for (const auto* r : chain_) {
        const int cap = k == DeptType::DT_DINING ? r->seat_maxlv : r->parking_maxlv;
        if (cap > d->max_level)
          return Fail(t, Str(R::EnumName(k), " max_level ", d->max_level, " is below ", r->ID, "'s ",
                             k == DeptType::DT_DINING ? "seat_maxlv " : "parking_maxlv ", cap,
                             ": levels past the cost columns would be free"));
      }
    }
    return true;
  }

  bool Machines() {
    const char* t = "MachineData";
    std::set<std::string> ids;
    for (const auto& m : R::MachineConfs::Instance().configs) {
      const std::string at = Str(m.ID, ": ");
      if (m.ID.empty()) return Fail(t, "a row has no ID");
      if (!ids.insert(m.ID).second) return Fail(t, Str("the ID ", m.ID, " is used twice"));
      // Guards the index further down: with no segment there would be no last ratio to read.
      if (m.segLevelMax < 1) return Fail(t, at + "seg_num must be at least 1");
      // Starting at 1 forces the first seg_max to be at least 2. After that 25, 50, 100 passes,
      // while 25, 25 fails because the second segment would hold no level.
      int previous = 1;
      double earlier = 1;
      for (int s = 1; s <= m.segLevelMax; ++s) {
        const R::Seg& seg = m.segList[static_cast<size_t>(s)];
        if (seg.seg_max <= previous) return Fail(t, Str(at, "seg_max", s, " must be above ", previous));
        if (!(seg.seg_ratio > 0)) return Fail(t, Str(at, "seg_ratio", s, " must be above 0"));
        // Multiplies the ratios of all segments but the last, for the comparison after the loop.
        if (s < m.segLevelMax) earlier *= seg.seg_ratio;
        previous = seg.seg_max;
      }
      const double last = m.segList[static_cast<size_t>(m.segLevelMax)].seg_ratio;
      // Compares the last ratio raised to the number of earlier segments with their product.
      // Ratios 2, 3, 2 give 2^2 = 4 against 6 and warn; 2, 3, 3 give 9 and do not. A single
      // segment compares 1 with 1 and stays quiet.
      if (std::pow(last, m.segLevelMax - 1) < earlier)
        Warn(Str("MachineData ", m.ID, ": the price at the cap falls below the level before (last seg_ratio^",
                 m.segLevelMax - 1, " < ", earlier, ")"));
      if (!(m.price_basic > 0)) return Fail(t, at + "price_basic must be above 0");
      if (m.price_growth < 0) return Fail(t, at + "price_growth must not be negative");
      if (!(m.cost_basic > 0)) return Fail(t, at + "cost_basic must be above 0");
      if (m.unlock_cost < 0 || m.unlock_rating < 0) return Fail(t, at + "unlock_cost and unlock_rating must not be negative");
      if (m.model.empty() || m.product_model.empty()) return Fail(t, at + "model and product_model must name templates");
    }
    return true;
  }

  bool Improves() {
    const char* t = "ImproveData";
    std::set<std::string> ids, related;
    std::set<int> kinds;
    for (const auto& i : R::ImproveConfs::Instance().confs) {
      const std::string at = Str(i.ID, ": ");
      if (i.ID.empty()) return Fail(t, "a row has no ID");
      if (!ids.insert(i.ID).second) return Fail(t, Str("the ID ", i.ID, " is used twice"));
      const int kind = static_cast<int>(i.improve_type);
      if (kind == 0) return Fail(t, at + "improve_type is empty: its ratio would be 0");
      kinds.insert(kind);
      if (i.max_level < 1) return Fail(t, at + "max_level must be at least 1");
      // Written as l + 1 < size because size() - 1 would wrap round to a huge number on an empty
      // list. The last entry is not tested.
      for (size_t l = 0; l + 1 < i.up_costs.size(); ++l)
        if (i.up_costs[l] <= 0) return Fail(t, Str(at, "up_cost", l + 1, " must be above 0"));
      if (!(i.growth > 0)) return Fail(t, at + "growth must be above 0");
      if (i.improve_type == ImproveType::IMT_MACHINE_PRICE_RATIO && !R::MachineConfs::Instance().Find(i.relateID))
        return Fail(t, Str(at, "relateID ", i.relateID, " names no machine"));
      if (i.improve_type == ImproveType::IMT_DEPT_EFFICIENCY_RATIO && !R::DeptsConfs::Instance().FindByID(i.relateID))
        return Fail(t, Str(at, "relateID ", i.relateID, " names no department"));
      // Depends on the numeric order of the enum: a new kind inserted below 3 would change which
      // kinds have to leave relateID empty.
      if (kind >= 3 && !i.relateID.empty())
        return Fail(t, Str(at, "relateID must be empty for ", R::EnumName(i.improve_type),
                           ": the ratio would also apply to ", i.relateID));
      // The set is shared by all kinds, so a machine or department may be named by one improvement
      // in the whole table.
      if (!i.relateID.empty() && !related.insert(i.relateID).second)
        return Fail(t, Str(at, "a second improvement of ", i.relateID, " never applies (the first row wins)"));
    }
    for (ImproveType k : {ImproveType::IMT_ONE_CAR_MUTI_PERSOPN_PR, ImproveType::IMT_ONLINE_TIPS_PROFIT,
                          ImproveType::IMT_VIP_AD_PROFIT})
      if (!kinds.count(static_cast<int>(k))) return Fail(t, Str("no row of kind ", R::EnumName(k)));
    return true;
  }

  bool Scenes() {
    const char* t = "SceneData";
    for (const auto& [id, s] : R::SceneConfs::Instance().confs) {
      const std::string at = Str(id, ": ");
      if (s.inner_scene.empty()) return Fail(t, at + "inner_scene is empty");
      if (!OneOf(s.path, kPathNetworks)) return Fail(t, Str(at, "path ", s.path, " is not Path_Min, Path_Mid or Path_Max"));
      // Only x and z are held to the borders; the height is free. A position exactly on a border
      // passes.
      const auto& p = s.camera_pos_default;
      if (p.x < s.camera_border_min.x || p.x > s.camera_border_max.x || p.z < s.camera_border_min.z ||
          p.z > s.camera_border_max.z)
        return Fail(t, at + "camera_pos_default lies outside the camera borders");
      // A scene can serve several restaurants, so its lists must be long enough for the largest of
      // them. Longer lists are accepted.
      for (const auto& r : R::RestarantConfs::Instance().confs) {
        if (r.scene_type != id) continue;
        // The casts to size_t are sound because Chain has refused counts below 1; a negative one
        // would turn into a huge number here.
        const size_t n = static_cast<size_t>(r.machine_num);
        if (s.machine_pos.size() < n || s.machine_rotation.size() < n || s.route_anim_list.size() < n)
          return Fail(t, Str(at, "machine_pos, machine_rotation and route_anim need ", n, " entries for ", r.ID));
        if (s.cashier_pos.size() < static_cast<size_t>(r.cashier) || s.cashier_rotation.size() < static_cast<size_t>(r.cashier))
          return Fail(t, Str(at, "cashier_pos and cashier_rotation need ", r.cashier, " entries for ", r.ID));
        if (s.sorter_pos.size() < static_cast<size_t>(r.sorter) || s.sorter_rotation.size() < static_cast<size_t>(r.sorter))
          return Fail(t, Str(at, "sorter_pos and sorter_rotation need ", r.sorter, " entries for ", r.ID));
      }
    }
    return true;
  }

  bool Controls() {
    const char* t = "ControlData";
    const auto& c = R::ControlConfs::Instance();
    for (const auto& row : c.confs) {
      if (static_cast<int>(row.controlType) == 0) return Fail(t, Str(row.ID, ": type is empty"));
      if (row.scene.empty()) return Fail(t, Str(row.ID, ": scene is empty"));
      for (const auto* ids : {&row.load_ids, &row.hide_ids})
        for (const auto& id : *ids)
          if (!R::DyModelConfs::Instance().Find(id)) return Fail(t, Str(row.ID, ": ", id, " names no DynModelData row"));
    }
    // Gathered into a set because restaurants can share a scene, and each scene needs testing
    // once. Scenes used only outside the chain are left out.
    std::set<std::string> scenes;
    for (const auto* r : chain_) scenes.insert(r->scene_type);
    for (const auto& scene : scenes)
      for (auto [type, dept] : {std::pair{ControlType::CT_PARKING_LOTS, DeptType::DT_PARKING},
                                std::pair{ControlType::CT_DINING_SEATS, DeptType::DT_DINING}}) {
        const R::DeptConf* d = R::DeptsConfs::Instance().FindByType(dept);
        // The highest cap among the chain's restaurants in this scene, not in the whole chain,
        // since rows are looked up per scene.
        int cap = 1;
        for (const auto* r : chain_)
          if (r->scene_type == scene) cap = std::max(cap, dept == DeptType::DT_DINING ? r->seat_maxlv : r->parking_maxlv);
        // Goes through every whole number, not just those a level gives. With initial 2, growth 2
        // and a cap of 3 the levels give 2, 4 and 6, yet rows for 2, 3, 4, 5 and 6 are needed.
        for (int n = NumAt(*d, 1); n <= NumAt(*d, cap); ++n)
          if (!c.Find(type, n, scene))
            return Fail(t, Str("no row of ", R::EnumName(type), " for count ", n, " in scene ", scene,
                               " (every count from level 1 to level ", cap, " needs one)"));
        // Starting at -1 lets the first row have a count of 0. Equal counts fail as well as
        // falling ones, so a count can not appear twice for one type and scene.
        int last = -1;
        for (const auto& row : c.confs) {
          if (row.controlType != type || row.scene != scene) continue;
          if (row.current_num <= last)
            return Fail(t, Str(row.ID, ": counts of ", R::EnumName(type), " in ", scene, " must rise in file order"));
          last = row.current_num;
        }
      }
    return true;
  }

  bool Models() {
    const char* t = "DynModelData";
    std::set<std::string> ids;
    for (const auto& m : R::DyModelConfs::Instance().confs) {
      if (m.ID.empty()) return Fail(t, "a row has no ID");
      if (!ids.insert(m.ID).second) return Fail(t, Str("the ID ", m.ID, " is used twice"));
      if (m.path.empty()) return Fail(t, Str(m.ID, ": path is empty"));
    }
    return true;
  }

  bool Effects() {
    const char* t = "FxData";
    std::set<std::string> ids;
    for (const auto& f : R::FxConfs::Instance().confs) {
      if (!ids.insert(f.ID).second) return Fail(t, Str("the ID ", f.ID, " is used twice"));
      if (f.path.empty()) return Fail(t, Str(f.ID, ": path is empty"));
      if (static_cast<int>(f.type) == 0) return Fail(t, Str(f.ID, ": type is empty"));
    }
    // Runs over the enum's own list of names, so a type added to that list needs a row in the
    // table at once.
    for (const auto& [name, type] : R::EnumNames<R::FxType>::kEntries)
      if (!R::FxConfs::Instance().FindByType(type)) return Fail(t, Str("no row of type ", name));
    return true;
  }

  bool Panels() {
    const char* t = "InSceneUIData";
    const auto& rows = R::InSceneConfs::Instance().confs;
    for (const auto& p : rows) {
      if (p.type == R::InSceneUIType::IS_NONE) return Fail(t, Str(p.ID, ": type is empty"));
      if (p.path.empty()) return Fail(t, Str(p.ID, ": path is empty"));
    }
    std::set<std::string> scenes;
    for (const auto* r : chain_) scenes.insert(r->scene_type);
    using P = R::InSceneUIType;
    for (const auto& scene : scenes)
      for (P k : {P::IS_TIPS, P::IS_EARNING, P::IS_DEPTTIMER, P::IS_PICKUP_DINNING, P::IS_PICKUP_DRIVETHRU}) {
        // Judges the first matching row in file order; a second row of the same type and scene is
        // not looked at in this loop.
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const R::InSceneConf& p) { return p.type == k && p.scene == scene; });
        if (it == rows.end()) return Fail(t, Str("no ", R::EnumName(k), " row for scene ", scene));
        // A position equal to a default Vector3 counts as not given.
        if (k == P::IS_TIPS && it->pos_tips == engine::Vector3()) return Fail(t, Str(it->ID, ": pos_tips is empty"));
        // Only these two kinds place something at each counter, so the others are done here. The
        // timer also needs a place for each sorter.
        if (k != P::IS_EARNING && k != P::IS_DEPTTIMER) continue;
        for (const auto* r : chain_) {
          if (r->scene_type != scene) continue;
          if (it->pos_cashier.size() < static_cast<size_t>(r->cashier))
            return Fail(t, Str(it->ID, ": pos_cashier needs ", r->cashier, " entries for ", r->ID));
          if (k == P::IS_DEPTTIMER && it->pos_sorting.size() < static_cast<size_t>(r->sorter))
            return Fail(t, Str(it->ID, ": pos_sorting needs ", r->sorter, " entries for ", r->ID));
        }
      }
    return true;
  }

  // Machine toggles count only if a restaurant of the chain has them. The type that DeptToggle
  // fills in is not needed, just whether it found one.
  bool KnownToggle(const std::string& name) const {
    for (const auto* r : chain_)
      if (Contains(r->machineToglles, name)) return true;
    DeptType type;
    return DeptToggle(name, type);
  }

  bool Guides() {
    const char* t = "GuideData";
    std::set<std::string> ids;
    // Rows of one guide may be scattered over the table; within each type they keep file order,
    // which is the order of the steps. The pointers refer to guides_, which no step changes after
    // Load.
    std::map<GuideType, std::vector<const GuideRow*>> byType;
    for (const auto& g : guides_) {
      const std::string at = Str(g.ID, ": ");
      if (!ids.insert(g.ID).second) return Fail(t, Str("the ID ", g.ID, " is used twice"));
      if (g.trigger == GuideMessage::MACHINE_UP_LEVEL) {
        const R::MachineConf* m = R::MachineConfs::Instance().Find(g.triggerID);
        if (!m) return Fail(t, Str(at, "triggerID ", g.triggerID, " names no machine"));
        // Level 1 is where a machine starts, so the lowest level an upgrade can reach is 2. With a
        // last seg_max of 100, values from 2 to 100 pass.
        if (g.triggerNum < 2 || g.triggerNum > m->segList.back().seg_max)
          return Fail(t, Str(at, "triggerNum ", g.triggerNum, " is no level an upgrade of ", m->ID, " reaches"));
      }
      if (g.trigger == GuideMessage::DEPT_UP_LEVEL) {
        const R::DeptConf* d = R::DeptsConfs::Instance().FindByID(g.triggerID);
        if (!d) return Fail(t, Str(at, "triggerID ", g.triggerID, " names no department"));
        // DeptCap and not max_level, because for dining and parking the restaurants may stop the
        // level earlier.
        if (g.triggerNum < 2 || g.triggerNum > DeptCap(*d))
          return Fail(t, Str(at, "triggerNum ", g.triggerNum, " is no level an upgrade of ", d->ID, " reaches"));
      }
      if (!g.enableToggle.empty() && !KnownToggle(g.enableToggle))
        return Fail(t, Str(at, "enableToggle ", g.enableToggle, " is no machine or department toggle"));
      // A new player has the first restaurant's first machine only; taps on the others
      // open nothing.
      DeptType dept;
      // Department toggles are exempt. For machines only the first toggle of the first restaurant
      // passes, and the tests for empty lists guard that access.
      if (g.guideType == GuideType::FIRST && !g.enableToggle.empty() && !DeptToggle(g.enableToggle, dept) &&
          (chain_.empty() || chain_[0]->machineToglles.empty() || chain_[0]->machineToglles[0] != g.enableToggle))
        return Fail(t, Str(at, "enableToggle ", g.enableToggle, " is no machine a new player has"));
      if (NeverSent(g.trigger))
        return Fail(t, Str(at, R::ToString(g.trigger), " is never sent, so the step is never reached"));
      if (g.trigger == GuideMessage::MACHINE_UI_OPEN && g.guideType != GuideType::FIRST)
        return Fail(t, Str(at, "MACHINE_UI_OPEN is sent during the first guide only"));
      // A duration of 0 together with clickToNext passes; only a running timer competes with the
      // button.
      if (g.enableDuration && g.duration > 0 && g.clickToNext)
        return Fail(t, at + "a timed step with clickToNext has two ways on: the button and the timer race");
      byType[g.guideType].push_back(&g);
    }
    if (!byType.count(GuideType::FIRST)) return Fail(t, "there is no FIRST guide");
    for (const auto& [type, rows] : byType) {
      const std::string name = R::EnumName(type);
      const GuideRow& first = *rows.front();
      const std::string trigger(R::ToString(first.trigger));
      // The FIRST guide is exempt, so its opening step may have no trigger.
      if (type != GuideType::FIRST) {
        if (first.trigger == GuideMessage::NONE)
          return Fail(t, Str(first.ID, ": the first step of ", name, " has no trigger, so it never starts"));
        if (first.trigger == GuideMessage::MACHINE_UP_LEVEL || first.trigger == GuideMessage::DEPT_UP_LEVEL)
          return Fail(t, Str(first.ID, ": a level trigger in the first step of ", name, " can start it and then never match"));
      }
      // Two neighbouring steps need exactly one way across: either step a moves on by itself and b
      // has no trigger, or a waits and b names the message. Having both or neither fails.
      for (size_t i = 1; i < rows.size(); ++i) {
        const GuideRow& a = *rows[i - 1];
        const GuideRow& b = *rows[i];
        if (Advances(a) && b.trigger != GuideMessage::NONE)
          return Fail(t, Str(b.ID, ": reached by ", a.ID, "'s button or timer, yet waits for ", R::ToString(b.trigger)));
        if (!Advances(a) && b.trigger == GuideMessage::NONE)
          return Fail(t, Str(b.ID, ": nothing moves ", name, " on from ", a.ID, " (no button, timer or trigger)"));
      }
      // No row follows the last step, so there is no trigger that could end it.
      if (!Advances(*rows.back()))
        return Fail(t, Str(rows.back()->ID, ": the last step of ", name, " needs a button or a timer to finish the guide"));
      // The failure is already recorded by the call, so only false is passed on.
      if (type == GuideType::FIRST && !FirstGuideKeepsItsScreens(rows)) return false;
      if (type == GuideType::FIRST) {
        bool drive = false, dining = false;
        const GuideRow* lastCamera = nullptr;
        for (const auto* g : rows) {
          // Steps with the camera off are ignored, including their fallowType. The last camera
          // step therefore need not be the last step of the guide.
          if (!g->enableCamera) continue;
          drive |= g->fallowType == CameraFallowType::DRIVE;
          dining |= g->fallowType == CameraFallowType::DINING;
          lastCamera = g;
        }
        if (!drive || !dining) return Fail(t, "the FIRST guide needs a DRIVE and a DINING camera step: they start the car spawners");
        if (!lastCamera || lastCamera->fallowType != CameraFallowType::NONE)
          return Fail(t, "the FIRST guide must end its camera steps with fallowType NONE, or the camera keeps following");
      }
    }
    return true;
  }

  // A tap on the scene object `toggle` opens the screen `screen`.
  bool Opens(const std::string& toggle, const std::string& screen) const {
    if (toggle.empty()) return false;
    DeptType dept;
    const bool isDept = DeptToggle(toggle, dept);
    // Any department toggle opens DeptUI and any known machine toggle opens MachineUI. For other
    // screens, such as ManageUI, the answer is false, so steps waiting on those depend on their
    // mask.
    if (screen == "DeptUI") return isDept;
    return screen == "MachineUI" && !isDept && KnownToggle(toggle);
  }

  // While the first guide runs only the step's own object answers a tap in the world, so
  // a step waiting for a message of a screen that its player may close would wait for
  // ever. Such a step names in enableToggle the object that opens the screen again, or,
  // waiting on the open screen, lays its mask on a target of that screen other than its
  // exit (the mask then takes every other touch, the exit's too). A step waiting for the
  // screen's opening has only the object: the screen is not there for its mask yet.
  bool FirstGuideKeepsItsScreens(const std::vector<const GuideRow*>& rows) {
    // The step on show is a, the one before the row whose trigger is awaited. Its toggle and mask
    // decide whether the player can get stuck, so those are tested and not the ones of rows[i].
    for (size_t i = 1; i < rows.size(); ++i) {
      const GuideRow& a = *rows[i - 1];
      const SendingScreen sender = SenderOf(rows[i]->trigger);
      // A toggle that reopens the screen settles the matter, whatever the mask is.
      if (!sender.name || Opens(a.enableToggle, sender.name)) continue;
      const std::string waits = Str(a.ID, ": waits for ", R::ToString(rows[i]->trigger), " from ", sender.name);
      if (sender.opening)
        return Fail("GuideData", waits + ", which no tap opens again if it is closed: name the object that opens it in enableToggle");
      // All three conditions count. For a step waiting for DEPT_UP_LEVEL, a mask on DEPT_UI_CLOSE
      // lies on the right screen but is refused, because it points at the very exit that would
      // strand the player.
      if (!a.enableMask || std::string(R::MaskScreenName(a.maskType)) != sender.name || a.maskType == sender.exit)
        return Fail("GuideData", waits + ", which the player can close for good: lay the mask on a target of that screen"
                                         " or name the object that opens it in enableToggle");
    }
    return true;
  }

  // The UI package beside the tables holds every screen, widget and world panel the guide
  // rows name. Without a package there (a tables-only folder) this is skipped.
  bool GuideParts() {
    const char* t = "GuideData";
    std::error_code ec;
    if (!std::filesystem::is_directory(engine::app::DataPath() / "Resources" / R::UIMGR::kPackagePath, ec)) {
      Warn("no UI package beside the tables: the guide's screens and targets are not checked");
      return true;
    }
    // Keeps what the package loader logs, so that the first line can serve as the reason if
    // loading fails.
    engine::log::Capture capture;
    if (!ui::Package::AddPackage(R::UIMGR::kPackagePath)) {
      const auto lines = capture.Lines();
      return Fail("UI package", lines.empty() ? "it cannot be read" : lines.front().text);
    }
    for (const auto& g : guides_)
      for (const PackagePart& p : PartsOf(g)) {
        // The cast gives null both when the package lacks the object and when it is not a
        // component, so one test covers the two cases.
        const auto built = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject(R::UIMGR::packgeName, p.component));
        if (!built) return Fail(t, Str(g.ID, ": the UI package has no component ", p.component));
        // An empty child is settled before the lookup. The result is kept in a variable so that
        // the object can be disposed of on the failing path too.
        const bool found = !*p.child || built->GetChildByPath(p.child);
        built->Dispose();
        if (!found) return Fail(t, Str(g.ID, ": ", p.component, " has no ", p.child));
      }
    return true;
  }

  // Whether a task can be finished once the chain has reached restaurant `k`.
  bool Reachable(const TaskRow& task, size_t k) const {
    // Looks at all restaurants up to k, since a machine listed by an earlier one still counts.
    auto listed = [&](const std::string& m) {
      for (size_t i = 0; i <= k; ++i)
        if (Contains(chain_[i]->machineIDs, m)) return true;
      return false;
    };
    switch (task.type) {
      case TaskType::TT_MACHINE_LEVEL:
      case TaskType::TT_MACHINE_UNLOCK: return listed(task.relateID);
      case TaskType::TT_DEPT_LEVEL: {
        // Used without a null test: Tasks has checked the relateID of every task before it starts
        // asking here.
        const R::DeptConf* d = R::DeptsConfs::Instance().FindByID(task.relateID);
        int cap = d->max_level;
        if (d->type == DeptType::DT_DINING || d->type == DeptType::DT_PARKING) {
          // Only restaurants reached so far raise the cap. With seat_maxlv 5 and then 8, a dining
          // goal of 7 is out of reach at k = 0 and within reach at k = 1.
          cap = 0;
          for (size_t i = 0; i <= k; ++i)
            cap = std::max(cap, d->type == DeptType::DT_DINING ? chain_[i]->seat_maxlv : chain_[i]->parking_maxlv);
        }
        return task.goal <= cap;
      }
      case TaskType::TT_RESTAURANT_UNLOCK:
        for (size_t i = 0; i <= k; ++i)
          if (chain_[i]->ID == task.relateID) return true;
        return false;
      // TT_DEPT_EMPLOYEE would land here as reachable, so Tasks sorts it out before calling.
      default: return true;
    }
  }

  bool Tasks() {
    const char* t = "TaskData";
    if (tasks_.size() < 3) return Fail(t, "needs at least three tasks");
    // The rows are tested one by one before the list is played through, so that the play-through
    // can trust every relateID.
    for (const auto& k : tasks_) {
      const std::string at = Str(k.ID, ": ");
      const TaskType type = k.type;
      const bool diamonds = k.reward_type == MoneyType::MT_DIAMOND;
      if (k.ID.empty()) return Fail(t, "a row has no ID");
      if (static_cast<int>(type) == 0) return Fail(t, at + "type is empty");
      if (static_cast<int>(k.reward_type) == 0) return Fail(t, at + "reward_type is empty");
      if (k.reward_num <= 0) return Fail(t, at + "reward_num must be above 0");
      if (diamonds && k.reward_num != std::floor(k.reward_num))
        return Fail(t, at + "a diamond reward must be a whole number");
      if (k.reward_prestige < 0) return Fail(t, at + "reward_prestige must not be negative");
      if (!diamonds && k.reward_prestige > 0) Warn(Str("TaskData ", k.ID, ": a cash reward pays no prestige"));
      // Only a goal of 0 or less is left for this type, which is why the test for a goal of at
      // least 1 further down skips it.
      if (type == TaskType::TT_DEPT_EMPLOYEE && k.goal > 0)
        return Fail(t, at + "TT_DEPT_EMPLOYEE never progresses, so its goal would block a slot for good");
      if ((type == TaskType::TT_MACHINE_UNLOCK || type == TaskType::TT_RESTAURANT_UNLOCK) && k.goal != 1)
        return Fail(t, at + "an unlock task needs goal 1");
      if (type != TaskType::TT_DEPT_EMPLOYEE && k.goal < 1) return Fail(t, at + "goal must be at least 1");
      const bool machine = type == TaskType::TT_MACHINE_LEVEL || type == TaskType::TT_MACHINE_UNLOCK;
      if (machine && !R::MachineConfs::Instance().Find(k.relateID))
        return Fail(t, Str(at, "relateID ", k.relateID, " names no machine"));
      // Find can not return null here, because the test just before has already left for an
      // unknown machine.
      if (type == TaskType::TT_MACHINE_LEVEL && k.goal > R::MachineConfs::Instance().Find(k.relateID)->segList.back().seg_max)
        return Fail(t, Str(at, "goal ", k.goal, " is above the cap of ", k.relateID));
      if ((type == TaskType::TT_DEPT_LEVEL || type == TaskType::TT_DEPT_EMPLOYEE) &&
          !R::DeptsConfs::Instance().FindByID(k.relateID))
        return Fail(t, Str(at, "relateID ", k.relateID, " names no department"));
      if (type == TaskType::TT_RESTAURANT_UNLOCK) {
        if (!R::RestarantConfs::Instance().Find(k.relateID))
          return Fail(t, Str(at, "relateID ", k.relateID, " names no restaurant"));
        if (k.relateID == chain_.front()->ID) return Fail(t, at + "the first restaurant is never unlocked");
      }
    }
    // Play the task list: three slots, enabled in table order; a slot whose task cannot
    // be done in the restaurants reached so far is blocked. Prestige comes from tasks
    // only, so every restaurant must be reachable with what the list pays.
    size_t next = 0, reached = 0;
    // Adds up and is never reduced: unlocking a restaurant compares with the total but spends
    // nothing.
    long prestige = 0;
    std::vector<size_t> enabled;
    while (enabled.size() < 3 && next < tasks_.size()) enabled.push_back(next++);
    // Always ends: each round either finishes a task or moves one restaurant on, and both are
    // limited by the tables.
    while (true) {
      bool progressed = false;
      // The index is not advanced after an erase, since the next entry slides into its place. A
      // task appended during the pass is still visited in the same pass.
      for (size_t i = 0; i < enabled.size();) {
        const TaskRow& k = tasks_[enabled[i]];
        // TT_DEPT_EMPLOYEE holds its slot for the whole play-through, whatever its goal. Three
        // blocked slots stop the list until another restaurant makes one of them possible.
        if (k.type == TaskType::TT_DEPT_EMPLOYEE || !Reachable(k, reached)) {
          ++i;
          continue;
        }
        if (k.reward_type == MoneyType::MT_DIAMOND) prestige += k.reward_prestige;
        enabled.erase(enabled.begin() + static_cast<long>(i));
        progressed = true;
        // Claiming enables one more task.
        if (next < tasks_.size()) enabled.push_back(next++);
      }
      // The next restaurant is tried only after a pass that finished nothing, so all prestige to
      // be had with the current ones is counted first.
      if (progressed) continue;
      // At the last restaurant the play-through ends well, even if some tasks are still blocked.
      if (reached + 1 >= chain_.size()) break;
      const R::RestarantConf* n = chain_[reached + 1];
      // If the tasks done so far paid 6, a restaurant asking 6 opens and one asking 10 fails here.
      if (n->unlock_prestige > prestige)
        return Fail(t, Str(n->ID, " needs prestige ", n->unlock_prestige, " but the tasks pay only ", prestige,
                           " before the task list stalls"));
      ++reached;
    }
    return true;
  }

  // Reached only when every check has passed, so nothing is tested again. main prints the lines in
  // the order they are added.
  void Summarise() {
    auto& s = report_.summary;
    const auto& g = R::GlobalDataConf::Instance();
    s.push_back(Str("GlobalData: cost curve ", g.machine_upcost_k, "^(", g.machine_upcost_r, "L-1), ",
                    g.customer_models.size(), " customer and ", g.car_models.size(), " car models"));
    std::string scenes;
    for (const auto& [id, c] : R::SceneConfs::Instance().confs) scenes += (scenes.empty() ? "" : ", ") + id;
    s.push_back(Str("SceneData: ", Count(R::SceneConfs::Instance().confs.size(), "scene"), " (", scenes, ")"));
    std::string chain;
    for (const auto* r : chain_) chain += (chain.empty() ? "" : " > ") + r->ID;
    s.push_back(Str("RestaurantData: ", Count(R::RestarantConfs::Instance().confs.size(), "restaurant"), ", chain ", chain));
    s.push_back(Str("DeptData: ", Count(R::DeptsConfs::Instance().confs.size(), "department")));
    s.push_back(Str("MachineData: ", Count(R::MachineConfs::Instance().configs.size(), "machine")));
    s.push_back(Str("ImproveData: ", Count(R::ImproveConfs::Instance().confs.size(), "improvement")));
    s.push_back(Str("ControlData: ", Count(R::ControlConfs::Instance().confs.size(), "row"), " in ",
                    Count(R::ControlConfs::Instance().sceneTypes.size(), "scene")));
    s.push_back(Str("DynModelData: ", Count(R::DyModelConfs::Instance().confs.size(), "model"), " from ",
                    Count(R::DyModelConfs::Instance().paths.size(), "template")));
    s.push_back(Str("FxData: ", Count(R::FxConfs::Instance().confs.size(), "effect")));
    s.push_back(Str("InSceneUIData: ", Count(R::InSceneConfs::Instance().confs.size(), "panel")));
    // A set, because the guides are counted by distinct type and not by row.
    std::set<GuideType> guideTypes;
    for (const auto& gr : guides_) guideTypes.insert(gr.guideType);
    s.push_back(Str("GuideData: ", Count(guides_.size(), "step"), " in ", Count(guideTypes.size(), "guide")));
    long prestige = 0;
    // Follows the rule used in Tasks that only diamond tasks pay prestige. This total takes in
    // blocked tasks too, so it can be higher than what the play-through reached.
    for (const auto& k : tasks_) prestige += k.reward_type == MoneyType::MT_DIAMOND ? k.reward_prestige : 0;
    s.push_back(Str("TaskData: ", Count(tasks_.size(), "task"), " paying ", prestige, " prestige"));
  }

  // Used for the byte test of the files only; the loaders take their folder from the engine.
  std::string gameData_;
  Report report_;
  std::vector<GuideRow> guides_;
  std::vector<TaskRow> tasks_;
  // Points into the rows held by RestarantConfs, in play order, and stays valid only as long as
  // those are not reloaded.
  std::vector<const R::RestarantConf*> chain_;
};

}  // namespace

// Call between the engine's Start and Shutdown, with the engine's data folder leading to the same
// tables: otherwise the encoding test and the loaders would look at different files.
Report CheckTables(const std::string& gameData) { return Checker(gameData).Run(); }

}  // namespace tablecheck
