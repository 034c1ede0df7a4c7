#pragma once
// A plain comma grid: lines split at "\n" ("\r\n" counts as one), cells at ",", with no
// quoting; and a writer of the grid's lines in reverse order.
#include <string>
#include <string_view>
#include <vector>

namespace Tovu {

class CSVReader {
 public:
  // One final line break is dropped, so a last line ending in one gives no empty row.
  static std::vector<std::vector<std::string>> SplitCSVGrid(std::string_view csv);
  // Writes the rows of `csv`, last row first, one a line, cells joined with ",".
  // False when the file cannot be written.
  static bool RevertCSV(std::string_view csv, const std::string& path);
};

}  // namespace Tovu
