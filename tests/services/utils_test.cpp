#include "services/utils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/layers.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;
using U = Tovu::Utils;
using namespace std::chrono_literals;

class Utils : public test::EngineTest {};

TEST_F(Utils, PointInPolygonUsesTheEvenOddRuleInsideTheBoundingRectangle) {
  const std::vector<Vector3> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  EXPECT_TRUE(U::PointInPolygon({1, 1, 5}, square)) << "z does not count";
  EXPECT_FALSE(U::PointInPolygon({3, 1, 0}, square));
  EXPECT_FALSE(U::PointInPolygon({1, -0.5f, 0}, square));
  const std::vector<Vector3> ell{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  EXPECT_FALSE(U::PointInPolygon({1.5f, 1.5f, 0}, ell)) << "in the rectangle, outside the shape";
  EXPECT_TRUE(U::PointInPolygon({0.5f, 1.5f, 0}, ell));
  EXPECT_FALSE(U::PointInPolygon({1, 1, 0}, std::vector<Vector3>{{0, 0, 0}, {2, 2, 0}}));
  ExpectError("polygon must have 3 points at least!");
}

TEST_F(Utils, SquaredDistanceToALineStrip) {
  const std::vector<Vector3> strip{{0, 0, 0}, {2, 0, 0}};
  EXPECT_FLOAT_EQ(U::GetSqrDistanceFromLineStrip({1, 1, 0}, strip), 1.0f);
  EXPECT_FLOAT_EQ(U::GetSqrDistanceFromLineStrip({3, 1, 0}, strip), 2.0f) << "beyond the end: to the end point";
  EXPECT_FLOAT_EQ(U::GetSqrDistanceFromLineStrip({0, 0, 0}, std::vector<Vector3>{{0, 0, 0}}), FLT_MAX);
  const std::vector<Vector3> repeated{{1, 0, 0}, {1, 0, 0}, {1, 0, 4}};
  EXPECT_FLOAT_EQ(U::GetSqrDistanceFromLineStrip({0, 0, 2}, repeated), 1.0f) << "a zero-length segment gives no NaN";
}

TEST_F(Utils, WallMeshesHaveFourVerticesAndTwoTrianglesASegment) {
  const std::vector<Vector3> line{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  const auto one = U::CreateWallMesh(line, 2, {0, 1, 0});
  EXPECT_EQ(one.vertices.size(), 8u);
  EXPECT_EQ(one.triangles.size(), 12u);
  EXPECT_EQ(one.normals.size(), 8u);
  EXPECT_EQ(one.vertices[0], Vector3(0, 0, 0)) << "bottom: half the height down, then the bias";
  EXPECT_EQ(one.vertices[1], Vector3(0, 2, 0));
  EXPECT_EQ(one.normals[0], Vector3(0, 0, -1));
  EXPECT_EQ(std::vector<int>(one.triangles.begin(), one.triangles.begin() + 6), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  const auto both = U::CreateWallMesh(line, 2, {}, true);
  EXPECT_EQ(both.vertices.size(), 16u);
  EXPECT_EQ(both.triangles.size(), 24u);
  EXPECT_EQ(both.normals[8], Vector3(0, 0, 1));
  EXPECT_EQ(std::vector<int>(both.triangles.begin() + 12, both.triangles.begin() + 18),
            (std::vector<int>{10, 9, 8, 11, 10, 8}));
  for (const auto& n : U::CreateWallMesh(std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}}, 2, {}).normals)
    EXPECT_EQ(n, Vector3::Zero()) << "a zero-length segment gets a zero normal, not NaN";
  EXPECT_TRUE(U::CreateWallMesh(std::vector<Vector3>{{0, 0, 0}}, 2, {}).vertices.empty());
}

TEST_F(Utils, BoundsOfAModelRelativeToItsRootWithoutItsRotationOrScale) {
  engine::Entity* root = engine::Entity::Create("Model");
  root->transform().setPosition({10, 0, 0});
  root->transform().setLocalScale({2, 2, 2});
  root->transform().setLocalEulerAngles({0, 90, 0});
  const engine::Quaternion rotation = root->transform().rotation();
  engine::Entity* body = engine::Entity::Create("Body");
  body->transform().SetParent(&root->transform(), false);
  body->transform().setLocalPosition({1, 0, 0});
  body->AddComponent<engine::MeshRenderer>()->localBounds = engine::Bounds({0, 0, 0}, {1, 2, 3});
  engine::Entity* panel = engine::Entity::Create("Panel");
  panel->transform().SetParent(&root->transform(), false);
  panel->setLayer(engine::layers::kEditUI);
  panel->AddComponent<engine::MeshRenderer>()->localBounds = engine::Bounds({0, 0, 0}, {100, 100, 100});

  const auto b = U::CalculateBounds(&root->transform(), false, false, false, U::CheckUIPanel);
  EXPECT_EQ(b.center, Vector3(0.75f, 0, 0));
  EXPECT_EQ(b.size(), Vector3(1.5f, 2, 3));
  EXPECT_EQ(root->transform().rotation(), rotation) << "the rotation is put back";
  const auto world = U::CalculateBounds(&root->transform(), true, false, true, U::CheckUIPanel);
  EXPECT_EQ(world.center, Vector3(11.5f, 0, 0));
  EXPECT_EQ(world.size(), Vector3(3, 4, 6));
  const auto turned = U::CalculateBounds(&root->transform(), false, true, false, U::CheckUIPanel);
  EXPECT_EQ(turned.size(), Vector3(3, 2, 1.5f)) << "measured turned, the body lies along z";
  EXPECT_EQ(U::CalculateBounds(&root->transform(), false, false, false).size(), Vector3(100, 100, 100))
      << "without a filter every renderer counts";

  root->transform().setLocalScale({0, 2, 2});
  const auto flat = U::CalculateBounds(&root->transform(), false, false, false, U::CheckUIPanel);
  EXPECT_TRUE(flat.center.IsFinite() && flat.extents.IsFinite()) << "a zero scale divides nothing";
  EXPECT_EQ(U::CalculateBounds(nullptr, true, true, true).size(), Vector3::Zero());
}

TEST_F(Utils, TextAndValueConversions) {
  EXPECT_EQ(U::ConvertSpecialStr("a b&c"), "a%20b%26c");
  EXPECT_EQ(U::ConvertSpecialStr("#%+/=?x"), "%23%25%2B%2F%3D%3Fx");
  EXPECT_EQ(U::GetVec3ByString("(1, 2, 3)"), Vector3(1, 2, 3));
  EXPECT_EQ(U::GetVec3ByString("(1.5,-2,0.25)"), Vector3(1.5f, -2, 0.25f));
  for (const char* bad : {"(1, 2)", "(1, 2, 3, 4)", "(", "", "(a, b, c)"})
    EXPECT_EQ(U::GetVec3ByString(bad), Vector3::Zero()) << bad;
  EXPECT_EQ(U::GetObjectNameIndex("cutomer_12"), "12");
  EXPECT_EQ(U::GetObjectNameIndex("cutomer_x"), std::nullopt);
  EXPECT_EQ(U::GetObjectNameIndex("42"), "42");
  EXPECT_EQ(U::UniconToString("\\u4e2d\\u6587"), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(U::UniconToString("\\ud83d\\ude00"), "\xF0\x9F\x98\x80") << "a surrogate pair is one character";
  EXPECT_EQ(U::UniconToString(""), "");
  EXPECT_EQ(U::UniconToString("\\u00zz"), "Input string '00zz' was not in a correct format.");
  EXPECT_EQ(U::GetUtf8("ok\xFFok"), "ok\xEF\xBF\xBDok");
  EXPECT_EQ(U::GetString(std::vector<uint8_t>{'h', 0xC3, 0xA9}), "h\xC3\xA9");
  EXPECT_FALSE(U::GetBytes(""));
  EXPECT_EQ(U::CombineBytes(*U::GetBytes("ab"), *U::GetBytes("c")), (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(U::GetMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_THROW(U::GetMD5String(""), std::invalid_argument);
  EXPECT_EQ(U::GetHMACSHA256Base64String("The quick brown fox jumps over the lazy dog", "key"),
            "97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg=");
  std::vector<std::string> pieces{"kept"};
  EXPECT_EQ(U::AnalyzeStringToListString("a;;b", pieces), 3);
  EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "", "b"}));

  EXPECT_EQ(U::Obj2String(Tovu::Obj(42)), "42");
  EXPECT_EQ(U::Obj2Double(Tovu::Obj(std::string("3.5"))), 3.5);
  EXPECT_EQ(U::Obj2Int(Tovu::Obj(std::string("3.5"))), 0);
  EXPECT_EQ(U::Obj2Int(Tovu::Obj(7)), 7);
  EXPECT_EQ(U::Obj2String(Tovu::Obj()), "");
  EXPECT_EQ(U::Obj2Double(Tovu::Obj()), 0.0);
  EXPECT_EQ(U::Obj2List<int>(Tovu::Obj(std::vector<int>{1, 2})), (std::vector<int>{1, 2}));
  EXPECT_TRUE(U::Obj2List<int>(Tovu::Obj(5)).empty());
  struct Source : Tovu::IPropertySource {
    std::optional<std::any> GetProperty(std::string_view name) const override {
      if (name == "speed") return std::any(2.5f);
      return std::nullopt;
    }
  } source;
  EXPECT_EQ(std::any_cast<float>(*U::GetPropertyObjByReflection(&source, "speed")), 2.5f);
  EXPECT_FALSE(U::GetPropertyObjByReflection(&source, "colour"));
  EXPECT_FALSE(U::GetPropertyObjByReflection(nullptr, "speed"));
}

TEST_F(Utils, PathTexts) {
  EXPECT_EQ(U::GetFileName("a/b/c.txt"), "c.txt");
  EXPECT_EQ(U::GetFileName("a\\b.txt", '\\'), "b.txt");
  EXPECT_EQ(U::GetFileName("plain"), "plain");
  EXPECT_EQ(U::GetFilePathWithoutExtention("a/b.c.txt"), "a/b.c");
  EXPECT_EQ(U::GetFilePathWithoutExtention("noext"), "noext");
  EXPECT_EQ(U::GetFileNameWithoutExtention("a/b/c.txt"), "c");
  EXPECT_EQ(U::GetDirectoryName(""), std::nullopt);
  EXPECT_EQ(U::GetDirectoryName("a/b/c"), "a/b");
  EXPECT_EQ(U::GetDirectoryName("c"), "");
  EXPECT_EQ(U::GetRelativePath("/x/Assets/y/Assets/z", "Assets"), "Assets/z");
  EXPECT_EQ(U::GetRelativePath("Assets/z", "Assets"), "Assets/z") << "at the first character: unchanged";
  EXPECT_EQ(U::GetRelativePath("/x/y", "Assets"), "/x/y");
  std::string scene, hierarchy, name;
  EXPECT_TRUE(U::AnalyzePathString("Scene1\\Root\\Floor\\Lamp", scene, hierarchy, name));
  EXPECT_EQ(scene, "Scene1");
  EXPECT_EQ(hierarchy, "Root/Floor");
  EXPECT_EQ(name, "Lamp");
  EXPECT_FALSE(U::AnalyzePathString("Scene1\\Lamp", scene, hierarchy, name));
  EXPECT_EQ(scene, "Scene1");
  EXPECT_EQ(hierarchy, "");
  EXPECT_EQ(name, "Lamp");
  EXPECT_FLOAT_EQ(U::GetRotateY({1, 0, 0}), 90.0f);
}

// Unix times are UTC instants whatever the device's time zone and daylight saving.
TEST_F(Utils, UnixTimesComeFromTheSystemClockInUtc) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // a POSIX rule, no zone files needed
  ::tzset();
  const double summer = 1688212800, winter = 1704110400;  // 2023-07-01, 2024-01-01 12:00 UTC
  for (double t : {summer, winter}) {
    EXPECT_EQ(U::DateTimeToUnixTimestamp(U::UnixTimeStampToDateTime(t)), t);
    EXPECT_EQ(U::DateTimeToUnixTimestamp(U::FomatTime(t)), t);
  }
  EXPECT_EQ(U::DateTimeToUnixTimestamp(U::FomatTime(winter)) - U::DateTimeToUnixTimestamp(U::FomatTime(summer)),
            winter - summer)
      << "no daylight-saving hour is gained or lost";
  EXPECT_EQ(U::LocalTime(U::FomatTime(summer)).tm_hour, 8) << "shown in local time (UTC-4 in summer)";
  EXPECT_EQ(U::LocalTime(U::FomatTime(winter)).tm_hour, 7);
  const int64_t now = U::NowToUnixTimestamp();
  EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr)) * 1000), 2000);
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();

  EXPECT_EQ(U::DateTimeToUnixTimestamp(U::GetTimeFromString("1700000000")), 1700000000.0);
  EXPECT_EQ(U::DateTimeToUnixTimestamp(U::GetTimeFromString("-60")), -60.0);
  for (const char* bad : {"", "abc", "12a", "1e5", "922337203686", "99999999999999999999"})
    EXPECT_EQ(U::GetTimeFromString(bad), U::DateTime{}) << "'" << bad << "' gives the epoch";
  EXPECT_EQ(U::FomatTime(std::nan("")), U::DateTime{});
}

