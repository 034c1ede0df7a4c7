/*
 * Reads whole files and replaces files by writing a temporary sibling and renaming it over the
 * target. WriteTemp and Rename do the work for both WriteThroughTemp and WriteReplacing: they ask
 * the installed hook before touching the disk and report failure as an errno, with 0 for success.
 * A set of files can be written unsynced through WriteThroughTemp and then put on disk by one
 * SyncAll. The hook is the only shared state and sits behind a mutex. The temporary name is fixed
 * per target, so two writes to one path must not overlap.
 */
#include "platform/engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace engine::files {

namespace {

std::mutex g_hookMutex;
std::shared_ptr<const WriteHook> g_hook;

// 0, or the errno the hook fails the step with.
int Ask(WriteStep step, const fs::path& path) {
  // The copy is taken under the lock but called outside it, so a hook that blocks does not stall
  // other threads. The copy also keeps the function alive if its ScopedWriteHook ends during the
  // call.
  std::shared_ptr<const WriteHook> hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_hook;
  }
  return hook && *hook ? (*hook)(step, path) : 0;
}


// A file system that cannot sync (a pipe, some special mounts) is no failure.
int Sync(int fd) { return ::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno; }

// Writes `tmp` whole, synced when asked; 0 or the errno. A failed file is removed.
int WriteTemp(const fs::path& tmp, const void* data, size_t size, bool sync) {
  // Asked before the open, so a refused step neither creates nor truncates the file.
  if (const int err = Ask(WriteStep::WriteTemp, tmp)) return err;
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = size ? WriteAll(fd, data, size) : 0;
  if (err == 0 && sync) err = Ask(WriteStep::SyncTemp, tmp);
  if (err == 0 && sync) err = Sync(fd);
  // A close can report a write error that came late, so it counts, but never over an earlier
  // errno.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(tmp.c_str());
  return err;
}

