#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "restaurant/core/num_tool.h"
#include "support/wired_test.h"

namespace {

namespace R = Tovu::Restaurant;
using R::MathUtil;
using NumTool = test::WiredTest;

struct FormatCase {
  double v;
  int type;
  const char* text;
};

TEST_F(NumTool, ToStrFormatsWithUnitsAndRoundsHalvesAwayFromZero) {
  const FormatCase cases[] = {
      {0, 0, "0.00"},
      {999, 0, "999.00"},
      {1500, 0, "1.50K"},
      {1234567, 0, "1.23M"},
      {999.7, 0, "1.00K"},  // its no-decimals text "1000" has four characters
      {1234567, 1, "1.234M"},
      {12345678, 1, "12.34M"},
      {123456789, 1, "123.4M"},
      {5, 1, "5.000"},
      {2e15, 0, "2.00aa"},
      {3e93, 0, "3.00AA"},
      {-999, 0, "-1.00K"},  // the minus sign counts as a character
      {216.0000038, 0, "216.00"},
      {114.9999976, 0, "115.00"},
      {0.125, 0, "0.13"},  // an exact half rounds up, not to even
      {2.5, 7, "2.500"},
      {0.004, 0, "0.00"},
      {-0.004, 0, "0.00"},  // no sign on a zero result
      {999999.5, 0, "1.00M"},
      {1e168, 0, "1.00ZZ"},
      {1e24, 0, "1.00dd"},
      {999999999999999999.0, 0, "1.00bb"},
  };
  for (const auto& c : cases) EXPECT_EQ(R::NumTool::ToStr(c.v, c.type), c.text) << c.v << " type " << c.type;
}

TEST_F(NumTool, ToStrPastTheLastUnitKeepsDigitsInFrontOfIt) {
  // 1e171 and beyond have no unit of their own: the last unit is used, never one past it.
  const std::string big = R::NumTool::ToStr(1e175, 0);
  EXPECT_EQ(big, "10000000.00ZZ");
  const std::string huge = R::NumTool::ToStr(std::numeric_limits<double>::max(), 1);
  EXPECT_EQ(huge.substr(huge.size() - 2), "ZZ");
  EXPECT_EQ(R::NumTool::ToStr(std::nan(""), 0), "NaN");
  EXPECT_EQ(R::NumTool::ToStr(INFINITY, 0), "Infinity");
  EXPECT_EQ(R::NumTool::ToStr(-INFINITY, 1), "-Infinity");
}

TEST_F(NumTool, UnitTableHasFiftySevenEntries) {
  const auto& u = R::NumTool::units();
  EXPECT_EQ(u.size(), 57u);
  EXPECT_EQ(u[0], "");
  EXPECT_EQ(u[4], "T");
  EXPECT_EQ(u[5], "aa");
  EXPECT_EQ(u[30], "zz");
  EXPECT_EQ(u[31], "AA");
  EXPECT_EQ(u[56], "ZZ");
  EXPECT_EQ(R::NumTool::UnitIndex("K"), 1);
  EXPECT_EQ(R::NumTool::UnitIndex("k"), -1);
}

TEST_F(NumTool, ToDoubleReadsUnits) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.5K", 1500}, {"2.5aa", 2.5e15}, {"5B", 5e9}, {"12", 12}, {"", 0}, {"-5", -5},
      {"1.23M", 1230000}, {" 7 ", 7}, {"3ZZ", 3e168}, {"1e50", 1e50}, {"+4K", 4000}, {"0.5", 0.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(R::NumTool::ToDouble(c.text), c.value) << c.text;
}

TEST_F(NumTool, ToDoubleLogsUnknownUnitsAndBadNumbers) {
  ExpectError("toDouble parse unit failed: k");
  EXPECT_EQ(R::NumTool::ToDouble("3k"), 3);
  ExpectError("toDouble parse unit failed: e5");
  EXPECT_EQ(R::NumTool::ToDouble("1e5"), 1);
  ExpectError("toDouble parse number failed: abc");
  EXPECT_EQ(R::NumTool::ToDouble("abc"), 0);
  ExpectError("toDouble parse number failed: nan");
  EXPECT_EQ(R::NumTool::ToDouble("nan"), 0);
  ExpectError("toDouble parse number failed: 1e999");
  EXPECT_EQ(R::NumTool::ToDouble("1e999"), 0);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "toDouble"), 5u);
}

