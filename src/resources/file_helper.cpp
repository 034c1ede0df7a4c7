/*
 * Gives the bundle system its file operations as stateless static functions, plus two routines
 * that spread packaged reads over several frames. Byte and text writes run down one path:
 * WriteTextToFile and CreateAssetbundleFile call WriteBytesToFile, which calls WriteAtomic and
 * turns its errno into an emIOOperateCode. Copies take a separate path with their own temporary
 * file, and the folder copy recurses and hands each file to CopyFile. Filesystem calls take an
 * error_code, so a failure comes back as false, 0 or an early return instead of an exception.
 */
#include "resources/file_helper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/bundle/bundle.h"
#include "platform/bundle/packaged_file.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace Tovu {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTag = "bundle";

// Overwrites a target that already exists, hence no O_CREAT: if the path has vanished since the
// caller's stat, the open fails with ENOENT instead of making a regular file there. Returns 0 or
// an errno.
int WriteInPlace(const std::string& path, const void* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = engine::files::WriteAll(fd, data, size);
  // close can report a write error that the system delayed, so its result counts too, but an
  // earlier error from WriteAll is kept because it came first.
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}
}  // namespace

int FileHelper::WriteAtomic(const std::string& path, const void* data, size_t size, bool sync) {
  struct stat st {};
  // A failing stat, as for a target that does not exist yet, falls through to the temporary-file
  // route, which also creates new files. Renaming over a device would replace its node with an
  // ordinary file, so such targets are written in place; a folder is turned down before anything
  // is written.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return WriteInPlace(path, data, size);
  }
  return engine::files::WriteThroughTemp(path, data, size, sync);
}

std::string FileHelper::ErrnoName(int err) {
  switch (err) {
    case ENOSPC: return "ENOSPC";
    case EDQUOT: return "EDQUOT";
    case EIO: return "EIO";
    case EFBIG: return "EFBIG";
    case ENOENT: return "ENOENT";
    case ENOTDIR: return "ENOTDIR";
    case EISDIR: return "EISDIR";
    case EACCES: return "EACCES";
    case EPERM: return "EPERM";
    case EROFS: return "EROFS";
    case ENAMETOOLONG: return "ENAMETOOLONG";
    case EMFILE: return "EMFILE";
    case EEXIST: return "EEXIST";
    default: return "errno " + std::to_string(err);
  }
}

emIOOperateCode FileHelper::WriteBytesToFile(const std::string& path, const void* bytes, int64_t length, bool sync) {
  // The sign is tested before the cast: a length of -1 converted to size_t would become the
  // largest possible size. Null bytes or a length below 1 give n = 0.
  const size_t n = bytes && length > 0 ? static_cast<size_t>(length) : 0;
  const int err = WriteAtomic(path, bytes, n, sync);
  if (err == 0) return emIOOperateCode::Succeed;
  if (err == EACCES || err == EPERM || err == EROFS) return emIOOperateCode::Fail;
  // Callers see DiskFull for all the remaining errors, so this log line is where the real cause
  // can be told apart, for example ENOENT from ENOSPC.
  engine::log::Error("WriteBytesToFile() = FAILED! Msg:" + std::string(std::strerror(err)) + ", Type:" + ErrnoName(err),
                     kTag);
  return emIOOperateCode::DiskFull;
}

emIOOperateCode FileHelper::WriteTextToFile(const std::string& path, std::string_view text) {
  return WriteBytesToFile(path, text.data(), static_cast<int64_t>(text.size()));
}

std::string FileHelper::AbsoluteToRelativePath(std::string_view root, std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (root.empty()) return p;
  const size_t at = p.rfind(root);
  if (at == std::string::npos) return p;
  std::string rest = p.substr(at + root.size());
  if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  return rest;
}

std::string FileHelper::GetPathWithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool FileHelper::CopyFile(const std::string& src, const std::string& dest, bool overwrite) {
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return false;
  if (!overwrite && fs::exists(dest, ec)) return false;
  const fs::path target(dest);
  // The error of this call is not tested here: copy_file sets ec anew, and a folder that could not
  // be made shows up as a failed copy.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Copying to a neighbour and renaming keeps a half-copied file from appearing under the name
  // dest. The neighbour is in the same folder, so the rename does not cross file systems; after a
  // failure it is removed and an existing dest stays as it was.
  const std::string tmp = dest + ".tmp";
  fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(tmp, dest, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
  }
  return true;
}

