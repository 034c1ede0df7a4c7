#include "services/csv_reader.h"

#include "platform/engine/files.h"

namespace Tovu {

namespace {
std::vector<std::string> Split(std::string_view text, char at) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t i = text.find(at, start);
    parts.emplace_back(text.substr(start, i == std::string_view::npos ? std::string_view::npos : i - start));
    if (i == std::string_view::npos) return parts;
    start = i + 1;
  }
}
}  // namespace

std::vector<std::vector<std::string>> CSVReader::SplitCSVGrid(std::string_view csv) {
  std::string text;
  text.reserve(csv.size());
  for (size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') continue;
    text.push_back(csv[i]);
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::vector<std::vector<std::string>> grid;
  for (const auto& line : Split(text, '\n')) grid.push_back(Split(line, ','));
  return grid;
}

bool CSVReader::RevertCSV(std::string_view csv, const std::string& path) {
  const auto grid = SplitCSVGrid(csv);
  std::string out;
  for (auto row = grid.rbegin(); row != grid.rend(); ++row) {
    for (size_t i = 0; i < row->size(); ++i) {
      if (i) out += ',';
      out += (*row)[i];
    }
    out += '\n';
  }
  return engine::files::WriteTextAtomic(path, out);
}

}  // namespace Tovu
