#include "platform/engine/files.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace engine::files {

bool Exists(const fs::path& p) {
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
  if (len < 0 || static_cast<uint64_t>(len) > maxBytes) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(len));
  if (len > 0) in.read(reinterpret_cast<char*>(out.data()), len);
  return static_cast<bool>(in) || in.eof();
}

bool ReadText(const fs::path& p, std::string& out, uint64_t maxBytes) {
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
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = fs::path(p.string() + ".tmp");
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return errno == ENOSPC ? WriteResult::DiskFull : WriteResult::Failed;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  int err = ok ? 0 : errno;
  if (ok && std::fflush(f) != 0) {
    ok = false;
    err = errno;
  }
  if (ok && ::fsync(fileno(f)) != 0 && errno != EINVAL && errno != EROFS) {
    ok = false;
    err = errno;
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    return err == ENOSPC ? WriteResult::DiskFull : WriteResult::Failed;
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return WriteResult::Failed;
  }
  return WriteResult::Ok;
}

bool WriteTextAtomic(const fs::path& p, std::string_view text) {
  return WriteBytesAtomic(p, text.data(), text.size()) == WriteResult::Ok;
}

bool CreateDirectories(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec);
}

bool Remove(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec);
}

bool RemoveAll(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  return !ec;
}

bool Move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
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
  while (start <= rel.size()) {
    const size_t slash = rel.find('/', start);
    const std::string_view part = rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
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
