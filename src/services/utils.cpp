#include "services/utils.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/bundle/digest.h"
#include "platform/codec/hmac.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/utf8.h"

namespace Tovu {

namespace {
using engine::Vector3;
constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The whole text as a number of type T (no sign for unsigned, no spaces); none otherwise.
template <class T>
std::optional<T> ParseAll(std::string_view text, int base = 10) {
  T v{};
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = std::from_chars(text.data(), text.data() + text.size(), v);
  else
    r = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// Well-formed UTF-8 kept, every other byte replaced by U+FFFD.
std::string Sanitize(const unsigned char* p, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      ok = (p[i + k] & 0xC0) == 0x80;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

// The instant `seconds` after the epoch; the epoch itself when it cannot be represented.
Utils::DateTime FromSeconds(double seconds) {
  using Duration = Utils::DateTime::duration;
  const double limit = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(Duration::max()).count());
  if (!std::isfinite(seconds) || std::fabs(seconds) >= limit) return Utils::DateTime{};
  return Utils::DateTime{std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds))};
}
}  // namespace

// ---------------------------------------------------------------- files and platform

std::optional<std::vector<uint8_t>> Utils::ReadBinaryFile(std::string_view path, uint64_t maxBytes) {
  // A "file://" URL is a local file: headless the web loader's answer is a whole-file
  // read, which this thread can do itself instead of blocking on a loader that is only
  // stepped by the frames this very call holds up.
  if (const size_t at = path.find("file://"); at != std::string_view::npos) {
    path.remove_prefix(at + 7);
    while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.remove_prefix(1);
  }
  std::vector<uint8_t> bytes;
  if (path.empty() || !engine::files::IsFile(std::string(path)) ||
      !engine::files::ReadBytes(std::string(path), bytes, maxBytes))
    return std::nullopt;
  return bytes;
}

std::string Utils::GetStreamingAssetPath() { return engine::app::DataPath().string(); }

std::string Utils::GetDataPath() {
  using engine::app::Platform;
  switch (engine::app::RunningPlatform()) {
    case Platform::WindowsPlayer: return engine::app::DataPath().string();
    case Platform::WindowsEditor: return engine::app::DataPath().string() + "/../";
    default: return engine::app::PersistentDataPath().string();
  }
}

std::shared_ptr<engine::Material> Utils::GetMaterial(const engine::Renderer* renderer) {
  return renderer ? renderer->sharedMaterial() : nullptr;
}

std::vector<std::shared_ptr<engine::Material>> Utils::GetMaterials(const engine::Renderer* renderer) {
  return renderer ? renderer->sharedMaterials : std::vector<std::shared_ptr<engine::Material>>{};
}

bool Utils::CheckUIPanel(const engine::Renderer* renderer) {
  return !renderer || renderer->entity().layer() != engine::layers::NameToLayer("EditUI");
}

// ---------------------------------------------------------------- time

Utils::DateTime Utils::FomatTime(double seconds) { return FromSeconds(seconds); }

Utils::DateTime Utils::UnixTimeStampToDateTime(double seconds) { return FromSeconds(seconds); }

Utils::DateTime Utils::GetTimeFromString(std::string_view text) {
  constexpr int64_t kTicksPerSecond = 10000000;
  const auto seconds = ParseAll<int64_t>(text);
  if (!seconds || *seconds > std::numeric_limits<int64_t>::max() / kTicksPerSecond ||
      *seconds < std::numeric_limits<int64_t>::min() / kTicksPerSecond)
    return DateTime{};
  return FromSeconds(static_cast<double>(*seconds));
}

double Utils::DateTimeToUnixTimestamp(DateTime dateTime) {
  return std::chrono::duration<double>(dateTime.time_since_epoch()).count();
}

