#include "resources/asset_bundle_downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "download_fixture.h"
#include "resources/compress.h"

namespace {

using Tovu::Bundle::emErrorCode;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;
namespace bfmt = engine::bundle::format;

class AssetBundleDownloader : public test::DownloadTest {
 protected:
  // A bundle on the server (under "AssetBundle/") and in both manifests.
  void Bundle(const std::string& name, size_t size, bool compress = false) {
    const std::string bytes = test::Pattern(size, static_cast<unsigned>(name.size() * 31 + size));
    Serve("AssetBundle/" + name, bytes);
    auto& e = manifest->Data.AssetBundles[name];
    e.AssetBundleName = name;
    e.Size = static_cast<int64_t>(size);
    if (compress) {
      const auto packed = Tovu::Compress::CompressBytes(bytes);
      Serve("AssetBundle/" + name + ".7z", *packed);
      e.IsCompress = true;
      e.CompressSize = static_cast<int64_t>(packed->size());
    }
    entries.push_back({name, {}, engine::bundle::Md5(bytes)});
    sources[name] = bytes;
  }
  std::shared_ptr<Tovu::Bundle::AssetBundleDownloader> Run(Names names, bool withHashes = true) {
    main = std::make_unique<engine::bundle::BundleManifest>("AssetBundleManifest", entries);
    auto d = std::make_shared<Tovu::Bundle::AssetBundleDownloader>(server->Url("AssetBundle/"), 2);
    EXPECT_TRUE(d->Start(target.path().string(), std::move(names), manifest, withHashes ? main.get() : nullptr));
    EXPECT_TRUE(FramesUntil([&] { return d->IsDone(); }));
    return d;
  }
  std::string Target(const std::string& name) const { return Read(target.path() / name); }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& r : server->Requests()) out.push_back(r.path);
    return out;
  }

  std::shared_ptr<Tovu::Bundle::ResourcesManifest> manifest = std::make_shared<Tovu::Bundle::ResourcesManifest>();
  std::vector<bfmt::ManifestEntry> entries;
  std::unique_ptr<engine::bundle::BundleManifest> main;
  std::map<std::string, std::string> sources;
  test::TempDir target;
};

TEST_F(AssetBundleDownloader, WorksTheListFromItsEndOverTwoConnections) {
  Bundle("a", 3000);
  Bundle("models/b", 90000);
  Bundle("c", 60000);
  server->SetFault("AssetBundle/c", {.delayHeadersMs = 1000});
  main = std::make_unique<engine::bundle::BundleManifest>("AssetBundleManifest", entries);
  auto d = std::make_shared<Tovu::Bundle::AssetBundleDownloader>(server->Url("AssetBundle/"), 2);
  ASSERT_TRUE(d->Start(target.path().string(), Names{"a", "models/b", "c"}, manifest, main.get()));
  EXPECT_EQ(d->DownloadingList(), (Names{"c", "models/b"}));
  EXPECT_EQ(d->UncompleteDownloadList(), Names{"a"});
  ASSERT_TRUE(FramesUntil([&] { return d->IsDone(); }));
  EXPECT_FALSE(d->IsFailed());
  EXPECT_EQ(d->TotalSize(), 153000);
  EXPECT_EQ(d->CompletedSize(), 153000);
  EXPECT_EQ(d->CompleteCount(), 3u);
  EXPECT_EQ(d->CompleteDownloadList(), (Names{"models/b", "a", "c"})) << "a follows b on b's connection";
  EXPECT_TRUE(d->DownloadingList().empty());
  EXPECT_TRUE(d->UncompleteDownloadList().empty());
  for (const auto& [name, bytes] : sources) EXPECT_EQ(Target(name), bytes) << name;
  EXPECT_EQ(server->Requests().size(), 3u);
  EXPECT_LE(server->MaxConcurrent(), 2);
}

TEST_F(AssetBundleDownloader, ACompressedBundleEndsUnpackedUnderItsOwnName) {
  Bundle("packed", 70000, true);
  Bundle("fx.7zpack", 2000);  // ".7z" inside a plain bundle's name means nothing
  engine::files::WriteTextAtomic(target.path() / "packed", std::string(100000, 'o'));
  auto d = Run({"packed", "fx.7zpack"});
  EXPECT_FALSE(d->IsFailed());
  EXPECT_EQ(Target("packed"), sources["packed"]);
  EXPECT_EQ(Target("fx.7zpack"), sources["fx.7zpack"]);
  EXPECT_FALSE(engine::files::Exists(target.path() / "packed.7z"));
  auto complete = d->CompleteDownloadList();
  std::sort(complete.begin(), complete.end());
  EXPECT_EQ(complete, (Names{"fx.7zpack", "packed"}));
  EXPECT_EQ(d->TotalSize(), manifest->Find("packed")->CompressSize + 2000) << "the compressed size counts";
  EXPECT_TRUE(server->RequestsFor("AssetBundle/packed").empty()) << "the plain file is never asked for";
}

