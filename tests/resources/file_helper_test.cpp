/*
 * Runs the static file helpers against real files in a temporary folder and checks both the
 * returned code and what is on disk afterwards. Most helpers finish inside the call. The streaming
 * copy and the bundle load are routines instead: a test starts them on a component and must then
 * advance frames before it looks at the result. Failures come from real conditions, such as a full
 * device or a read-only folder, or from faults set for packaged reads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bundle/format.h"
#include "platform/bundle/packaged_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "resources/file_helper.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Tovu::emIOOperateCode;
using FH = Tovu::FileHelper;

class RoutineHost : public engine::Component {
  ENGINE_COMPONENT(RoutineHost)
};

// Drops ReadText's result, so tests that must tell an absent file from an empty one ask Exists,
// IsFile or GetFileSize instead.
std::string Read(const fs::path& p) {
  std::string s;
  engine::files::ReadText(p, s);
  return s;
}

class FileHelper : public test::EngineTest {
 protected:
  std::string P(const std::string& rel) const { return (dir.path() / rel).string(); }
  void Put(const std::string& rel, const std::string& text) { engine::files::WriteTextAtomic(P(rel), text); }
  // Creates the entity on first use and keeps it for the rest of the test, so tests without
  // routines never make one. GoogleTest builds a new fixture for each test, so host_ starts as
  // null every time.
  engine::Component* Host() {
    if (!host_) host_ = engine::Entity::Create("host")->AddComponent<RoutineHost>();
    return host_;
  }
  test::TempDir dir;

 private:
  engine::Component* host_ = nullptr;
};

TEST_F(FileHelper, WriteBytesToFileCreatesFoldersAndReplacesFilesWhole) {
  const std::string path = P("a/b/c.bin");
  EXPECT_EQ(FH::WriteBytesToFile(path, "hello", 5), emIOOperateCode::Succeed);
  EXPECT_EQ(Read(path), "hello");
  EXPECT_EQ(FH::WriteBytesToFile(path, "hey", 3), emIOOperateCode::Succeed);
  EXPECT_EQ(Read(path), "hey");
  EXPECT_FALSE(engine::files::Exists(path + ".tmp"));
  // The length decides, not the text: "zzz" with length 0 still replaces the old "hey" and leaves
  // 0 bytes.
  EXPECT_EQ(FH::WriteBytesToFile(path, "zzz", 0), emIOOperateCode::Succeed);
  EXPECT_TRUE(engine::files::IsFile(path));
  EXPECT_EQ(FH::GetFileSize(path), 0) << "a zero length leaves an empty file";
  // A null buffer counts as no data even with length 10, and the file is still created.
  EXPECT_EQ(FH::WriteBytesToFile(P("null"), nullptr, 10), emIOOperateCode::Succeed);
  EXPECT_EQ(FH::GetFileSize(P("null")), 0);
  EXPECT_EQ(FH::WriteTextToFile(P("t.txt"), "text"), emIOOperateCode::Succeed);
  EXPECT_EQ(Read(P("t.txt")), "text");
}

TEST_F(FileHelper, AFullDiskGivesDiskFullWithItsLogLine) {
  // On Linux every write to /dev/full fails with ENOSPC, which gives a full disk without filling
  // one.
  EXPECT_EQ(FH::WriteBytesToFile("/dev/full", "data", 4), emIOOperateCode::DiskFull);
  EXPECT_TRUE(Logged(engine::log::Level::Error, "WriteBytesToFile() = FAILED! Msg:No space left on device, Type:ENOSPC"));
  EXPECT_FALSE(engine::files::Exists("/dev/full.tmp")) << "a device is written in place";
  Put("file", "x");
  // "file" is a regular file, so no folder can be made for "file/under" and the write fails for a
  // reason other than space.
  EXPECT_EQ(FH::WriteBytesToFile(P("file/under"), "x", 1), emIOOperateCode::DiskFull)
      << "any other I/O error counts as a full disk";
  ExpectError("WriteBytesToFile() = FAILED!");
}

TEST_F(FileHelper, APermissionFailureGivesFailWithoutALog) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  fs::create_directories(P("ro"));
  // Without the write bit the folder can be entered and listed, but no new file can be created in
  // it.
  fs::permissions(P("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(FH::WriteBytesToFile(P("ro/x"), "x", 1), emIOOperateCode::Fail);
  EXPECT_TRUE(LogLines().empty());
  fs::permissions(P("ro"), fs::perms::owner_all);
}

TEST_F(FileHelper, PathTexts) {
  // Backslashes become '/' first, then everything up to the end of the prefix is cut:
  // "C:/Game/Assets/Resources/Sound/bgm.mp3" gives "Sound/bgm.mp3".
  EXPECT_EQ(FH::AbsoluteToRelativePath("Assets/Resources/", "C:\\Game\\Assets\\Resources\\Sound\\bgm.mp3"),
            "Sound/bgm.mp3");
  // Without the prefix in the path nothing is cut; only the separators change.
  EXPECT_EQ(FH::AbsoluteToRelativePath("Assets/Resources/", "Other\\Sound\\bgm.mp3"), "Other/Sound/bgm.mp3");
  EXPECT_EQ(FH::AbsoluteToRelativePath("Assets/Resources", "Assets/Resources/x/Assets/Resources/y"), "y")
      << "the last occurrence, without the '/' after it";
  EXPECT_EQ(FH::AbsoluteToRelativePath("Assets/Resources/", "Assets/Resources/"), "");
  EXPECT_EQ(FH::GetPathWithoutExtension("Sound/bgm"), "Sound/bgm");
  EXPECT_EQ(FH::GetPathWithoutExtension("Sound/bgm.mp3"), "Sound/bgm");
  EXPECT_EQ(FH::GetPathWithoutExtension("v1.2/bgm"), "v1") << "the last dot, also in a folder part";
}

TEST_F(FileHelper, CopySizeAndDeleteHelpers) {
  EXPECT_FALSE(FH::CopyFile(P("missing"), P("dest")));
  Put("src", "12345");
  EXPECT_TRUE(FH::CopyFile(P("src"), P("deep/dest")));
  EXPECT_EQ(Read(P("deep/dest")), "12345");
  // The source now differs from the copy, so the text of the target shows whether an overwrite
  // took place.
  Put("src", "abc");
  EXPECT_FALSE(FH::CopyFile(P("src"), P("deep/dest"))) << "no overwrite unless asked";
  EXPECT_EQ(Read(P("deep/dest")), "12345");
  EXPECT_TRUE(FH::CopyFile(P("src"), P("deep/dest"), true));
  EXPECT_EQ(Read(P("deep/dest")), "abc");

  Put("tree/a", "1234");
  Put("tree/sub/b", "12");
  // Subfolders count too: 4 bytes in "a" plus 2 in "sub/b" make 6.
  EXPECT_EQ(FH::GetAllFileSize(P("tree")), 6);
  EXPECT_EQ(FH::GetAllFileSize(P("none")), 0);
  EXPECT_EQ(FH::GetFileSize(P("none")), 0);

  EXPECT_TRUE(FH::DeleteFiles(P("tree"), "a"));
  // The first call already removed the file, so the second has nothing to delete and returns
  // false.
  EXPECT_FALSE(FH::DeleteFiles(P("tree"), "a"));
  FH::DeleteFile(P("tree/sub/"), "b");
  EXPECT_FALSE(engine::files::Exists(P("tree/sub/b")));

  Put("all/.hidden", "h");
  Put("all/plain", "p");
  Put("all/folder/x", "x");
  // The attribute names what to spare: the dot file stays, while plain files and whole folders go.
  FH::DeleteAllChild(P("all"), Tovu::FileAttributesHidden);
  EXPECT_TRUE(engine::files::Exists(P("all/.hidden")));
  EXPECT_FALSE(engine::files::Exists(P("all/plain")));
  EXPECT_FALSE(engine::files::Exists(P("all/folder")));

  const std::vector<std::string> ext = {".meta"}, folders = {"skip"};
  EXPECT_TRUE(FH::IsIgnoreFile("a/b.meta", &ext));
  EXPECT_FALSE(FH::IsIgnoreFile("a/b.txt", &ext));
  EXPECT_FALSE(FH::IsIgnoreFile("a/b.meta", nullptr));
  // Only the last folder of the path is compared, with or without a closing '/', so "skip" higher
  // up does not match.
  EXPECT_TRUE(FH::IsIgnoreFolder("x/skip/", &folders));
  EXPECT_FALSE(FH::IsIgnoreFolder("skip/x", &folders));

  Put("from/a.txt", "new");
  Put("from/a.meta", "m");
  Put("from/skip/b.txt", "b");
  Put("from/keep/c.txt", "c");
  Put("to/a.txt", "old");
  std::vector<std::string> copied;
  // The callback hears only of files really copied: a.txt already exists, a.meta and skip are
  // filtered out, and keep/c.txt remains.
  EXPECT_TRUE(FH::CopyDirectoryAllChildren(P("from"), P("to"), &ext, &folders, false,
                                           [&](const std::string& f) { copied.push_back(f); }));
  EXPECT_EQ(Read(P("to/a.txt")), "old") << "existing files stay unless covering";
  EXPECT_FALSE(engine::files::Exists(P("to/a.meta")));
  EXPECT_FALSE(engine::files::Exists(P("to/skip")));
  EXPECT_EQ(Read(P("to/keep/c.txt")), "c");
  EXPECT_EQ(copied, std::vector<std::string>{P("to/keep/c.txt")});
  // Null lists switch both filters off, and the last argument lets existing files be replaced.
  EXPECT_TRUE(FH::CopyDirectoryAllChildren(P("from"), P("to"), nullptr, nullptr, true));
  EXPECT_EQ(Read(P("to/a.txt")), "new");
  EXPECT_FALSE(FH::CopyDirectoryAllChildren(P("nowhere"), P("to")));
  ExpectError("is not a folder");
}

TEST_F(FileHelper, CopyStreamingAssetsToFileWritesWhatArrivesAndRetriesAFailureAtMostThreeTimes) {
  Put("pkg/file.bin", "payload");
  Host()->StartRoutine(FH::CopyStreamingAssetsToFile("file://" + P("pkg/file.bin"), P("out/file.bin")));
  Frames(3);
  EXPECT_EQ(Read(P("out/file.bin")), "payload");

  engine::packaged::SetFault("flaky.bin", {.error = "busy", .noBytes = false, .delayFrames = 0});
  // The third argument asks for retries. Every read fails with "busy" and logs one warning, so
  // three warnings mean three reads before the routine gives up and ends.
  auto h = Host()->StartRoutine(FH::CopyStreamingAssetsToFile(P("pkg/flaky.bin"), P("out/flaky.bin"), true));
  Frames(20);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(CountLogged(engine::log::Level::Warning, "busy"), 3u);
  ExpectWarning("busy");
  ExpectWarning("CopyStreamingAssetsToFile: giving up on '" + P("pkg/flaky.bin") + "' after 3 reads");

  engine::packaged::SetFault("empty.bin", {.error = {}, .noBytes = true, .delayFrames = 0});
  Host()->StartRoutine(FH::CopyStreamingAssetsToFile(P("pkg/empty.bin"), P("out/empty.bin")));
  Frames(3);
  EXPECT_FALSE(engine::files::Exists(P("out/empty.bin"))) << "nothing arrived, nothing written";
}

TEST_F(FileHelper, LoadAssetbundleFromLocalInstantiatesTheMainAsset) {
  namespace fmt = engine::bundle::format;
  fmt::SourceBundle b;
  b.name = "props";
  b.mainAsset = "crate";
  // The asset is called "crate" but its entity "MainCrate", so finding the entity proves that the
  // asset was instantiated, not just loaded.
  b.assets = {{engine::bundle::AssetType::Template, "crate", {}, R"({"name":"MainCrate"})"}};
  const std::string bytes = fmt::Encode(b);
  engine::files::WriteBytesAtomic(P("set/props"), bytes.data(), bytes.size());
  Host()->StartRoutine(FH::LoadAssetbundleFromLocal(P("set"), "props"));
  // Starting the routine does not finish the load; the entity appears only after frames have run.
  EXPECT_FALSE(engine::find::ByName("MainCrate"));
  Frames(2);
  EXPECT_TRUE(engine::find::ByName("MainCrate"));
}

}  // namespace
