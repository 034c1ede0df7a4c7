#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bundle/bundle.h"
#include "platform/bundle/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "resources/common.h"
#include "resources/platform.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace fmt = engine::bundle::format;
std::string ManifestBundle(const std::vector<std::string>& names) {
  std::vector<fmt::ManifestEntry> entries;
  for (const auto& n : names) {
    engine::bundle::Hash128 h;
    h.bytes.fill(7);
    entries.push_back({n, {}, h});
  }
  fmt::SourceBundle b;
  b.name = "AssetBundle";
  b.assets = {{engine::bundle::AssetType::Manifest, "AssetBundleManifest", {}, fmt::EncodeManifest(entries)}};
  return fmt::Encode(b);
}

}  // namespace

// Named after the class under test.
class Common : public test::EngineTest {
 protected:
  std::string Put(const std::string& name, const std::string& bytes) {
    const auto p = dir.path() / name;
    engine::files::WriteBytesAtomic(p, bytes.data(), bytes.size());
    return p.string();
  }
  test::TempDir dir;
};

TEST_F(Common, FoldersFollowThePersistentAndPackagedFolders) {
  const std::string persistent = persistentPath().string();
  EXPECT_EQ(Tovu::Platform::PERSISTENT_DATA_PATH(), persistent);
  EXPECT_EQ(Tovu::Platform::STREAMING_ASSETS_PATH(), engine::app::DataPath().string());
  EXPECT_EQ(Tovu::Bundle::Common::PERSISTENT_DATA_DIR(), persistent + "/AssetBundle");
  EXPECT_EQ(Tovu::Bundle::Common::STREAMING_DATA_DIR(), engine::app::DataPath().string() + "/AssetBundle");
  EXPECT_EQ(Tovu::Bundle::Common::CACHE_PATH(), persistent + "/AssetBundle/Cache");
  EXPECT_EQ(Tovu::Bundle::Common::UPDATER_CACHE_PATH(), persistent + "/AssetBundle/UpdaterCache");
  EXPECT_EQ(Tovu::Bundle::Common::DOWNLOADCACHE_FILE_PATH(), persistent + "/AssetBundle/UpdaterCache/DownloadCache.cfg");
  EXPECT_EQ(Tovu::Bundle::Common::GetFileFullName("models/cars"), persistent + "/AssetBundle/models/cars");
  EXPECT_EQ(Tovu::Bundle::Common::GetInitialFileFullName("x"), engine::app::DataPath().string() + "/AssetBundle/x");
  EXPECT_EQ(Tovu::Bundle::Common::GetCacheFileFullName("x"), persistent + "/AssetBundle/Cache/x");
  EXPECT_EQ(Tovu::Bundle::Common::GetUpdaterCacheFileFullName("x"), persistent + "/AssetBundle/UpdaterCache/x");
  Restart();
  EXPECT_EQ(Tovu::Bundle::Common::PERSISTENT_DATA_DIR(), persistentPath().string() + "/AssetBundle")
      << "a new engine computes the folders again";
}

TEST_F(Common, TextHelpers) {
  using C = Tovu::Bundle::Common;
  EXPECT_EQ(C::CalcAssetBundleDownloadURL("http://h:8000"), "http://h:8000/AssetBundle/");
  EXPECT_EQ(C::CalcAssetBundleDownloadURL("http://h:8000/"), "http://h:8000/AssetBundle/");
  EXPECT_THROW(C::CalcAssetBundleDownloadURL(""), std::invalid_argument);
  EXPECT_EQ(C::CovertCommonPath("a\\b\\c/d"), "a/b/c/d");
  auto* root = engine::Entity::Create("Root");
  auto* mid = engine::Entity::Create("Mid");
  auto* leaf = engine::Entity::Create("Leaf");
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  EXPECT_EQ(C::CalcTransformHierarchyPath(&leaf->transform()), "Root/Mid/Leaf");
  EXPECT_EQ(C::CalcTransformHierarchyPath(&root->transform()), "Root");
}

