#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/engine/files.h"
#include "support/engine_fixture.h"

namespace {

namespace files = engine::files;
namespace fs = std::filesystem;
using Step = files::WriteStep;

std::string Text(const fs::path& p) {
  std::string s;
  return files::ReadText(p, s) ? s : "<none>";
}

ino_t Inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A step that fails leaves the file old or new and the backup whole, and nothing of its
// own temporary files behind.
TEST(WriteReplacing, AFailedStepLeavesWholeFilesAndSaysWhichStep) {
  struct Case {
    Step step;
    const char* file;
    const char* backup;
    const char* error;
  } cases[] = {
      {Step::WriteTemp, "old", "older", "cannot write"},   {Step::SyncTemp, "old", "older", "cannot write"},
      {Step::LinkBackup, "new", "older", ""},               {Step::RenameBackup, "new", "older", ""},
      {Step::RenameTemp, "old", "old", "cannot rename"},    {Step::SyncFolder, "new", "old", "cannot sync"},
  };
  test::TempDir dir;
  const fs::path file = dir.path() / "save.json", backup = dir.path() / "save.json.bak";
  for (const auto& c : cases) {
    SCOPED_TRACE(files::WriteStepName(c.step));
    ASSERT_TRUE(files::WriteTextAtomic(file, "old"));
    ASSERT_TRUE(files::WriteTextAtomic(backup, "older"));
    files::ScopedWriteHook fail([&](Step step, const fs::path&) { return step == c.step ? EIO : 0; });
    const auto r = files::WriteReplacing(file, "new", backup);
    EXPECT_EQ(r.ok(), std::string(c.error).empty()) << r.error;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    const bool backupFailed = c.step == Step::LinkBackup || c.step == Step::RenameBackup;
    EXPECT_EQ(r.backupError.empty(), !backupFailed) << r.backupError;
    EXPECT_EQ(Text(file), c.file);
    EXPECT_EQ(Text(backup), c.backup);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(backup.string() + ".tmp"));
  }
}

TEST(WriteReplacing, TheBackupIsASecondNameForTheOldFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "sub" / "save.json", backup = dir.path() / "sub" / "save.json.bak";
  auto r = files::WriteReplacing(file, "first", backup);
  EXPECT_TRUE(r.ok() && r.backupError.empty()) << "no old file: no backup, and no complaint";
  EXPECT_FALSE(fs::exists(backup));
  const ino_t first = Inode(file);
  files::WriteTextAtomic(backup.string() + ".tmp", "left by a kill");
  r = files::WriteReplacing(file, "second", backup);
  EXPECT_TRUE(r.ok() && r.backupError.empty()) << r.error << r.backupError;
  EXPECT_EQ(Text(file), "second");
  EXPECT_EQ(Text(backup), "first");
  EXPECT_EQ(Inode(backup), first);
  EXPECT_FALSE(fs::exists(backup.string() + ".tmp"));

  r = files::WriteReplacing(file, "third", dir.path() / "missing" / "save.json.bak");
  EXPECT_TRUE(r.ok()) << "a backup that cannot be kept does not stop the write";
  EXPECT_NE(r.backupError.find("cannot keep"), std::string::npos);
  EXPECT_EQ(Text(file), "third");
}

TEST(SyncAll, SyncsEveryFileAndFolderAndNamesTheFirstFailure) {
  test::TempDir dir;
  std::vector<fs::path> written;
  for (const char* name : {"a", "sub/b", "sub/c"}) {
    written.push_back(dir.path() / name);
    ASSERT_EQ(files::WriteThroughTemp(written.back(), name, 1, false), 0);
  }
  std::vector<std::string> seen;
  {
    files::ScopedWriteHook note([&](Step step, const fs::path& p) {
      seen.push_back(std::string(files::WriteStepName(step)) + " " + p.lexically_relative(dir.path()).string());
      return 0;
    });
    EXPECT_EQ(files::SyncAll(written), "");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"SyncTemp a", "SyncTemp sub/b", "SyncTemp sub/c", "SyncFolder .",
                                            "SyncFolder sub"}));
  written.push_back(dir.path() / "gone");
  EXPECT_NE(files::SyncAll(written).find("cannot open " + (dir.path() / "gone").string()), std::string::npos);
}

}  // namespace
