#include "resources/download_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "download_fixture.h"

namespace {

using Tovu::Bundle::DownloadCacheData;

class DownloadCache : public test::EngineTest {
 protected:
  std::string Path() const { return (dir.path() / "DownloadCache.cfg").string(); }
  void Put(const std::string& text) { engine::files::WriteTextAtomic(Path(), text); }
  test::TempDir dir;
};

TEST_F(DownloadCache, SavesCompactJsonWithABomAndReadsItBack) {
  Tovu::Bundle::DownloadCache cache;
  EXPECT_FALSE(cache.HasData());
  cache.Data.AssetBundles["models/cars"] = {"models/cars", "0123456789abcdef0123456789abcdef"};
  cache.Data.AssetBundles["a"] = {"a", "ffffffffffffffffffffffffffffffff"};
  ASSERT_TRUE(cache.Save(Path()));
  std::string text;
  engine::files::ReadText(Path(), text);
  EXPECT_EQ(text,
            "\xEF\xBB\xBF{\"AssetBundles\":{\"models/cars\":{\"AssetBundleName\":\"models/cars\",\"Hash\":"
            "\"0123456789abcdef0123456789abcdef\"},\"a\":{\"AssetBundleName\":\"a\",\"Hash\":"
            "\"ffffffffffffffffffffffffffffffff\"}}}");
  Tovu::Bundle::DownloadCache read;
  ASSERT_TRUE(read.Load(Path()));
  EXPECT_TRUE(read.HasData());
  EXPECT_TRUE(read.IsExist("a"));
  EXPECT_FALSE(read.IsExist("b"));
  EXPECT_EQ(read.GetHash("models/cars"), "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(read.GetHash("b"));
  EXPECT_EQ(read.Data.AssetBundles.begin()->first, "models/cars") << "file order";
}

TEST_F(DownloadCache, AMissingEmptyOrBrokenFileLeavesTheDataAsItWas) {
  Tovu::Bundle::DownloadCache cache;
  cache.Data.AssetBundles["kept"] = {"kept", "h"};
  EXPECT_FALSE(cache.Load(Path()));
  for (const char* text : {"", "\xEF\xBB\xBF", "{\"AssetBundles\":", "{\"AssetBundles\":{\"a\":{\"Hash\":7}}}", "[]"}) {
    SCOPED_TRACE(text);
    Put(text);
    EXPECT_FALSE(cache.Load(Path()));
    ASSERT_EQ(cache.Data.AssetBundles.size(), 1u);
    EXPECT_TRUE(cache.IsExist("kept"));
  }
  ExpectError("[json.exception");
  ExpectError("\"Hash\" is not a text");
  ExpectError("download cache is not a JSON object");
}

TEST_F(DownloadCache, EntriesThatCouldEscapeTheFolderAreLeftOut) {
  Put(R"({"AssetBundles":{"../x":{"AssetBundleName":"../x","Hash":"h"},)"
      R"("a":{"AssetBundleName":"b","Hash":"h"},"ok":{"AssetBundleName":"ok","Hash":"h"}}})");
  Tovu::Bundle::DownloadCache cache;
  ASSERT_TRUE(cache.Load(Path()));
  ASSERT_EQ(cache.Data.AssetBundles.size(), 1u);
  EXPECT_TRUE(cache.IsExist("ok"));
  ExpectError("refused the unsafe bundle name '../x'");
  ExpectError("refused the bundle 'a' whose AssetBundleName is 'b'");
}

}  // namespace