int64_t FileHelper::GetFileSize(const std::string& file_path) {
  std::error_code ec;
  const auto s = fs::file_size(file_path, ec);
  return ec ? 0 : static_cast<int64_t>(s);
}

int64_t FileHelper::GetAllFileSize64(const std::string& filePath) {
  std::error_code ec;
  if (!fs::is_directory(filePath, ec)) return 0;
  int64_t total = 0;
  // An error while walking ends the loop, and the sum reached so far is returned. Errors on a
  // single entry go to fe and merely skip that entry.
  for (auto it = fs::recursive_directory_iterator(filePath, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const auto s = it->file_size(fe);
    if (fe) continue;
    // Compares with the room left instead of adding first, since signed overflow is undefined.
    // With 10 bytes of room and a 20-byte file the total becomes the maximum and stays there.
    const auto room = static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - total);
    total = s > room ? std::numeric_limits<int64_t>::max() : total + static_cast<int64_t>(s);
  }
  return total;
}

int32_t FileHelper::GetAllFileSize(const std::string& filePath) {
  const int64_t total = GetAllFileSize64(filePath);
  return total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(total);
}

void FileHelper::DeleteFile(const std::string& path, const std::string& name) {
  std::error_code ec;
  fs::remove(path + name, ec);
}

bool FileHelper::DeleteFiles(const std::string& path, const std::string& filesName) {
  std::error_code ec;
  const std::string file = path + "/" + filesName;
  if (!fs::is_directory(path, ec) || !fs::exists(file, ec)) return false;
  fs::remove(file, ec);
  return true;
}

void FileHelper::DeleteAllChild(const std::string& path, uint32_t filter) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return;
  // Paths are collected first and removed after the walk, because it is unspecified whether a
  // directory iterator notices entries deleted while it runs.
  std::vector<fs::path> doomed;
  for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    uint32_t attrs = 0;
    const std::string name = it->path().filename().string();
    if (!name.empty() && name.front() == '.') attrs |= FileAttributesHidden;
    if (::access(it->path().c_str(), W_OK) != 0) attrs |= FileAttributesReadOnly;
    std::error_code de;
    if (it->is_directory(de)) attrs |= FileAttributesDirectory;
    // With filter ReadOnly | Hidden (3), a writable folder named ".cache" has attributes 2 | 16 =
    // 18, and 18 & 3 is 2, so it is kept. A plain writable file has attributes 0 and is deleted
    // whatever the filter; filter 0 deletes every collected kind.
    if ((attrs & filter) == 0) doomed.push_back(it->path());
  }
  for (const auto& p : doomed) fs::remove_all(p, ec);
}

bool FileHelper::IsIgnoreFile(std::string_view file_name, const std::vector<std::string>* ignore_extensions) {
  if (!ignore_extensions || ignore_extensions->empty()) return false;
  // The extension includes its dot and is the last one: "a.tar.gz" gives ".gz". List entries must
  // be written the same way, and case matters.
  const std::string ext = fs::path(std::string(file_name)).extension().string();
  for (const auto& e : *ignore_extensions)
    if (e == ext) return true;
  return false;
}

bool FileHelper::IsIgnoreFolder(std::string_view full_name, const std::vector<std::string>* ignore_folders) {
  if (!ignore_folders || ignore_folders->empty()) return false;
  // Trailing separators are dropped because filename() of "/data/ui/" is empty; without them it
  // gives "ui", which is compared with the list as a whole name.
  std::string p(full_name);
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  const std::string last = fs::path(p).filename().string();
  for (const auto& f : *ignore_folders)
    if (f == last) return true;
  return false;
}

