#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/files.h"
#include "resources/common.h"
#include "resources/json_file.h"
#include "resources/resources_manifest.h"
#include "support/engine_fixture.h"
#include "support/hostile_data.h"

namespace {

using namespace Tovu;
using Tovu::Bundle::Common;
using Tovu::Bundle::ResourcesManifestData;
using Tovu::Bundle::ResourcesPackages;
using Tovu::Bundle::SceneConfig;
using RM = Tovu::Bundle::ResourcesManifest;
namespace fs = std::filesystem;

std::string Entry(const std::string& name, const std::string& assets, const std::string& scenes,
                  const std::string& extra = "") {
  return "\"" + name + "\":{\"AssetBundleName\":\"" + name + "\",\"Assets\":[" + assets + "],\"Scenes\":[" + scenes +
         "]" + extra + "}";
}

class ResourcesManifest : public test::EngineTest {
 protected:
  std::string Put(const std::string& name, const std::string& text) {
    const auto p = dir.path() / name;
    engine::files::WriteTextAtomic(p, text);
    return p.string();
  }
  test::TempDir dir;
};

TEST_F(ResourcesManifest, BuildListsBundlesInFileOrderAndTheFirstBundleWinsAScene) {
  const std::string text = "{\"strVersion\":\"1.0.0\",\"AssetBundles\":{" +
                           Entry("b", "\"car\",\"cfg.txt\"", "\"assets/x.scene\"", ",\"IsStartupLoad\":true,\"Size\":-5") +
                           "," + Entry("a", "\"car\"", "\"assets/x.scene\"", ",\"Size\":1234567890123") +
                           "},\"Scenes\":{\"X\":{\"SceneLevelName\":\"X\",\"ScenePath\":\"assets/x.scene\","
                           "\"SceneConfigPath\":\"cfg.txt\"}}}";
  auto m = Common::LoadResourcesManifestByPath(Put("rm.cfg", text));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllAssetBundleName("car"), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(m->GetAllAssetBundleName("Car").empty()) << "names are taken exactly as given";
  EXPECT_EQ(m->GetAssetBundleNameByScene("assets/x.scene"), "b");
  EXPECT_EQ(m->GetAssetBundleNameBySceneLevelName("X"), "b");
  EXPECT_EQ(m->GetAssetBundleNameBySceneLevelName("Y"), "");
  ASSERT_TRUE(m->FindScene("X"));
  EXPECT_EQ(m->FindScene("X")->SceneConfigPath, "cfg.txt");
  EXPECT_TRUE(m->IsPermanent("b")) << "a start-up bundle is permanent";
  EXPECT_FALSE(m->IsPermanent("a"));
  EXPECT_FALSE(m->IsPermanent("unknown"));
  EXPECT_EQ(m->GetAssetBundleSize("a"), 1234567890123);
  EXPECT_EQ(m->GetAssetBundleSize("b"), 0) << "a negative size reads as none";
  EXPECT_EQ(m->GetAssetBundleSize("unknown"), 0);
  std::vector<std::string> order;
  for (const auto& [k, v] : m->Data.AssetBundles) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));

  RM fresh;
  EXPECT_FALSE(fresh.AssetTable);
  EXPECT_TRUE(fresh.GetAllAssetBundleName("car").empty());
  EXPECT_EQ(fresh.GetAssetBundleNameByScene("assets/x.scene"), "");
}

