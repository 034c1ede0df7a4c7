#pragma once
// The design-table reader. A table file has four header rows (row 3 holds the column
// keys, rows 1, 2 and 4 are free text) and data from row 5; the first row, header rows
// included, whose first cell is empty ends the table.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::Restaurant {

// One data row: column key → cell text. A key whose cell lies past the end of a
// shorter row maps to nullopt (absent, not empty text).
using CSVRow = std::map<std::string, std::optional<std::string>, std::less<>>;

struct CSVTable {
  std::vector<std::string> keys;  // the kept keys of row 3, in order
  std::vector<CSVRow> rows;       // data rows in file order
};

class CSVTool {
 public:
  // Loads the file with StrTool::LoadText; an unreadable file gives no rows.
  static std::vector<CSVRow> ParseCSV(std::string_view path);
  static CSVTable ParseTableFile(std::string_view path);
  // The same for text already in memory (a leading byte-order mark is skipped).
  static CSVTable ParseTable(std::string_view text);

  // Splits comma-separated text into rows of cells: a cell may be quoted, inside quotes
  // commas and line breaks belong to the value and "" stands for one quote; "\n",
  // "\r\n" and a lone "\r" end a row; cells are not trimmed.
  static std::vector<std::vector<std::string>> Tokenize(std::string_view text, char delimiter = ',');
};

}  // namespace Tovu::Restaurant