TEST_F(NumTool, ExactTextReadsBackToTheSameDouble) {
  const double values[] = {0,       1234567,  1234567.891, 0.1,      1.0 / 3.0,        216.00000381469727,
                           1e15 + 1, 5e-7,    9.87654321e30, 1.7e300, 123456789012345.67};
  for (double v : values) {
    const std::string text = R::NumTool::ToExactStr(v);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(R::NumTool::ToDouble(text), v) << text;
  }
}

TEST_F(NumTool, CellConverters) {
  using engine::Vector3;
  EXPECT_EQ(R::NumTool::StrToVec3("(1.5,2,-3)"), Vector3(1.5f, 2, -3));
  EXPECT_EQ(R::NumTool::StrToVec2("(4,5)"), Vector3(4, 5, 0));
  EXPECT_EQ(R::NumTool::StrToVec3(""), Vector3());
  EXPECT_EQ(R::NumTool::StrToVec3("( 1, 2 ,3)"), Vector3(1, 2, 3));
  const engine::Rect r = R::NumTool::StrToRect("(1,2,30,40)");
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.height, 40);
  const auto list = R::NumTool::StrToVec3List("(1,2,3);(4,5,6);");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], Vector3(4, 5, 6));
  EXPECT_TRUE(R::NumTool::StrToBool("1"));
  EXPECT_FALSE(R::NumTool::StrToBool("0"));
  EXPECT_FALSE(R::NumTool::StrToBool("2"));
  EXPECT_FALSE(R::NumTool::StrToBool(""));
  EXPECT_EQ(R::NumTool::StrToInt("-12"), -12);
  EXPECT_EQ(R::NumTool::StrToInt(" 7 "), 7);
  EXPECT_EQ(R::NumTool::StrToInt(""), 0);
  EXPECT_FLOAT_EQ(R::NumTool::StrToFloat("1.15"), 1.15f);
  EXPECT_FLOAT_EQ(R::NumTool::StrToFloat("1e2"), 100.0f);
}

TEST_F(NumTool, MalformedCellsGiveTheNeutralValueWithOneError) {
  ExpectError("StrToInt failed: 12abc");
  EXPECT_EQ(R::NumTool::StrToInt("12abc"), 0);
  ExpectError("StrToInt failed: 99999999999");
  EXPECT_EQ(R::NumTool::StrToInt("99999999999"), 0);
  ExpectError("StrToFloat failed: 1,5");
  EXPECT_EQ(R::NumTool::StrToFloat("1,5"), 0);
  ExpectError("StrToVec3 failed: (1,2)");
  EXPECT_EQ(R::NumTool::StrToVec3("(1,2)"), engine::Vector3());
  ExpectError("StrToBool failed: yes");
  EXPECT_FALSE(R::NumTool::StrToBool("yes"));
  int keep = 5;
  EXPECT_FALSE(R::NumTool::TryStrToInt("--1", keep));
  EXPECT_FALSE(R::NumTool::TryStrToInt("+-1", keep));
  EXPECT_EQ(keep, 5);
}

TEST_F(NumTool, LinePlaneCrossPoint) {
  using engine::Vector3;
  const Vector3 p = MathUtil::GetLinePlaneCrossPoint({0, -1, 1}, {0, 10, 0}, {0, 1, 0}, {0, 0, 0});
  EXPECT_EQ(p, Vector3(0, 0, 10));
  const Vector3 parallel = MathUtil::GetLinePlaneCrossPoint({1, 0, 0}, {0, 10, 0}, {0, 1, 0}, {0, 0, 0});
  EXPECT_FALSE(parallel.IsFinite());
}

}  // namespace