TEST_F(ResourcesManifest, AFailedLoadKeepsWhatTheObjectHadAndMissingMembersKeepDefaults) {
  EXPECT_FALSE(Common::LoadResourcesManifestByPath((dir.path() / "missing.cfg").string()));
  auto m = Common::LoadResourcesManifestByPath(
      Put("rm.cfg", "{\"Unknown\":[1,2],\"AssetBundles\":{" + Entry("a", "\"car\"", "") + "}}"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->Data.Scenes.empty());
  EXPECT_EQ(m->Data.Version, 0);
  EXPECT_FALSE(m->Data.AssetBundles.Find("a")->IsNative);
  EXPECT_FALSE(m->Load((dir.path() / "missing.cfg").string()));
  EXPECT_FALSE(m->Load(Put("broken.cfg", "{\"AssetBundles\":")));
  EXPECT_EQ(m->GetAllAssetBundleName("car"), std::vector<std::string>{"a"}) << "the old data still answers";
  ExpectError("parse error");
}

TEST_F(ResourcesManifest, SaveWritesCompactJsonWithAByteOrderMarkThatReadsBack) {
  RM m;
  m.Data.Version = 3;
  m.Data.strVersion = "1.2.3";
  auto& e = m.Data.AssetBundles["models/cars"];
  e.AssetBundleName = "models/cars";
  e.Assets = {"car_01"};
  e.Size = 12345;
  e.IsNative = true;
  m.Data.Scenes["R1_In"] = {"R1_In", "assets/scenes/r1_in.scene", "assets/scenes/r1_in.sceneConfig.txt"};
  const std::string path = (dir.path() / "sub" / "ResourcesManifest.cfg").string();
  ASSERT_TRUE(m.Save(path));
  std::string text;
  ASSERT_TRUE(engine::files::ReadText(path, text));
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(text.substr(3),
            "{\"Version\":3,\"strVersion\":\"1.2.3\",\"IsAllNative\":false,\"IsAllCompress\":false,"
            "\"AssetBundles\":{\"models/cars\":{\"AssetBundleName\":\"models/cars\",\"Assets\":[\"car_01\"],"
            "\"Scenes\":[],\"Size\":12345,\"CompressSize\":0,\"IsCompress\":false,\"IsNative\":true,"
            "\"IsPermanent\":false,\"IsStartupLoad\":false}},\"Scenes\":{\"R1_In\":{\"SceneLevelName\":\"R1_In\","
            "\"ScenePath\":\"assets/scenes/r1_in.scene\",\"SceneConfigPath\":\"assets/scenes/r1_in.sceneConfig.txt\"}}}");
  RM back;
  ASSERT_TRUE(back.Load(path));
  EXPECT_EQ(back.Data.strVersion, "1.2.3");
  EXPECT_EQ(back.GetAssetBundleSize("models/cars"), 12345);
  EXPECT_FALSE(engine::files::Exists(path + ".tmp"));

  ResourcesManifestData bad;
  bad.strVersion = "\xff\xfe";
  std::string out = "x";
  EXPECT_FALSE(JsonFileWriter::WriteToString(bad, out));
  EXPECT_TRUE(out.empty());
  ExpectError("invalid UTF-8");
}

TEST_F(ResourcesManifest, BrokenConfigurationFilesLoadNothingAndCrashNothing) {
  struct Case {
    const char* what;
    std::string text;
    bool logs;
  };
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"byte-order mark only", "\xEF\xBB\xBF", true},
      {"truncated", "{\"Version\":1,\"AssetBundles\":{\"a\":{\"AssetBundleName\":\"a\"", true},
      {"root is an array", "[]", true},
      {"size is a text", "{\"AssetBundles\":{" + Entry("a", "", "", ",\"Size\":\"x\"") + "}}", true},
      {"flag is a number", "{\"AssetBundles\":{" + Entry("a", "", "", ",\"IsNative\":1") + "}}", true},
      {"version out of range", "{\"Version\":3000000000}", true},
      {"version is a float", "{\"Version\":1e12}", true},
      {"size beyond 64 bits", "{\"AssetBundles\":{" + Entry("a", "", "", ",\"Size\":18446744073709551615") + "}}",
       true},
      {"asset not a text", "{\"AssetBundles\":{" + Entry("a", "1", "") + "}}", true},
      {"bundles not an object", "{\"AssetBundles\":[]}", true},
      {"entry not an object", "{\"AssetBundles\":{\"a\":7}}", true},
      {"scene not an object", "{\"Scenes\":{\"S\":\"x\"}}", true},
      {"invalid UTF-8", "{\"strVersion\":\"\xC3\x28\"}", true},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), true},
  };
  ExpectError("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    RM m;
    EXPECT_FALSE(m.Load(Put("bad.cfg", c.text)));
    EXPECT_FALSE(m.AssetTable);
    EXPECT_EQ(CountLogged(engine::log::Level::Error, ""), c.logs ? 1u : 0u);
  }
}

