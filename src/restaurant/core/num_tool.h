#pragma once
// Big-number text for money ("1.50K", "2.00aa") and the design-table cell converters.
// Amounts are doubles; each unit is a factor of 1000 above the one before.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace Tovu::Restaurant {

class NumTool {
 public:
  static constexpr int kUnitCount = 57;
  // "", "K", "M", "B", "T", "aa".."zz", "AA".."ZZ": index k stands for 1000^k.
  static const std::array<std::string, kUnitCount>& units();
  // The index of a suffix (case-sensitive), or -1.
  static int UnitIndex(std::string_view suffix);

  // type 0: two decimals and the unit ("1.23M"); any other type: five characters and
  // the unit ("1.234M"). Halves round away from zero. Units stop at "ZZ"; larger
  // amounts keep more digits in front of it. NaN and infinities print as "NaN",
  // "Infinity", "-Infinity".
  static std::string ToStr(double v, int type);

  // A number with an optional one- or two-letter unit ("1.5K", "2aa", "12"). Empty text
  // gives 0; an unknown unit is logged and ignored; text that is no number is logged
  // and gives 0.
  static double ToDouble(std::string_view str);

  enum class ParseStatus { Ok, BadUnit, BadNumber };
  struct ParseResult {
    double value = 0;  // what ToDouble returns
    ParseStatus status = ParseStatus::Ok;
    std::string unit;  // the unit that was not found, for BadUnit
  };
  // ToDouble without the log line, for callers that report with their own context.
  static ParseResult TryToDouble(std::string_view str);

  // The exact decimal text of an amount, without a unit ("1234567.125"), which
  // ToDouble reads back to the same double. Used where money must not lose digits.
  static std::string ToExactStr(double v);

  // Cell converters; empty text gives 0 / false / the zero vector / an empty list. Text
  // of the wrong kind logs one error and gives the same neutral value.
  static int StrToInt(std::string_view str);
  static float StrToFloat(std::string_view str);
  static bool StrToBool(std::string_view str);  // only "1" is true
  static engine::Vector3 StrToVec3(std::string_view str);  // "(x,y,z)"
  static engine::Vector3 StrToVec2(std::string_view str);  // "(x,y)" as (x, y, 0)
  static engine::Rect StrToRect(std::string_view str);     // "(x,y,w,h)"
  static std::vector<engine::Vector3> StrToVec3List(std::string_view str);  // ';' separated

  // The same without logging; false (and `out` untouched) when the text is of the
  // wrong kind. Empty text is valid and gives the neutral value.
  static bool TryStrToInt(std::string_view str, int& out);
  static bool TryStrToFloat(std::string_view str, float& out);
  static bool TryStrToBool(std::string_view str, bool& out);
  static bool TryStrToVec3(std::string_view str, engine::Vector3& out);
  static bool TryStrToVec2(std::string_view str, engine::Vector3& out);
  static bool TryStrToRect(std::string_view str, engine::Rect& out);
  static bool TryStrToVec3List(std::string_view str, std::vector<engine::Vector3>& out);

  // `v` with exactly `decimals` decimals, halves away from zero, "." as the point; a
  // result that is all zeros has no minus sign.
  static std::string FormatFixed(double v, int decimals);
};

class MathUtil {
 public:
  // Where the line through `point` along `direction` meets the plane through
  // `planePoint` with normal `planeNorm`. A direction parallel to the plane gives
  // non-finite coordinates.
  static engine::Vector3 GetLinePlaneCrossPoint(const engine::Vector3& direction, const engine::Vector3& point,
                                                const engine::Vector3& planeNorm, const engine::Vector3& planePoint);
};

}  // namespace Tovu::Restaurant
