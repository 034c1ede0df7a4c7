#pragma once
// Whole-file reads and atomic writes, and the check that keeps names inside a folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

namespace fs = std::filesystem;

enum class WriteResult { Ok, Failed, DiskFull };

bool Exists(const fs::path& p);
bool IsFile(const fs::path& p);
bool IsDirectory(const fs::path& p);
// Reads the whole file; false when it cannot be read or is larger than `maxBytes`.
bool ReadBytes(const fs::path& p, std::vector<uint8_t>& out, uint64_t maxBytes = UINT64_MAX);
bool ReadText(const fs::path& p, std::string& out, uint64_t maxBytes = UINT64_MAX);
// Writes "<path>.tmp" in the same folder, flushes it and renames it over `path`, so a
// crash leaves the old file or the new one, never a torn one. Creates missing folders.
WriteResult WriteBytesAtomic(const fs::path& p, const void* data, size_t size);
bool WriteTextAtomic(const fs::path& p, std::string_view text);
bool CreateDirectories(const fs::path& p);
bool Remove(const fs::path& p);
bool RemoveAll(const fs::path& p);
// Renames, replacing an existing target.
bool Move(const fs::path& from, const fs::path& to);
int64_t Size(const fs::path& p);  // -1 when missing

// The file operations of a replacing write, in the order they run.
enum class WriteStep { WriteTemp, SyncTemp, LinkBackup, RenameBackup, RenameTemp, SyncFolder };
const char* WriteStepName(WriteStep step);
// Seen before each step of a replacing write or a sync pass, on the thread that runs it:
// 0 lets the step run, an errno fails it unrun. Tests fail, hold or end the process there.
using WriteHook = std::function<int(WriteStep step, const fs::path& path)>;
// Installs a hook for every thread while it lives; one at a time.
class ScopedWriteHook {
 public:
  explicit ScopedWriteHook(WriteHook hook);
  ~ScopedWriteHook();
  ScopedWriteHook(const ScopedWriteHook&) = delete;
  ScopedWriteHook& operator=(const ScopedWriteHook&) = delete;
};

struct ReplaceResult {
  std::string error;        // empty when the new file is in place
  std::string backupError;  // why the backup was not kept (the write went on)
  bool ok() const { return error.empty(); }
};
// Replaces `p` durably: writes "<p>.tmp" and syncs it; when `backup` is given and `p` is
// there, hard-links `p` as "<backup>.tmp" and renames that over `backup` (the old bytes
// are never read); renames the temporary file over `p`; syncs the folder. A kill at any
// step leaves `p` whole, old or new, and `backup` whole. Any thread.
ReplaceResult WriteReplacing(const fs::path& p, std::string_view bytes, const fs::path& backup = {});
// Writes "<p>.tmp", syncs it when asked and renames it over `p`; 0 or the errno. Without
// `sync`: for one of a set of files that a later SyncAll puts on disk together, before
// anything commits them. Creates missing folders.
int WriteThroughTemp(const fs::path& p, const void* data, size_t size, bool sync);
// One pass: each file's data, then each of their folders, on disk. Empty when all went,
// else what failed first (the pass stops there).
std::string SyncAll(const std::vector<fs::path>& files);
bool SyncFolder(const fs::path& dir);
// Writes all of `data` to an open file, through short writes and interruptions; 0 or
// the errno.
int WriteAll(int fd, const void* data, size_t size);

// A relative path that stays inside its folder: not empty, not absolute, no "..", no
// "." part, no backslash, colon or control character.
bool IsSafeRelativePath(std::string_view rel);
// root / rel when rel is safe; empty otherwise.
fs::path SafeJoin(const fs::path& root, std::string_view rel);

}  // namespace engine::files
