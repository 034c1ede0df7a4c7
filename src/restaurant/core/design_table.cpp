/*
 * Turns the cells of a parsed CSV table into typed values and keeps one running error count for
 * the whole table. A Row is only a reference to its table and an index, so it must not outlive the
 * table. The numeric, flag and vector readers fetch the cell through Text, pass it to a NumTool
 * converter and report a failure back into the table, which logs and counts it. The count grows
 * while cells are read, so Refused can judge a table only after its holder has read the rows.
 */
#include "restaurant/core/design_table.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/str_tool.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "DesignTable";
}

std::string DesignTable::PathOf(std::string_view name) {
  return engine::app::DataPath().string() + "/GameData/" + std::string(name) + ".csv";
}

// name_ is declared before table_ and so is set first; PathOf has to read the member here, because
// the parameter has already been moved from.
DesignTable::DesignTable(std::string name) : name_(std::move(name)), table_(CSVTool::ParseTableFile(PathOf(name_))) {}

DesignTable::DesignTable(std::string name, CSVTable table) : name_(std::move(name)), table_(std::move(table)) {}

bool DesignTable::HasColumn(std::string_view key) const {
  for (const auto& k : table_.keys)
    if (k == key) return true;
  return false;
}

bool DesignTable::Refused(std::string_view dropped) const {
  if (errors_ == 0) return false;
  engine::log::Error(name_ + ".csv is broken (" + std::to_string(errors_) + " bad cells or columns): " +
                         std::string(dropped),
                     kTag);
  return true;
}

DesignTable::Row DesignTable::row(size_t index) { return Row(*this, index); }

void DesignTable::ReportMissing(std::string_view key) {
  // Only the first request for an absent column is logged and counted; without this check a table
  // of 200 rows would add 200 errors for one column.
  if (missing_.count(key)) return;
  missing_.emplace(key);
  ++errors_;
  engine::log::Error(name_ + ".csv has no column " + std::string(key), kTag);
}

void DesignTable::ReportBad(size_t index, std::string_view key, std::string_view what, std::string_view text) {
  ++errors_;
  // Index 0 is logged as row 5, the same offset that RowName uses in economy_tables.cpp; the two
  // must change together.
  engine::log::Error(name_ + ".csv row " + std::to_string(index + 5) + " column " + std::string(key) + ": \"" +
                         std::string(text) + "\" is not " + std::string(what),
                     kTag);
}

std::string DesignTable::Row::Text(std::string_view key) const {
  // An index past the last row gives empty text without a report, whereas a key the row does not
  // hold is reported as a missing column.
  if (index_ >= table_.table_.rows.size()) return {};
  const CSVRow& r = table_.table_.rows[index_];
  const auto it = r.find(key);
  if (it == r.end()) {
    table_.ReportMissing(key);
    return {};
  }
  return it->second.value_or(std::string());
}

int DesignTable::Row::Int(std::string_view key) const {
  const std::string t = Text(key);
  int v = 0;
  if (!NumTool::TryStrToInt(t, v)) table_.ReportBad(index_, key, "an integer", t);
  return v;
}

float DesignTable::Row::Float(std::string_view key) const {
  const std::string t = Text(key);
  float v = 0;
  if (!NumTool::TryStrToFloat(t, v)) table_.ReportBad(index_, key, "a number", t);
  return v;
}

bool DesignTable::Row::Bool(std::string_view key) const {
  const std::string t = Text(key);
  bool v = false;
  if (!NumTool::TryStrToBool(t, v)) table_.ReportBad(index_, key, "a flag", t);
  return v;
}

double DesignTable::Row::Big(std::string_view key) const {
  const std::string t = Text(key);
  const auto r = NumTool::TryToDouble(t);
  // An unknown unit is logged directly and does not raise the count that Refused looks at, while a
  // bad number goes through ReportBad and does.
  if (r.status == NumTool::ParseStatus::BadUnit)
    engine::log::Error("toDouble parse unit failed: " + r.unit + " (" + table_.name_ + ".csv row " +
                           std::to_string(index_ + 5) + " column " + std::string(key) + ")",
                       kTag);
  else if (r.status == NumTool::ParseStatus::BadNumber)
    table_.ReportBad(index_, key, "a number", t);
  return r.value;
}

engine::Vector3 DesignTable::Row::Vec3(std::string_view key) const {
  const std::string t = Text(key);
  engine::Vector3 v;
  if (!NumTool::TryStrToVec3(t, v)) table_.ReportBad(index_, key, "a vector (x,y,z)", t);
  return v;
}

engine::Rect DesignTable::Row::RectCell(std::string_view key) const {
  const std::string t = Text(key);
  engine::Rect v;
  if (!NumTool::TryStrToRect(t, v)) table_.ReportBad(index_, key, "a rectangle (x,y,w,h)", t);
  return v;
}

std::vector<engine::Vector3> DesignTable::Row::Vec3List(std::string_view key) const {
  const std::string t = Text(key);
  std::vector<engine::Vector3> v;
  if (!NumTool::TryStrToVec3List(t, v)) table_.ReportBad(index_, key, "a list of vectors", t);
  return v;
}

std::vector<std::string> DesignTable::Row::List(std::string_view key) const { return StrTool::Splite(Text(key), ';'); }

}  // namespace Tovu::Restaurant
