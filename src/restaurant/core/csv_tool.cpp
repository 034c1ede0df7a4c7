#include "restaurant/core/csv_tool.h"

#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "restaurant/core/str_tool.h"

namespace Tovu::Restaurant {

namespace {

constexpr const char* kTag = "CSVTool";

class RowTokenizer {
 public:
  RowTokenizer(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

  // The next row's cells; false at the end of the text.
  bool Next(std::vector<std::string>& cells) {
    cells.clear();
    if (pos_ >= text_.size()) return false;
    while (true) {
      std::string cell;
      const bool more = ReadCell(cell);
      cells.push_back(std::move(cell));
      if (!more) return true;
    }
  }

 private:
  // Reads one cell; true when another cell of the same row follows.
  bool ReadCell(std::string& cell) {
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      while (true) {
        if (pos_ >= text_.size()) {
          if (!warnedUnterminated_) engine::log::Warning("csv: quoted cell runs to the end of the text", kTag);
          warnedUnterminated_ = true;
          return false;
        }
        const char c = text_[pos_++];
        if (c == '"') {
          if (pos_ < text_.size() && text_[pos_] == '"') {
            cell.push_back('"');
            ++pos_;
            continue;
          }
          break;
        }
        cell.push_back(c);
      }
    }
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == delimiter_) {
        ++pos_;
        return true;
      }
      if (c == '\n') {
        ++pos_;
        return false;
      }
      if (c == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return false;
      }
      cell.push_back(c);
      ++pos_;
    }
    return false;
  }

  std::string_view text_;
  char delimiter_;
  size_t pos_ = 0;
  bool warnedUnterminated_ = false;
};

}  // namespace

std::vector<std::vector<std::string>> CSVTool::Tokenize(std::string_view text, char delimiter) {
  RowTokenizer tok(text, delimiter);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> cells;
  while (tok.Next(cells)) rows.push_back(cells);
  return rows;
}

CSVTable CSVTool::ParseTable(std::string_view text) {
  CSVTable table;
  RowTokenizer tok(engine::json::StripBom(text), ',');
  std::vector<std::string> cells;
  int n = 0;
  while (tok.Next(cells)) {
    if (cells.empty() || cells[0].empty()) break;
    if (n == 2) {
      for (const auto& c : cells)
        if (!c.empty() && c != " ") table.keys.push_back(c);
    }
    ++n;
    if (n < 5) continue;
    CSVRow row;
    for (size_t i = 0; i < table.keys.size(); ++i) {
      const std::string& key = table.keys[i];
      if (row.count(key)) {
        engine::log::Error("contains same key: " + key, kTag);
        continue;
      }
      if (i < cells.size()) row.emplace(key, std::move(cells[i]));
      else row.emplace(key, std::nullopt);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

CSVTable CSVTool::ParseTableFile(std::string_view path) { return ParseTable(StrTool::LoadText(path)); }

std::vector<CSVRow> CSVTool::ParseCSV(std::string_view path) { return ParseTableFile(path).rows; }

}  // namespace Tovu::Restaurant
