#pragma once
// Whole-file reads and atomic writes, and the check that keeps names inside a folder.
#include <cstdint>
#include <filesystem>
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

// A relative path that stays inside its folder: not empty, not absolute, no "..", no
// "." part, no backslash, colon or control character.
bool IsSafeRelativePath(std::string_view rel);
// root / rel when rel is safe; empty otherwise.
fs::path SafeJoin(const fs::path& root, std::string_view rel);

}  // namespace engine::files
