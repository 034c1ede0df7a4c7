/*
 * Fills the department, machine and improvement records from their CSV files, one record per row
 * in table order, and answers lookups by linear search. Each constructor opens its DesignTable and
 * hands it to Load, which copies the cells out, so the table can go when the constructor ends.
 * Numbered columns such as up_cost1 are probed with Has before they are read, and reading stops at
 * the first gap. The Find methods return pointers into the record vectors, which hold only while
 * those vectors are not changed.
 */
#include "restaurant/core/economy_tables.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "restaurant/core/design_table.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Tables";

std::string RowName(const char* table, size_t i) { return std::string(table) + ".csv row " + std::to_string(i + 5); }
}  // namespace

// --- DeptData ---

DeptsConfs::DeptsConfs() {
  DesignTable table("DeptData");
  Load(table);
}

void DeptsConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    DeptConf c;
    c.ID = r.Text("ID");
    c.toggle_names = r.List("toggle_name");
    c.initial = r.Float("initial");
    c.growth = r.Float("growth");
    c.max_level = r.Int("max_level");
    c.type = r.Enum<DeptType>("type");
    // One cost column per level; the columns the table lacks are not read.
    for (int l = 1; l <= c.max_level; ++l) {
      const std::string key = "up_cost" + std::to_string(l);
      // Probing first keeps Text from reporting the column as missing and lets the log line name
      // the row. With max_level 5 and columns up to up_cost3, up_costs gets 3 prices and max_level
      // stays 5.
      if (!r.Has(key)) {
        engine::log::Error(RowName("DeptData", i) + ": max_level " + std::to_string(c.max_level) + " but no column " +
                               key,
                           kTag);
        break;
      }
      c.up_costs.push_back(r.Big(key));
    }
    confs.push_back(std::move(c));
  }
}

DeptType DeptsConfs::IDtoType(const std::string& id) const {
  if (const DeptConf* c = FindByID(id)) return c->type;
  engine::log::Error("IDtoType " + id, kTag);
  return DeptType::DT_NONE;
}

bool DeptsConfs::TryGetTypeByToggle(const std::string& name, DeptType& type) const {
  // If two departments list the same toggle, the earlier row wins; when none does, type keeps the
  // value the caller passed in.
  for (const auto& c : confs)
    if (std::find(c.toggle_names.begin(), c.toggle_names.end(), name) != c.toggle_names.end()) {
      type = c.type;
      return true;
    }
  engine::log::Info("TryGetTypeByToggle failed: " + name, kTag);
  return false;
}

bool DeptsConfs::TryGetToggleName(DeptType type, std::string& toggleName) const {
  const DeptConf* c = FindByType(type);
  // A type without a row is a quiet false; a row without toggle names is a table error and is
  // logged.
  if (!c) return false;
  if (c->toggle_names.empty()) {
    engine::log::Error("TryGetToggleName: department " + c->ID + " has no toggle name", kTag);
    return false;
  }
  toggleName = c->toggle_names.front();
  return true;
}

