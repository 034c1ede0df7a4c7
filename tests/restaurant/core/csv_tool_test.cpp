#include <gtest/gtest.h>

#include "restaurant/core/csv_tool.h"
#include "table_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using CSVTool = test::EngineTest;

std::optional<std::string> Cell(const R::CSVRow& row, const std::string& key) {
  const auto it = row.find(key);
  if (it == row.end()) return std::string("<no key>");
  return it->second;
}

TEST_F(CSVTool, BlankKeyCellsAreSkippedAndShiftLaterKeysLeft) {
  const auto t = R::CSVTool::ParseTable(hmtest::TableText("ID, ,name,,cost", {"M1,Grill,100,x,y"}));
  EXPECT_EQ(t.keys, (std::vector<std::string>{"ID", "name", "cost"}));
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(Cell(t.rows[0], "ID"), "M1");
  EXPECT_EQ(Cell(t.rows[0], "name"), "Grill");
  EXPECT_EQ(Cell(t.rows[0], "cost"), "100");
}

TEST_F(CSVTool, CellsPastTheEndOfAShortRowAreAbsent) {
  const auto t = R::CSVTool::ParseTable(hmtest::TableText("ID,name,cost", {"M1,Grill", "M2,,"}));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(Cell(t.rows[0], "name"), "Grill");
  EXPECT_EQ(Cell(t.rows[0], "cost"), std::nullopt);
  EXPECT_EQ(Cell(t.rows[1], "cost"), "");  // present but empty
}

TEST_F(CSVTool, TheFirstRowWithAnEmptyFirstCellEndsTheTable) {
  const auto five = R::CSVTool::ParseTable(
      hmtest::TableText("ID,v", {"a,1", "b,2", "c,3", "d,4", "e,5", ",6", "f,7", "g,8", "h,9"}));
  EXPECT_EQ(five.rows.size(), 5u);
  EXPECT_TRUE(R::CSVTool::ParseTable(hmtest::TableText("ID,v", {})).rows.empty());
  EXPECT_TRUE(R::CSVTool::ParseTable("title\n\nID,v\nnotes\na,1\n").rows.empty());  // empty type row
  const auto blank = R::CSVTool::ParseTable(hmtest::TableText("ID,v", {"a,1", "", "b,2"}));
  EXPECT_EQ(blank.rows.size(), 1u);  // a blank line is a row with one empty cell
}

TEST_F(CSVTool, QuotedCellsKeepCommasLineBreaksAndQuotes) {
  const auto t = R::CSVTool::ParseTable(
      hmtest::TableText("ID,pos,des", {"a,\"(1.5,2,-3)\",\"say \"\"hi\"\"\"", "b,x,\"two\nlines\""}));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(Cell(t.rows[0], "pos"), "(1.5,2,-3)");
  EXPECT_EQ(Cell(t.rows[0], "des"), "say \"hi\"");
  EXPECT_EQ(Cell(t.rows[1], "des"), "two\nlines");
}

TEST_F(CSVTool, CrLfLineEndsAndAByteOrderMarkAreNotPartOfCells) {
  const auto t = R::CSVTool::ParseTable("\xEF\xBB\xBFtitle\r\ntypes\r\nID,v\r\nnotes\r\na,1\r\nb,2\r\n");
  EXPECT_EQ(t.keys, (std::vector<std::string>{"ID", "v"}));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(Cell(t.rows[1], "v"), "2");
  EXPECT_EQ(Cell(t.rows[0], "ID"), "a");
}

TEST_F(CSVTool, ARepeatedKeyKeepsTheFirstColumnAndLogsOncePerRow) {
  ExpectError("contains same key: v");
  const auto t = R::CSVTool::ParseTable(hmtest::TableText("ID,v,v", {"a,1,2", "b,3,4"}));
  EXPECT_EQ(Cell(t.rows[0], "v"), "1");
  EXPECT_EQ(Cell(t.rows[1], "v"), "3");
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "contains same key: v"), 2u);
}

TEST_F(CSVTool, AnUnreadableFileHasNoRowsAndAnUnterminatedQuoteEndsTheText) {
  ExpectError("loadText: ");
  EXPECT_TRUE(R::CSVTool::ParseCSV((persistentPath() / "none.csv").string()).empty());
  const auto t = R::CSVTool::ParseTable(hmtest::TableText("ID,v", {"a,\"open"}));
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(Cell(t.rows[0], "v"), "open\n");
  ExpectWarning("csv: quoted cell runs to the end of the text");
}

TEST_F(CSVTool, ParseCSVReadsAFile) {
  const auto file = persistentPath() / "T.csv";
  hmtest::WriteFile(file, hmtest::TableText("ID,name", {"M1,Grill"}));
  const auto rows = R::CSVTool::ParseCSV(file.string());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Cell(rows[0], "name"), "Grill");
}

}  // namespace