// The hook is shown the target, not the temporary name.
int Rename(WriteStep step, const fs::path& from, const fs::path& to) {
  if (const int err = Ask(step, to)) return err;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Syncs a file's data or a folder now; 0 or the errno. `opened` tells an open that failed.
int SyncNow(const fs::path& p, bool folder, bool& opened) {
  // A bare name such as "a.json" has an empty parent path, which stands for the current directory.
  const int fd = folder ? ::open(p.empty() ? "." : p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                        : ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  opened = fd >= 0;
  if (fd < 0) return errno;
  // The errno is taken before the close, which could overwrite it. Folders get a full fsync, while
  // files need only their data and the metadata to read it back.
  const int err = folder ? (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno) : Sync(fd);
  ::close(fd);
  return err;
}

int SyncFolderErr(const fs::path& dir) {
  if (const int err = Ask(WriteStep::SyncFolder, dir)) return err;
  bool opened = false;
  return SyncNow(dir, true, opened);
}

WriteResult ResultOf(int err) {
  // Only ENOSPC counts as a full disk; EACCES, for example, becomes Failed.
  return err == 0 ? WriteResult::Ok : err == ENOSPC ? WriteResult::DiskFull : WriteResult::Failed;
}

std::string Failed(const char* what, const fs::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

}  // namespace

int WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      // Interrupted before any byte went out, so the same range is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // After a short write the rest follows: if 4 of 10 bytes were taken, the next call starts at
    // byte 4 with 6 left.
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

const char* WriteStepName(WriteStep step) {
  switch (step) {
    case WriteStep::WriteTemp: return "WriteTemp";
    case WriteStep::SyncTemp: return "SyncTemp";
    case WriteStep::LinkBackup: return "LinkBackup";
    case WriteStep::RenameBackup: return "RenameBackup";
    case WriteStep::RenameTemp: return "RenameTemp";
    case WriteStep::SyncFolder: return "SyncFolder";
  }
  // Reached only by a value outside the enum. With no default case, the compiler can warn when a
  // new step is not named.
  return "?";
}

ScopedWriteHook::ScopedWriteHook(WriteHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::make_shared<const WriteHook>(std::move(hook));
}

ScopedWriteHook::~ScopedWriteHook() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  // Leaves no hook at all instead of bringing back an earlier one, so hooks cannot be nested. A
  // call already under way is not waited for.
  g_hook.reset();
}

bool Exists(const fs::path& p) {
  // With an error code nothing is thrown: a path that cannot be examined counts as absent.
  std::error_code ec;
  return fs::exists(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool ReadBytes(const fs::path& p, std::vector<uint8_t>& out, uint64_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff len = in.tellg();
  // The limit is checked before the buffer is sized, so an oversized file costs no memory and
  // leaves `out` as it was.
  if (len < 0 || static_cast<uint64_t>(len) > maxBytes) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(len));
  if (len > 0) in.read(reinterpret_cast<char*>(out.data()), len);
  return static_cast<bool>(in) || in.eof();
}

bool ReadText(const fs::path& p, std::string& out, uint64_t maxBytes) {
  // Read into a local buffer, so `out` changes only on success.
  std::vector<uint8_t> bytes;
  if (!ReadBytes(p, bytes, maxBytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

WriteResult WriteBytesAtomic(const fs::path& p, const void* data, size_t size) {
  std::error_code ec;
  // A device or pipe (such as /dev/full) is written in place: renaming a temporary file
  // over it would replace the device itself.
  if (const auto st = fs::status(p, ec); !ec && fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st)) {
    FILE* dev = std::fopen(p.c_str(), "wb");
    if (!dev) return errno == ENOSPC ? WriteResult::DiskFull : WriteResult::Failed;
    bool ok = size == 0 || std::fwrite(data, 1, size, dev) == size;
    int err = ok ? 0 : errno;
    // Small writes sit in the stdio buffer until here, so /dev/full reports its ENOSPC at the
    // flush and not at fwrite.
    if (ok && std::fflush(dev) != 0) {
      ok = false;
      err = errno;
    }
    if (std::fclose(dev) != 0 && ok) {
      ok = false;
      err = errno;
    }
    return ok ? WriteResult::Ok : err == ENOSPC ? WriteResult::DiskFull : WriteResult::Failed;
  }
  // The file's data is synced before the rename; the folder is not, unlike in WriteReplacing.
  return ResultOf(WriteThroughTemp(p, data, size, true));
}

int WriteThroughTemp(const fs::path& p, const void* data, size_t size, bool sync) {
  std::error_code ec;
  // The error code is not looked at: if the folder is still missing, opening the temporary file
  // fails and gives the errno.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // The suffix goes after the whole name ("a.json" becomes "a.json.tmp"). Staying in the same
  // folder matters because rename does not work across file systems.
  const fs::path tmp = fs::path(p.string() + ".tmp");
  int err = WriteTemp(tmp, data, size, sync);
  if (err == 0 && (err = Rename(WriteStep::RenameTemp, tmp, p)) != 0) ::unlink(tmp.c_str());
  return err;
}

ReplaceResult WriteReplacing(const fs::path& p, std::string_view bytes, const fs::path& backup) {
  ReplaceResult r;
  std::error_code ec;
  const fs::path folder = p.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  const fs::path tmp = fs::path(p.string() + ".tmp");
  // The new bytes must be on disk before anything else moves; on failure both `p` and the backup
  // are untouched.
  if (const int err = WriteTemp(tmp, bytes.data(), bytes.size(), true)) {
    r.error = Failed("cannot write", tmp, err);
    return r;
  }
  // The backup is a second name for the current file: made under a temporary name and
  // renamed, so an old backup is replaced whole or not at all.
  if (!backup.empty() && fs::is_regular_file(p, ec)) {
    // link() refuses an existing name, so a leftover from an interrupted run is removed first.
    const fs::path link = fs::path(backup.string() + ".tmp");
    ::unlink(link.c_str());
    int err = Ask(WriteStep::LinkBackup, link);
    if (err == 0 && ::link(p.c_str(), link.c_str()) != 0) err = errno;
    if (err == 0 && (err = Rename(WriteStep::RenameBackup, link, backup)) != 0) ::unlink(link.c_str());
    // A lost backup is reported on its own and does not stop the write.
    if (err != 0) r.backupError = Failed("cannot keep", backup, err);
  }
  // This is the switch: before it `p` has the old bytes, after it the new ones.
  if (const int err = Rename(WriteStep::RenameTemp, tmp, p)) {
    ::unlink(tmp.c_str());
    r.error = Failed("cannot rename", tmp, err);
    return r;
  }
  // The rename is only lasting once the folder is on disk.
  if (const int err = SyncFolderErr(folder)) r.error = Failed("cannot sync", folder, err);
  // If only the folder sync failed, r.error is set although `p` already has the new bytes.
  return r;
}

std::string SyncAll(const std::vector<fs::path>& paths) {
  std::vector<fs::path> folders;
  {
    // The set drops repeats and the vector keeps first-seen order: a/x, a/y, b/z gives a, b.
    std::set<fs::path> seen;
    for (const auto& p : paths)
      if (seen.insert(p.parent_path()).second) folders.push_back(p.parent_path());
  }
  // The hook sees the steps in order, on this thread; the syncs then run side by side,
  // which lets the file system commit them together instead of one after another.
  for (const auto& p : paths)
    if (const int err = Ask(WriteStep::SyncTemp, p)) return Failed("cannot sync", p, err);
  for (const auto& dir : folders)
    if (const int err = Ask(WriteStep::SyncFolder, dir)) return Failed("cannot sync", dir, err);
  // One slot per file, then one per folder. Each index is written by one thread, so no lock is
  // needed. `opened` holds char because vector<bool> packs its bits, and neighbouring writes would
  // race.
  std::vector<int> errs(paths.size() + folders.size(), 0);
  std::vector<char> opened(errs.size(), 1);
  auto syncOne = [&](size_t i) {
    bool open = false;
    // With 3 files and 2 folders, index 2 is the last file and index 3 is folders[0].
    errs[i] = i < paths.size() ? SyncNow(paths[i], false, open) : SyncNow(folders[i - paths.size()], true, open);
    opened[i] = open;
  };
  // Files first, then their folders, whose entries the file syncs have mostly committed.
  auto pass = [&](size_t from, size_t to) {
    constexpr size_t kMostThreads = 32;
    const size_t n = to - from;
    const size_t threads = std::min(n, kMostThreads);
    std::vector<std::thread> running;
    try {
      // Starts at 1 because the calling thread takes share 0. With 70 items and 32 threads, share
      // 1 syncs items 1, 33 and 65.
      for (size_t t = 1; t < threads; ++t)
        running.emplace_back([&, t] {
          for (size_t i = from + t; i < to; i += threads) syncOne(i);
        });
    } catch (const std::system_error&) {
      // No more threads: the ones without one are synced on this thread below.
      for (size_t t = running.size() + 1; t < threads; ++t)
        for (size_t i = from + t; i < to; i += threads) syncOne(i);
    }
    // An empty range gives zero threads, hence a stride of zero; the check keeps this loop from
    // running then.
    for (size_t i = from; i < to && threads > 0; i += threads) syncOne(i);
    for (auto& t : running) t.join();
  };
  // Each pass joins its threads before returning, so no folder sync starts before the file syncs
  // are done.
  pass(0, paths.size());
  pass(paths.size(), errs.size());
  // Reports the failure with the lowest index, not the earliest in time.
  for (size_t i = 0; i < errs.size(); ++i)
    if (errs[i] != 0)
      return Failed(opened[i] ? "cannot sync" : "cannot open", i < paths.size() ? paths[i] : folders[i - paths.size()],
                    errs[i]);
  return {};
}

bool SyncFolder(const fs::path& dir) { return SyncFolderErr(dir) == 0; }

bool WriteTextAtomic(const fs::path& p, std::string_view text) {
  return WriteBytesAtomic(p, text.data(), text.size()) == WriteResult::Ok;
}

bool CreateDirectories(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  // create_directories returns false for a folder that was already there, so the answer comes from
  // a fresh check.
  return fs::is_directory(p, ec);
}

bool Remove(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec);
}

bool RemoveAll(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  // A path that does not exist counts as removed, whereas Remove returns false for it.
  return !ec;
}

bool Move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
  // The rename resets `ec`, so its outcome alone decides the result.
  fs::rename(from, to, ec);
  return !ec;
}

int64_t Size(const fs::path& p) {
  std::error_code ec;
  const auto s = fs::file_size(p, ec);
  return ec ? -1 : static_cast<int64_t>(s);
}

bool IsSafeRelativePath(std::string_view rel) {
  if (rel.empty() || rel.size() > 4096 || rel.front() == '/') return false;
  size_t start = 0;
  // The bound includes size() so that a trailing slash yields an empty last part: "a/" is refused,
  // just like "a//b".
  while (start <= rel.size()) {
    const size_t slash = rel.find('/', start);
    const std::string_view part = rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall under the control
    // character test.
    for (unsigned char ch : part)
      if (ch < 0x20 || ch == 0x7f || ch == '\\' || ch == ':') return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

fs::path SafeJoin(const fs::path& root, std::string_view rel) {
  if (!IsSafeRelativePath(rel)) return {};
  return root / fs::path(std::string(rel));
}

}  // namespace engine::files