TEST_F(Common, IsSafeBundleNameAcceptsOnlyRelativeNamesInsideTheSet) {
  using C = Tovu::Bundle::Common;
  for (const char* ok : {"models/cars", "a", "scenes/samplescene_min_outer", "x-y_z.1", "Caches/x", "a/Cache"})
    EXPECT_TRUE(C::IsSafeBundleName(ok)) << ok;
  const std::vector<std::string> bad = {"",
                                        "/etc/passwd",
                                        "../x",
                                        "a/../../x",
                                        "a\\..\\b",
                                        "a/./b",
                                        "a//b",
                                        "a/",
                                        ".",
                                        "c:x",
                                        "sp ace",
                                        "q?x",
                                        "p%2e",
                                        std::string("nul\0x", 5),
                                        "AssetBundle",
                                        "ResourcesManifest.cfg",
                                        "ResourcesPackage.cfg",
                                        "DownloadCache.cfg",  // bundles of an update wait beside it
                                        "UpdateJournal.cfg",
                                        "Cache/x",
                                        "UpdaterCache/DownloadCache.cfg",
                                        "x.tmp",
                                        "x.download",
                                        std::string(256, 'a'),
                                        std::string(1025, 'a')};
  for (const auto& n : bad) EXPECT_FALSE(C::IsSafeBundleName(n)) << n;
  std::string longest;
  for (int i = 0; i < 4; ++i) longest += (i ? "/" : "") + std::string(255, 'b');
  EXPECT_EQ(longest.size(), 1023u);
  EXPECT_TRUE(C::IsSafeBundleName(longest));
}

TEST_F(Common, SafeBundlePathRefusesNamesThatLeadOutOfTheirFolder) {
  using C = Tovu::Bundle::Common;
  const std::string root = (dir.path() / "set").string();
  fs::create_directories(root);
  fs::create_directories(dir.path() / "outside");
  fs::create_directory_symlink(dir.path() / "outside", fs::path(root) / "link");
  EXPECT_EQ(C::SafeBundlePath(root, "models/cars", "test"), root + "/models/cars");
  EXPECT_EQ(C::SafeBundlePath(root, "../x", "test"), "");
  EXPECT_EQ(C::SafeBundlePath(root, "link/x", "test"), "") << "a symbolic link out of the set";
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "test: "), 2u);
  ExpectError("test: ");
}

TEST_F(Common, LoadMainManifestByPathClosesTheBundleAndFiltersUnsafeNames) {
  using C = Tovu::Bundle::Common;
  EXPECT_FALSE(C::LoadMainManifestByPath((dir.path() / "missing").string()));
  EXPECT_TRUE(LogLines().empty()) << "a missing file is no error";

  auto m = C::LoadMainManifestByPath(Put("AssetBundle", ManifestBundle({"a", "ResourcesManifest.cfg", "Cache/x"})));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllAssetBundles(), std::vector<std::string>{"a"});
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "refused the unsafe bundle name"), 2u);
  EXPECT_TRUE(engine::bundle::Bundle::OpenBundles().empty()) << "the bundle file is closed again";

  EXPECT_FALSE(C::LoadMainManifestByPath(Put("text", "not a bundle")));
  fmt::SourceBundle other;
  other.name = "x";
  other.assets = {{engine::bundle::AssetType::Text, "AssetBundleManifest", {}, "text"}};
  EXPECT_FALSE(C::LoadMainManifestByPath(Put("other", fmt::Encode(other))));
  ExpectError("refused");
  ExpectError("is broken");
  ExpectError("holds no AssetBundleManifest");

  Put("ResourcesManifest.cfg", "{}");
  EXPECT_FALSE(C::LoadResourcesManifest()) << "nothing is installed yet";
  EXPECT_FALSE(C::LoadMainManifest());
  EXPECT_FALSE(C::LoadResourcesPackages());
}
