#include "services/csv_reader.h"

#include <gtest/gtest.h>

#include "platform/engine/files.h"
#include "support/engine_fixture.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

class CSVReader : public test::EngineTest {};

TEST_F(CSVReader, SplitsLinesAndCellsWithoutQuoting) {
  EXPECT_EQ(Tovu::CSVReader::SplitCSVGrid("a,b\r\nc,d\n"), (Grid{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(Tovu::CSVReader::SplitCSVGrid("\"x,y\",z"), (Grid{{"\"x", "y\"", "z"}}));
  EXPECT_EQ(Tovu::CSVReader::SplitCSVGrid("a,\n\n"), (Grid{{"a", ""}, {""}})) << "one final line break is dropped";
  EXPECT_EQ(Tovu::CSVReader::SplitCSVGrid(""), (Grid{{""}}));
}

TEST_F(CSVReader, RevertWritesTheRowsLastFirst) {
  test::TempDir dir;
  const auto path = (dir.path() / "out.csv").string();
  ASSERT_TRUE(Tovu::CSVReader::RevertCSV("h1,h2\r\n1,2\n3,4\n", path));
  std::string text;
  engine::files::ReadText(path, text);
  EXPECT_EQ(text, "3,4\n1,2\nh1,h2\n");
}

}  // namespace