// Works depth first and stops at the first failure, leaving what was already copied in place. The
// ignore lists, is_cover and the callback are passed down unchanged, so they hold at every depth.
bool FileHelper::CopyDirectoryAllChildren(const std::string& scr_folder, const std::string& dest_folder,
                                          const std::vector<std::string>* ignore_extensions,
                                          const std::vector<std::string>* ignore_folders, bool is_cover,
                                          const std::function<void(const std::string&)>& notify_callback) {
  std::error_code ec;
  if (!fs::is_directory(scr_folder, ec)) {
    engine::log::Error("CopyDirectoryAllChildren: '" + scr_folder + "' is not a folder", kTag);
    return false;
  }
  fs::create_directories(dest_folder, ec);
  if (ec) {
    engine::log::Error("CopyDirectoryAllChildren: can not create '" + dest_folder + "': " + ec.message(), kTag);
    return false;
  }
  for (auto it = fs::directory_iterator(scr_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string target = (fs::path(dest_folder) / name).string();
    // Checks on single entries use their own error code, so they can't overwrite ec, which drives
    // the loop and is tested after it.
    std::error_code te;
    if (it->is_directory(te)) {
      if (IsIgnoreFolder(it->path().string(), ignore_folders)) continue;
      if (!CopyDirectoryAllChildren(it->path().string(), target, ignore_extensions, ignore_folders, is_cover,
                                    notify_callback))
        return false;
      continue;
    }
    if (IsIgnoreFile(name, ignore_extensions)) continue;
    if (fs::exists(target, te) && !is_cover) continue;
    // Overwriting is allowed here because the line above has already skipped existing targets when
    // is_cover is false.
    if (!CopyFile(it->path().string(), target, true)) {
      engine::log::Error("CopyDirectoryAllChildren: can not copy '" + it->path().string() + "'", kTag);
      return false;
    }
    // Called with the destination path after each copied file; folders and skipped files cause no
    // call.
    if (notify_callback) notify_callback(target);
  }
  if (ec) {
    engine::log::Error("CopyDirectoryAllChildren: " + ec.message(), kTag);
    return false;
  }
  return true;
}

void FileHelper::CreateAssetbundleFile(const std::string& path, const void* bytes, int64_t length) {
  WriteBytesToFile(path, bytes, length);
}

// The strings are taken by value because the routine suspends between frames, and a reference
// could outlive the caller's string.
engine::Routine FileHelper::LoadAssetbundleFromLocal(std::string path, std::string name) {
  const std::string file = path + "/" + name;
  auto req = engine::packaged::Request("file:///" + file);
  while (!req->isDone()) co_await engine::NextFrame{};
  // The outcome is kept in a local so that the request can be released before the routine goes on.
  // The request serves as a check that the file is readable; the bundle itself is opened from the
  // path.
  const bool arrived = req->error().empty();
  if (!arrived) engine::log::Warning(req->error(), kTag);
  req->Release();
  if (!arrived) co_return;
  auto bundle = engine::bundle::Bundle::Open(file);
  if (!bundle) co_return;
  if (auto main = bundle->LoadMainAsset().As<engine::bundle::TemplateAsset>()) main->Instantiate();
  bundle->Unload(false);
}

engine::Routine FileHelper::CopyStreamingAssetsToFile(std::string src, std::string dest, bool force) {
  constexpr int kMaxReads = 3;
  for (int attempt = 1;; ++attempt) {
    auto req = engine::packaged::Request(src);
    while (!req->isDone()) co_await engine::NextFrame{};
    if (req->error().empty()) {
      // An empty result counts as a finished read but leaves dest untouched, where
      // WriteBytesToFile would have made an empty file.
      if (!req->bytes().empty()) WriteBytesToFile(dest, req->bytes());
      req->Release();
      co_return;
    }
    engine::log::Warning(req->error(), kTag);
    req->Release();
    // Without force the first error ends the routine. With force each pass makes a new request,
    // and the third failure gives up, so attempt runs from 1 to 3.
    if (!force) co_return;
    if (attempt >= kMaxReads) {
      engine::log::Warning("CopyStreamingAssetsToFile: giving up on '" + src + "' after " + std::to_string(kMaxReads) +
                               " reads",
                           kTag);
      co_return;
    }
  }
}

}  // namespace Tovu