DeptType DeptsConfs::GetNext(DeptType type, bool forward) const {
  if (confs.empty()) return DeptType::DT_NONE;
  const int n = static_cast<int>(confs.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (confs[i].type == type) {
      at = i;
      break;
    }
  // A type that is not in the table enters the ring at an end: the first row going forward, the
  // last going back.
  if (at < 0) return forward ? confs.front().type : confs.back().type;
  // The % operator keeps the sign of its left side, so n is added before going back: with 4
  // departments, back from index 0 gives (0 - 1 + 4) % 4 = 3.
  const int next = forward ? (at + 1) % n : (at - 1 + n) % n;
  return confs[next].type;
}

const DeptConf* DeptsConfs::FindByType(DeptType type) const {
  for (const auto& c : confs)
    if (c.type == type) return &c;
  return nullptr;
}

const DeptConf* DeptsConfs::FindByID(const std::string& id) const {
  for (const auto& c : confs)
    if (c.ID == id) return &c;
  return nullptr;
}

// --- MachineData ---

MachineConfs::MachineConfs() {
  DesignTable table("MachineData");
  Load(table);
}

void MachineConfs::Load(DesignTable& table) {
  configs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    MachineConf c;
    // Index 0 is a placeholder, so segment s sits at segList[s], matching the column numbers and
    // the saved segLevel, which both start at 1.
    c.segList.emplace_back();
    c.ID = r.Text("ID");
    c.des = r.Text("des");
    c.name = r.Text("name");
    c.unlock_cost = r.Big("unlock_cost");
    c.cost_basic = r.Big("cost_basic");
    c.price_basic = r.Big("price_basic");
    c.price_growth = r.Big("price_growth");
    c.unlock_rating = r.Int("unlock_rating");
    c.icon1 = r.Text("icon1");
    c.icon2 = r.Text("icon2");
    const int segNum = r.Int("seg_num");
    c.model = r.Text("model");
    c.product_model = r.Text("product_model");
    for (int s = 1; s <= segNum; ++s) {
      const std::string n = std::to_string(s);
      // A segment is read only when all four of its columns exist, so none is half filled. With
      // seg_num 4 and no seg_max3, segments 1 and 2 are kept and segLevelMax becomes 2.
      const char* missing = !r.Has("seg_des" + n)     ? "seg_des"
                            : !r.Has("seg_name" + n)  ? "seg_name"
                            : !r.Has("seg_ratio" + n) ? "seg_ratio"
                            : !r.Has("seg_max" + n)   ? "seg_max"
                                                      : nullptr;
      if (missing) {
        engine::log::Error(RowName("MachineData", i) + ": seg_num " + std::to_string(segNum) + " but no column " +
                               missing + n,
                           kTag);
        break;
      }
      Seg seg;
      seg.seg_des = r.Text("seg_des" + n);
      seg.seg_name = r.Text("seg_name" + n);
      seg.seg_ratio = r.Float("seg_ratio" + n);
      seg.seg_max = r.Int("seg_max" + n);
      c.segList.push_back(std::move(seg));
    }
    // The count always matches the segments held, so segList[segLevelMax] exists.
    c.segLevelMax = static_cast<int>(c.segList.size()) - 1;
    // A negative count never enters the loop above, so the machine keeps just the placeholder and
    // a segLevelMax of 0.
    if (segNum < 0)
      engine::log::Error(RowName("MachineData", i) + ": seg_num " + std::to_string(segNum) + " is negative", kTag);
    // Row order matters: DatabaseMGR takes a machine's default lock mode from its index here.
    configs.push_back(std::move(c));
  }
}

const MachineConf* MachineConfs::Find(const std::string& id) const {
  for (const auto& c : configs)
    if (c.ID == id) return &c;
  return nullptr;
}

// --- ImproveData ---

ImproveConfs::ImproveConfs() {
  DesignTable table("ImproveData");
  Load(table);
}

void ImproveConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    ImproveConf c;
    c.ID = r.Text("ID");
    c.name = r.Text("name");
    c.icon = r.Text("icon");
    c.max_level = r.Int("max_level");
    c.growth = r.Float("growth");
    c.improve_type = r.Enum<ImproveType>("improve_type");
    c.des = r.Text("des");
    c.relateID = r.Text("relateID");
    if (c.max_level < 0) {
      engine::log::Error(RowName("ImproveData", i) + ": max_level " + std::to_string(c.max_level) + " is negative",
                         kTag);
      c.max_level = 0;
    }
    for (int l = 1; l <= c.max_level; ++l) {
      const std::string key = "up_cost" + std::to_string(l);
      if (!r.Has(key)) {
        // The cap follows the prices there are, so every level below it has one.
        engine::log::Error(RowName("ImproveData", i) + ": max_level " + std::to_string(c.max_level) +
                               " but no column " + key,
                           kTag);
        // With max_level 10 and no up_cost7, the loop stops at l = 7 and the cap becomes 6. The
        // log line above comes first so that it shows the table's own number.
        c.max_level = l - 1;
        break;
      }
      c.up_costs.push_back(r.Int(key));
    }
    // The closing 0 makes up_costs one longer than max_level, so a level from 0 up to the cap
    // itself is a valid index, and the cap reads a price of 0.
    c.up_costs.push_back(0);
    // DatabaseMGR matches saved improvement levels to these records by position, so reordering the
    // rows would give a saved level to another improvement.
    confs.push_back(std::move(c));
  }
}

}  // namespace Tovu::Restaurant
