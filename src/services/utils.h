#pragma once
// Small stateless helpers: files, time, text and bytes, digests, untyped values, path
// texts and geometry (point in polygon, distance to a line strip, wall meshes, the
// bounding box of a model).
//
//   auto bytes = Utils::ReadBinaryFile("file:///data/table.bytes");
//   engine::Bounds b = Utils::CalculateBounds(&model->transform(), false, false, false, Utils::CheckUIPanel);
//
// Unix times come from the system clock in UTC; a DateTime is an instant, shown in local
// time only by LocalTime. Every operation answers bad input with a neutral result, except
// GetMD5String of an empty text (a programming error). Main thread where it touches
// engine objects; the rest is safe anywhere.
#include <any>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/math.h"
#include "platform/engine/mesh.h"
#include "platform/engine/render.h"

namespace Tovu {

// Objects whose properties can be read by name (GetPropertyObjByReflection).
class IPropertySource {
 public:
  virtual ~IPropertySource() = default;
  // None when there is no such property.
  virtual std::optional<std::any> GetProperty(std::string_view propertyName) const = 0;
};

class Utils {
 public:
  using DateTime = std::chrono::system_clock::time_point;
  // Which renderers CalculateBounds measures; true to take one.
  using CaclBoundsCheck = std::function<bool(const engine::Renderer*)>;

  // ---- files and platform
  // Files larger than this are refused rather than held in memory.
  static constexpr uint64_t kMaxBinaryFileBytes = 64ull << 20;
  // The whole file, for a plain path or a "file://" URL; none when it is missing,
  // unreadable or larger than `maxBytes`.
  static std::optional<std::vector<uint8_t>> ReadBinaryFile(std::string_view path,
                                                            uint64_t maxBytes = kMaxBinaryFileBytes);
  // The packaged data folder.
  static std::string GetStreamingAssetPath();
  // The persistent data folder; the application's data folder on a Windows player, and
  // that folder + "/../" in the Windows editor.
  static std::string GetDataPath();
  static std::shared_ptr<engine::Material> GetMaterial(const engine::Renderer* renderer);
  static std::vector<std::shared_ptr<engine::Material>> GetMaterials(const engine::Renderer* renderer);
  // True when there is no renderer or it is not on the layer "EditUI".
  static bool CheckUIPanel(const engine::Renderer* renderer);

  // ---- time
  static DateTime FomatTime(double seconds);
  static DateTime UnixTimeStampToDateTime(double seconds);
  // Whole seconds given as decimal text (read as 100-ns ticks with seven zeros appended);
  // the epoch when the text is not such a number or overflows.
  static DateTime GetTimeFromString(std::string_view text);
  static double DateTimeToUnixTimestamp(DateTime dateTime);
  // Milliseconds since 1970-01-01 UTC, truncated.
  static int64_t NowToUnixTimestamp();
  // The instant in the device's local time, for display.
  static std::tm LocalTime(DateTime dateTime);

  // ---- text, bytes and values
  // The text with invalid UTF-8 replaced by U+FFFD.
  static std::string GetUtf8(std::string_view text);
  static std::string GetString(std::span<const uint8_t> bytes);
  // None for an empty text.
  static std::optional<std::vector<uint8_t>> GetBytes(std::string_view text);
  static std::vector<uint8_t> CombineBytes(std::span<const uint8_t> first, std::span<const uint8_t> second);
  // 32 lower-case hex digits; throws std::invalid_argument for an empty text.
  static std::string GetMD5String(std::string_view text);
  static std::string GetHMACSHA256Base64String(std::string_view text, std::string_view keyStr);
  // Decodes "\u4e2d\u6587"-style escapes; the parse failure's message when a part is not
  // hexadecimal.
  static std::string UniconToString(std::string_view text);
  // Escapes " ", "#", "%", "&", "+", "/", "=" and "?" as %XX.
  static std::string ConvertSpecialStr(std::string_view text);
  // Appends every ";"-separated piece (empty ones too); returns how many.
  static int AnalyzeStringToListString(std::string_view text, std::vector<std::string>& list);
  // "(1, 2, 3)" → (1, 2, 3); anything but three numbers gives zero.
  static engine::Vector3 GetVec3ByString(std::string_view text);
  static std::string Obj2String(const Obj& value);
  static double Obj2Double(const Obj& value);
  static int32_t Obj2Int(const Obj& value);
  template <class T>
  static std::vector<T> Obj2List(const Obj& value) {
    if (const auto* list = value.Ptr<std::vector<T>>()) return *list;
    return {};
  }
  static std::optional<std::any> GetPropertyObjByReflection(const IPropertySource* instance,
                                                            std::string_view propertyName);

  // ---- paths
  static std::string GetFileName(std::string_view path, char separator = '/');
  // The text before the last "."; the whole text without one.
  static std::string GetFilePathWithoutExtention(std::string_view fileName);
  static std::string GetFileNameWithoutExtention(std::string_view fileName, char separator = '/');
  // None for an empty text; empty when there is no "/".
  static std::optional<std::string> GetDirectoryName(std::string_view fileName);
  static std::string GetRelativePath(std::string_view fullPath, std::string_view relativeDir);
  // The number after the last "_" ("car_12" → "12"), or none.
  static std::optional<std::string> GetObjectNameIndex(std::string_view objectName);
  // "scene\a\b\name" → "scene", "a/b", "name". With one "\" the hierarchy is empty; with
  // none, only the name is set. False unless the path had two "\" or more.
  static bool AnalyzePathString(std::string_view path, std::string& sceneName, std::string& hierarchy,
                                std::string& name);

  // ---- geometry
  // Degrees.
  static float GetRotateY(const engine::Vector3& dir);
  // In the x-y plane, even-odd rule; fewer than 3 points log an error and give false.
  static bool PointInPolygon(const engine::Vector3& testPos, std::span<const engine::Vector3> polygon);
  // The largest finite float for fewer than 2 points.
  static float GetSqrDistanceFromLineStrip(const engine::Vector3& testPos, std::span<const engine::Vector3> lineStrip);
  // A wall of `height` along the points, centred on them and moved by `bias`.
  static engine::Mesh CreateWallMesh(std::span<const engine::Vector3> lines, float height, const engine::Vector3& bias,
                                     bool doubleSide = false);
  // The box around the renderers under `root` (the filter picks them; all without one):
  // relative to the root's position unless `worldSpace`, measured without the root's
  // rotation unless `includeRootRotation`, and divided by the root's scale unless
  // `includeLossyScale` (an axis of zero scale is left as it is).
  static engine::Bounds CalculateBounds(engine::Transform* root, bool worldSpace, bool includeRootRotation,
                                        bool includeLossyScale, const CaclBoundsCheck& caclBoundsCheck = {});
};

}  // namespace Tovu
