/*
 * Runs the string helpers on small literal inputs and compares whole results, so an extra piece
 * fails as surely as a wrong one. The file-reading cases write real files under persistentPath()
 * with hmtest::WriteFile and read them back through the helper.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "restaurant/core/str_tool.h"
#include "table_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using StrTool = test::WiredTest;
using Pieces = std::vector<std::string>;

TEST_F(StrTool, SpliteDropsLineFeedsTabsAndEmptyPieces) {
  // The text after the last ';' is a lone line feed; once that is dropped the piece is empty and
  // goes too, leaving a and b.
  EXPECT_EQ(R::StrTool::Splite("a;;b;\n", ';'), (Pieces{"a", "b"}));
  EXPECT_EQ(R::StrTool::Splite(" a ; b", ';'), (Pieces{" a ", " b"}));
  EXPECT_EQ(R::StrTool::Splite("x\r;\ty", ';'), (Pieces{"x\r", "y"}));
  EXPECT_EQ(R::StrTool::Splite("", ';'), Pieces{});
  EXPECT_EQ(R::StrTool::Splite(";;", ';'), Pieces{});
}

TEST_F(StrTool, LastUpperToLow) {
  EXPECT_EQ(R::StrTool::LastUpperToLow("ABC"), "Abc");
  EXPECT_EQ(R::StrTool::LastUpperToLow("x"), "x");
  ExpectError("UpperToLow str is empty ");
  EXPECT_EQ(R::StrTool::LastUpperToLow(""), "");
}

TEST_F(StrTool, LoadTextReadsPlainAndFileAddresses) {
  const auto file = persistentPath() / "t.txt";
  hmtest::WriteFile(file, "hello\n");
  EXPECT_EQ(R::StrTool::LoadText(file.string()), "hello\n");
  EXPECT_EQ(R::StrTool::LoadText("file://" + file.string()), "hello\n");
  EXPECT_EQ(R::StrTool::LoadText("jar:file://" + file.string()), "hello\n");
}

TEST_F(StrTool, LoadTextLogsMissingAndOversizedFiles) {
  ExpectError("loadText: no such file: ");
  EXPECT_EQ(R::StrTool::LoadText((persistentPath() / "missing.txt").string()), "");
  const auto file = persistentPath() / "big.txt";
  hmtest::WriteFile(file, std::string(100, 'x'));
  ExpectError("is larger than the limit of 10");
  // A file of 100 bytes against a limit of 10 gives an empty string, not its first 10 bytes.
  EXPECT_EQ(R::StrTool::LoadText(file.string(), 10), "");
}

TEST_F(StrTool, FixedPersistentPathCarriesFileSchemeOnAndroid) {
  EXPECT_EQ(R::StrTool::GetFixedPersistentDataPath(), persistentPath().string());
  engine::app::SetPlatform(engine::app::Platform::Android);
  // The same call answers differently after SetPlatform, so the result must not be cached.
  EXPECT_EQ(R::StrTool::GetFixedPersistentDataPath(), "file://" + persistentPath().string());
  engine::app::SetPlatform(engine::app::Platform::Linux);
}

}  // namespace