int64_t Utils::NowToUnixTimestamp() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::tm Utils::LocalTime(DateTime dateTime) {
  const std::time_t t = std::chrono::system_clock::to_time_t(dateTime);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

// ---------------------------------------------------------------- text, bytes and values

std::string Utils::GetUtf8(std::string_view text) {
  return Sanitize(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string Utils::GetString(std::span<const uint8_t> bytes) { return Sanitize(bytes.data(), bytes.size()); }

std::optional<std::vector<uint8_t>> Utils::GetBytes(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Utils::CombineBytes(std::span<const uint8_t> first, std::span<const uint8_t> second) {
  std::vector<uint8_t> out(first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

std::string Utils::GetMD5String(std::string_view text) {
  if (text.empty()) throw std::invalid_argument("GetMD5String needs a text");
  return engine::bundle::Md5(text).ToString();
}

std::string Utils::GetHMACSHA256Base64String(std::string_view text, std::string_view keyStr) {
  return engine::codec::Base64(engine::codec::HmacSha256(keyStr, text));
}

std::string Utils::UniconToString(std::string_view text) {
  if (text.empty()) return {};
  std::string stripped;
  for (char c : text)
    if (c != '\\') stripped.push_back(c);
  std::vector<uint16_t> units;
  size_t start = stripped.find('u');
  while (start != std::string::npos) {
    const size_t next = stripped.find('u', start + 1);
    const std::string_view part =
        std::string_view(stripped).substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
    const auto v = ParseAll<uint32_t>(part, 16);
    if (!v || *v > 0xFFFF) return "Input string '" + std::string(part) + "' was not in a correct format.";
    units.push_back(static_cast<uint16_t>(*v));
    start = next;
  }
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    const uint16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      engine::utf8::Append(out, 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += kReplacement;  // half a pair
    } else {
      engine::utf8::Append(out, u);
    }
  }
  return out;
}

std::string Utils::ConvertSpecialStr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case ' ': out += "%20"; break;
      case '#': out += "%23"; break;
      case '%': out += "%25"; break;
      case '&': out += "%26"; break;
      case '+': out += "%2B"; break;
      case '/': out += "%2F"; break;
      case '=': out += "%3D"; break;
      case '?': out += "%3F"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

int Utils::AnalyzeStringToListString(std::string_view text, std::vector<std::string>& list) {
  int count = 0;
  for (size_t start = 0;; ++count) {
    const size_t semi = text.find(';', start);
    list.emplace_back(text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) return count + 1;
    start = semi + 1;
  }
}

engine::Vector3 Utils::GetVec3ByString(std::string_view text) {
  if (text.size() < 2) return Vector3::Zero();
  const std::string_view inner = Trim(text.substr(1, text.size() - 2));
  float v[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = inner.find(',', start);
    if ((i < 2) == (comma == std::string_view::npos)) return Vector3::Zero();  // not three parts
    const auto part = ParseAll<float>(Trim(inner.substr(start, i < 2 ? comma - start : std::string_view::npos)));
    if (!part) return Vector3::Zero();
    v[i] = *part;
    start = comma + 1;
  }
  return {v[0], v[1], v[2]};
}

std::string Utils::Obj2String(const Obj& value) { return value.ToString(); }

double Utils::Obj2Double(const Obj& value) { return ParseAll<double>(Trim(value.ToString())).value_or(0.0); }

int32_t Utils::Obj2Int(const Obj& value) { return ParseAll<int32_t>(Trim(value.ToString())).value_or(0); }

std::optional<std::any> Utils::GetPropertyObjByReflection(const IPropertySource* instance,
                                                          std::string_view propertyName) {
  if (!instance) return std::nullopt;
  return instance->GetProperty(propertyName);
}

// ---------------------------------------------------------------- paths

std::string Utils::GetFileName(std::string_view path, char separator) {
  const size_t at = path.rfind(separator);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string Utils::GetFilePathWithoutExtention(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string Utils::GetFileNameWithoutExtention(std::string_view fileName, char separator) {
  return GetFilePathWithoutExtention(GetFileName(fileName, separator));
}

std::optional<std::string> Utils::GetDirectoryName(std::string_view fileName) {
  if (fileName.empty()) return std::nullopt;
  const size_t at = fileName.rfind('/');
  return std::string(at == std::string_view::npos ? std::string_view() : fileName.substr(0, at));
}

std::string Utils::GetRelativePath(std::string_view fullPath, std::string_view relativeDir) {
  const size_t at = relativeDir.empty() ? std::string_view::npos : fullPath.rfind(relativeDir);
  return std::string(at == std::string_view::npos || at == 0 ? fullPath : fullPath.substr(at));
}

std::optional<std::string> Utils::GetObjectNameIndex(std::string_view objectName) {
  const size_t at = objectName.rfind('_');
  const std::string_view tail = at == std::string_view::npos ? objectName : objectName.substr(at + 1);
  if (!ParseAll<int32_t>(tail)) return std::nullopt;
  return std::string(tail);
}

bool Utils::AnalyzePathString(std::string_view path, std::string& sceneName, std::string& hierarchy,
                              std::string& name) {
  const size_t first = path.find('\\');
  const size_t last = path.rfind('\\');
  sceneName = first == std::string_view::npos ? std::string() : std::string(path.substr(0, first));
  name = std::string(last == std::string_view::npos ? path : path.substr(last + 1));
  hierarchy.clear();
  if (first == last) return false;
  hierarchy = std::string(path.substr(first + 1, last - first - 1));
  std::replace(hierarchy.begin(), hierarchy.end(), '\\', '/');
  return true;
}

// ---------------------------------------------------------------- geometry

float Utils::GetRotateY(const engine::Vector3& dir) {
  return static_cast<float>(std::atan2(dir.x, dir.z) / 3.14159265358979323846 * 180.0);
}

bool Utils::PointInPolygon(const engine::Vector3& testPos, std::span<const engine::Vector3> polygon) {
  if (polygon.size() < 3) {
    engine::log::Error("polygon must have 3 points at least!", "Utils");
    return false;
  }
  float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
  for (const auto& p : polygon) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (testPos.x < minX || testPos.x > maxX || testPos.y < minY || testPos.y > maxY) return false;
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector3& a = polygon[i];
    const Vector3& b = polygon[j];
    if ((testPos.y > a.y) != (testPos.y > b.y) && testPos.x < a.x + (testPos.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

float Utils::GetSqrDistanceFromLineStrip(const engine::Vector3& testPos, std::span<const engine::Vector3> lineStrip) {
  float best = FLT_MAX;
  for (size_t i = 0; i + 1 < lineStrip.size(); ++i) {
    const Vector3& a = lineStrip[i];
    const Vector3& b = lineStrip[i + 1];
    float d;
    // A segment of zero length falls into the first case (both dot products are 0).
    if (Vector3::Dot(b - a, testPos - a) <= 0 || Vector3::Dot(a - b, testPos - b) <= 0) {
      d = std::min((testPos - a).SqrMagnitude(), (testPos - b).SqrMagnitude());
    } else {
      const Vector3 pb = testPos - b, ab = a - b;
      const float along = Vector3::Dot(pb, ab);
      d = pb.SqrMagnitude() - along * along / ab.SqrMagnitude();
    }
    best = std::min(best, d);
  }
  return best;
}

engine::Mesh Utils::CreateWallMesh(std::span<const engine::Vector3> lines, float height, const engine::Vector3& bias,
                                   bool doubleSide) {
  engine::Mesh mesh;
  if (lines.size() < 2) return mesh;
  const Vector3 half = Vector3::Up() * (height / 2);
  auto top = [&](const Vector3& p) { return p + half + bias; };
  auto bottom = [&](const Vector3& p) { return p - half + bias; };
  // A degenerate segment (no length or no height) gets a zero normal.
  auto add = [&](size_t i, bool back) {
    const Vector3 b0 = bottom(lines[i]), t0 = top(lines[i]), t1 = top(lines[i + 1]), b1 = bottom(lines[i + 1]);
    const int s = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {b0, t0, t1, b1});
    if (back)
      mesh.triangles.insert(mesh.triangles.end(), {s + 2, s + 1, s, s + 3, s + 2, s});
    else
      mesh.triangles.insert(mesh.triangles.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    const Vector3 n = back ? Vector3::Cross(b1 - b0, t0 - b0) : Vector3::Cross(t0 - b0, b1 - b0);
    mesh.normals.insert(mesh.normals.end(), 4, n.Normalized());
  };
  for (size_t i = 0; i + 1 < lines.size(); ++i) add(i, false);
  if (doubleSide)
    for (size_t i = 0; i + 1 < lines.size(); ++i) add(i, true);
  return mesh;
}

engine::Bounds Utils::CalculateBounds(engine::Transform* root, bool worldSpace, bool includeRootRotation,
                                      bool includeLossyScale, const CaclBoundsCheck& caclBoundsCheck) {
  if (!root) return engine::Bounds(Vector3::Zero(), Vector3::Zero());
  const engine::Quaternion rotation = root->rotation();
  if (!includeRootRotation) root->setRotation(engine::Quaternion());
  const Vector3 position = root->position();
  engine::Bounds box(position, Vector3::Zero());
  std::vector<engine::Renderer*> renderers;
  root->entity().GetComponentsInChildren<engine::Renderer>(renderers);
  for (const engine::Renderer* r : renderers)
    if (!caclBoundsCheck || caclBoundsCheck(r)) box.Encapsulate(r->bounds());
  Vector3 center = box.center - position;
  if (worldSpace) center += position;
  Vector3 size = box.size();
  if (!includeLossyScale) {
    const Vector3 scale = root->lossyScale();
    for (int a = 0; a < 3; ++a)
      if (scale[a] != 0) {
        center[a] /= scale[a];
        size[a] /= scale[a];
      }
  }
  if (!includeRootRotation) root->setRotation(rotation);
  return engine::Bounds(center, size);
}

}  // namespace Tovu
