#pragma once
// Typed reading of a design table's cells, for the table holders. A cell that does not
// convert logs one error naming the table, the row and the column, and gives the
// neutral value (0, false, the zero vector, an empty list); a column missing from the
// key row is reported once per table. An absent cell (a short row) reads as empty.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "restaurant/core/csv_tool.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

class DesignTable {
 public:
  // Reads "<packaged data>/GameData/<name>.csv".
  explicit DesignTable(std::string name);
  // A table from rows already parsed (tests, tools).
  DesignTable(std::string name, CSVTable table);

  static std::string PathOf(std::string_view name);

  const std::string& name() const { return name_; }
  size_t size() const { return table_.rows.size(); }
  const std::vector<std::string>& keys() const { return table_.keys; }
  bool HasColumn(std::string_view key) const;
  // Cells that did not convert and columns found missing so far.
  size_t errors() const { return errors_; }
  // For a holder that refuses a table with any error: when there was one, logs one line
  // saying that the table is broken and what is dropped for it, and gives true.
  bool Refused(std::string_view dropped) const;

  class Row;
  Row row(size_t index);

 private:
  friend class Row;
  void ReportMissing(std::string_view key);
  void ReportBad(size_t index, std::string_view key, std::string_view what, std::string_view text);
  std::string name_;
  CSVTable table_;
  std::set<std::string, std::less<>> missing_;
  size_t errors_ = 0;
};

class DesignTable::Row {
 public:
  Row(DesignTable& table, size_t index) : table_(table), index_(index) {}

  // Whether the table has the column at all.
  bool Has(std::string_view key) const { return table_.HasColumn(key); }
  std::string Text(std::string_view key) const;
  int Int(std::string_view key) const;
  float Float(std::string_view key) const;
  bool Bool(std::string_view key) const;
  double Big(std::string_view key) const;  // a big number with an optional unit
  engine::Vector3 Vec3(std::string_view key) const;
  engine::Rect RectCell(std::string_view key) const;
  std::vector<engine::Vector3> Vec3List(std::string_view key) const;
  std::vector<std::string> List(std::string_view key) const;  // ';' separated
  // Reports a cell the caller converts itself and found not to be `what`.
  void Reject(std::string_view key, std::string_view what, std::string_view text) const {
    table_.ReportBad(index_, key, what, text);
  }

  // By member name; an empty cell gives `def` (0 unless told).
  template <class E>
  E Enum(std::string_view key, E def = static_cast<E>(0)) const {
    const std::string text = Text(key);
    if (text.empty()) return def;
    if (auto v = EnumFromName<E>(text)) return *v;
    table_.ReportBad(index_, key, "a known name", text);
    return def;
  }

 private:
  DesignTable& table_;
  size_t index_;
};

}  // namespace Tovu::Restaurant