TEST_F(ResourcesManifest, UnsafeBundleNamesAreRefusedOneLineEachAndTheRestLoads) {
  const std::vector<std::string> unsafe = {"../x", "/etc/passwd", "a\\\\..\\\\b", "ResourcesManifest.cfg",
                                           "AssetBundle", "Cache/x", "UpdaterCache/DownloadCache.cfg", "x.tmp",
                                           "y.download", "a//b", "a/./b", "sp ace"};
  std::string bundles = Entry("good/one", "\"car\"", "");
  for (const auto& n : unsafe) bundles.append(",").append(Entry(n, "\"car\"", ""));
  bundles += ",\"alias\":{\"AssetBundleName\":\"other\",\"Assets\":[\"car\"]}";
  bundles += ",\"dup\":{\"AssetBundleName\":\"dup\",\"Size\":1},\"dup\":{\"AssetBundleName\":\"dup\",\"Size\":2}";
  auto m = Common::LoadResourcesManifestByPath(Put("rm.cfg", "{\"AssetBundles\":{" + bundles + "}}"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllAssetBundleName("car"), std::vector<std::string>{"good/one"});
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "refused"), unsafe.size() + 1);
  EXPECT_EQ(m->GetAssetBundleSize("dup"), 2) << "a repeated key: the last value wins";
  ExpectError("refused");
}

TEST_F(ResourcesManifest, PackagesAndSceneObjectListsReadTheirRecords) {
  auto p = Common::LoadResourcesPackagesByPath(
      Put("rp.cfg", "\xEF\xBB\xBF{\"Packages\":{\"props\":{\"Name\":\"props\",\"AssetList\":[\"crate\",\"lamp\"]}}}"));
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->Find("props"));
  EXPECT_EQ(p->Find("props")->AssetList, (std::vector<std::string>{"crate", "lamp"}));
  EXPECT_FALSE(p->Find("other"));
  EXPECT_FALSE(Common::LoadResourcesPackagesByPath(Put("rp1.cfg", R"({"Packages":[]})")));
  EXPECT_FALSE(Common::LoadResourcesPackagesByPath(Put("rp2.cfg", R"({"Packages":{"p":{"AssetList":[1]}}})")));

  SceneConfig c;
  ASSERT_TRUE(c.LoadFromString(
      R"({"LevelName":"R1_In","SceneObjects":[{"AssetName":"lamp","Position":{"x":1,"y":2,"z":3},)"
      R"("Scale":{"x":2,"y":2,"z":2},"Rotation":{"x":0,"y":0.7071068,"z":0,"w":0.7071068},"ParentName":"Yard"}]})"));
  ASSERT_EQ(c.Data.SceneObjects.size(), 1u);
  const engine::Vector3 pos = c.Data.SceneObjects[0].Position;
  EXPECT_FLOAT_EQ(pos.z, 3.0f);
  const engine::Quaternion q = c.Data.SceneObjects[0].Rotation;
  EXPECT_FLOAT_EQ(q.w, 0.7071068f);
  EXPECT_EQ(SceneConfig::GetSceneConfigPath("assets/scenes/r1_in.scene"), "assets/scenes/r1_in.sceneConfig.txt");

  SceneConfig keep = c;
  EXPECT_FALSE(keep.LoadFromString(R"({"SceneObjects":[{"AssetName":"lamp","Scale":{"x":1,"y":1,"z":1},)"
                                   R"("Rotation":{"x":0,"y":0,"z":0,"w":1}}]})"))
      << "\"Position\" is required";
  EXPECT_EQ(keep.Data.LevelName, "R1_In") << "a failed read keeps the record";
  EXPECT_FALSE(keep.LoadFromString(""));
  ExpectError("Position");
  ExpectError("is not");
}

using JsonFileReader = test::EngineTest;

// A member the record ignores still nests: the reader scans the depth before parsing, as
// the engine's own JSON reads do, so a deep file is one error line, never a deep parse.
TEST_F(JsonFileReader, RefusesAFileNestedTooDeepWithOneLineAndReadsOneWithinTheLimit) {
  const auto manifest = [](const std::string& unknown) {
    return "{\"Unknown\":" + unknown + ",\"AssetBundles\":{" + Entry("a", "\"car\"", "") + "}}";
  };
  ResourcesManifestData record;
  record.strVersion = "kept";
  ExpectError("nested deeper than 256 levels");
  EXPECT_FALSE(Tovu::JsonFileReader::ReadFromString(record, manifest(test::NestedArrays(100000))));
  EXPECT_EQ(CountLogged(engine::log::Level::Error, ""), 1u);
  EXPECT_EQ(record.strVersion, "kept");

  EXPECT_TRUE(Tovu::JsonFileReader::ReadFromString(record, manifest(test::NestedArrays(255))));
  EXPECT_NE(record.AssetBundles.Find("a"), nullptr);
}

}  // namespace