// A bundle that arrives, but is not the bundle the manifests describe, is never kept.
TEST_F(AssetBundleDownloader, ABundleThatIsNotRightFailsAndIsDeleted) {
  Bundle("corrupt", 40000, true);
  Serve("AssetBundle/corrupt.7z", "not an LZMA stream at all");
  Bundle("short", 5000);
  manifest->Data.AssetBundles["short"].Size = 5001;
  Bundle("other", 5000);
  Serve("AssetBundle/other", test::Pattern(5000, 99));  // not the bytes its hash is of
  // No hash (all zeros) in the main manifest checks nothing: the bundle is refused.
  Bundle("unhashed", 5000);
  entries.back().hash = {};
  Serve("AssetBundle/unhashed", test::Pattern(5000, 98));
  for (const char* name : {"corrupt", "short", "other", "unhashed"}) {
    SCOPED_TRACE(name);
    auto d = Run({name});
    EXPECT_EQ(d->ErrorCode(), emErrorCode::DownloadFailed);
    EXPECT_TRUE(d->CompleteDownloadList().empty());
    EXPECT_EQ(d->FailedDownloadList(), Names{name});
    EXPECT_FALSE(engine::files::Exists(target.path() / name));
    EXPECT_FALSE(engine::files::Exists(target.path() / (std::string(name) + ".7z")));
  }
  ExpectError("DecompressFile");
  ExpectError("'short' has 5000 bytes, the manifest says 5001");
  ExpectError("'other' does not have the hash");
  ExpectError("'unhashed' has no valid hash in the main manifest");
  ExpectError("DownloadFailed - ");
}

// A server that sends more than the manifest's size of a bundle is cut off there, and
// what it sent is not kept to resume from.
TEST_F(AssetBundleDownloader, ABodyPastTheManifestsSizeFailsAtThatSizeAndNothingIsKept) {
  Bundle("big", 5000);
  Bundle("packed", 30000, true);
  constexpr int64_t kExcess = 8 << 20;
  struct Case {
    const char* what;
    std::string name;
    test::UpdateServer::Fault fault;
  };
  const Case cases[] = {
      {"10^12 bytes declared", "big", {.declareLength = 1'000'000'000'000, .extraBytes = kExcess}},
      {"no length, 8 MiB too many", "big", {.omitLength = true, .extraBytes = kExcess}},
      {"a compressed copy past its size", "packed", {.omitLength = true, .extraBytes = kExcess}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.name == "packed" ? "packed.7z" : c.name;
    server->ClearFaults();
    server->SetFault("AssetBundle/" + file, c.fault);
    auto d = Run({c.name});
    EXPECT_EQ(d->ErrorCode(), emErrorCode::DownloadFailed);
    EXPECT_LE(d->CompletedSize(), d->TotalSize()) << "no byte past the manifest's size was taken";
    for (const std::string& left : {c.name, file, file + ".download"})
      EXPECT_FALSE(engine::files::Exists(target.path() / left)) << left;
  }
  ExpectError("DownloadFailed - big");
  ExpectError("DownloadFailed - packed");
  ExpectWarning("HttpAsyDownload - \"big\" download failed!");
  ExpectWarning("HttpAsyDownload - \"packed.7z\" download failed!");
}

TEST_F(AssetBundleDownloader, AFailureAbortsTheOtherConnectionWhichFailsToo) {
  Bundle("slow", 50000);
  Bundle("missing", 1000);
  server->SetFault("AssetBundle/slow", {.stallAfter = 1000});
  server->SetFault("AssetBundle/missing", {.status = 404, .delayHeadersMs = 100});
  auto d = Run({"slow", "missing"}, false);
  EXPECT_EQ(d->ErrorCode(), emErrorCode::DownloadFailed);
  auto failed = d->FailedDownloadList();
  std::sort(failed.begin(), failed.end());
  EXPECT_EQ(failed, (Names{"missing", "slow"}));
  ExpectError("DownloadFailed - missing");
  ExpectError("DownloadFailed - slow");
}

TEST_F(AssetBundleDownloader, AFullDiskIsReportedAsDiskFull) {
  Bundle("big", 20000);
  std::error_code ec;
  fs::create_symlink("/dev/full", target.path() / "big.download", ec);
  ASSERT_FALSE(ec);
  auto d = Run({"big"});
  EXPECT_EQ(d->ErrorCode(), emErrorCode::DiskFull);
  ExpectError("DiskFull - big");
  ExpectWarning("HttpAsyDownload - \"big\" download failed!");
}

TEST_F(AssetBundleDownloader, NamesTheManifestLacksAreSkippedAndTheListStillFinishes) {
  Bundle("ok", 1000);
  auto d = Run({"unknown1", "ok", "unknown2", "unknown3"});
  EXPECT_FALSE(d->IsFailed());
  EXPECT_EQ(d->CompleteDownloadList(), Names{"ok"});
  EXPECT_EQ(CountLogged(engine::log::Level::Warning, "AssetBundleDownloader.Download - AssetBundleName is invalid."),
            3u);
  ExpectWarning("AssetBundleDownloader.Download - AssetBundleName is invalid.");

  auto none = std::make_shared<Tovu::Bundle::AssetBundleDownloader>(server->Url("AssetBundle/"), 2);
  ASSERT_TRUE(none->Start(target.path().string(), Names{"x", "y", "z"}, manifest));
  EXPECT_TRUE(none->IsDone()) << "every name dropped: done at once";
  ASSERT_TRUE(none->Start(target.path().string(), Names{}, manifest));
  EXPECT_TRUE(none->IsDone());
  EXPECT_FALSE(none->Start(target.path().string(), Names{"ok"}, nullptr));
  EXPECT_EQ(none->ErrorCode(), emErrorCode::ParameterError);
  ExpectError("ParameterError");
}

}  // namespace