TEST_F(Utils, FilesAndPlatformFolders) {
  test::TempDir dir;
  const auto file = dir.path() / "data.bytes";
  engine::files::WriteTextAtomic(file, "bytes");
  const std::vector<uint8_t> expected{'b', 'y', 't', 'e', 's'};
  EXPECT_EQ(U::ReadBinaryFile(file.string()), expected);
  EXPECT_EQ(U::ReadBinaryFile("file://" + file.string()), expected) << "read at once, no frame needed";
  EXPECT_FALSE(U::ReadBinaryFile((dir.path() / "missing").string()));
  EXPECT_FALSE(U::ReadBinaryFile("file://" + dir.path().string()));
  EXPECT_EQ(U::GetStreamingAssetPath(), engine::app::DataPath().string());
  using engine::app::Platform;
  engine::app::SetPlatform(Platform::Android);
  EXPECT_EQ(U::GetDataPath(), engine::app::PersistentDataPath().string());
  engine::app::SetPlatform(Platform::WindowsEditor);
  EXPECT_EQ(U::GetDataPath(), engine::app::DataPath().string() + "/../");
  engine::app::SetPlatform(Platform::WindowsPlayer);
  EXPECT_EQ(U::GetDataPath(), engine::app::DataPath().string());
  engine::app::SetPlatform(Platform::Linux);
  EXPECT_EQ(U::GetDataPath(), engine::app::PersistentDataPath().string());

  auto* r = engine::Entity::Create("R")->AddComponent<engine::MeshRenderer>();
  EXPECT_FALSE(U::GetMaterial(r));
  auto a = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  r->sharedMaterials = {a, std::make_shared<engine::Material>(engine::Shader::Find("UI/Default"))};
  EXPECT_EQ(U::GetMaterial(r), a);
  EXPECT_EQ(U::GetMaterials(r).size(), 2u);
  EXPECT_TRUE(U::CheckUIPanel(r));
  EXPECT_TRUE(U::CheckUIPanel(nullptr));
  r->entity().setLayer(engine::layers::NameToLayer("EditUI"));
  EXPECT_FALSE(U::CheckUIPanel(r));
}

}  // namespace
