#pragma once
// File helpers of the bundle system. Writes go to "<path>.tmp" in the same folder and are
// renamed over the target once synced, so a crash leaves the old file or the new one. A
// write that is one of a set may leave the sync to one pass over the whole set
// (engine::files::SyncAll) before whatever commits the set.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "resources/error_codes.h"

namespace Tovu {

// Attributes for DeleteAllChild's filter.
enum FileAttributes : uint32_t {
  FileAttributesNone = 0,
  FileAttributesReadOnly = 1,  // no write permission
  FileAttributesHidden = 2,    // the name starts with "."
  FileAttributesDirectory = 16,
};

class FileHelper {
 public:
  // Creates the folder when missing and writes the first `length` bytes (an empty file
  // when `bytes` is null or `length` < 1); without `sync` it does not wait for the disk.
  // A permission or read-only failure gives Fail; every other I/O error (a full disk
  // among them) logs and gives DiskFull.
  static emIOOperateCode WriteBytesToFile(const std::string& path, const void* bytes, int64_t length,
                                          bool sync = true);
  static emIOOperateCode WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                          bool sync = true) {
    return WriteBytesToFile(path, bytes.data(), static_cast<int64_t>(bytes.size()), sync);
  }
  // The text's bytes, without a byte-order mark.
  static emIOOperateCode WriteTextToFile(const std::string& path, std::string_view text);

  // "\" becomes "/"; when `root` occurs, the text after its last occurrence without one
  // "/" directly after it; otherwise the converted path.
  static std::string AbsoluteToRelativePath(std::string_view root, std::string_view path);
  // The text before the last "." anywhere in it, or the whole text.
  static std::string GetPathWithoutExtension(std::string_view name);

  // False when `src` is missing or the copy fails; creates the folder of `dest`.
  static bool CopyFile(const std::string& src, const std::string& dest, bool overwrite = false);
  // 0 when missing.
  static int64_t GetFileSize(const std::string& file_path);
  // Sum of the sizes of every file below the folder; saturates at INT32_MAX.
  static int32_t GetAllFileSize(const std::string& filePath);
  static int64_t GetAllFileSize64(const std::string& filePath);
  // Deletes path + name (plain concatenation).
  static void DeleteFile(const std::string& path, const std::string& name);
  // Deletes path + "/" + filesName when the folder and the file exist.
  static bool DeleteFiles(const std::string& path, const std::string& filesName);
  // Deletes every file and sub-folder whose attributes share no bit with `filter`.
  static void DeleteAllChild(const std::string& path, uint32_t filter);
  static bool IsIgnoreFile(std::string_view file_name, const std::vector<std::string>* ignore_extensions);
  static bool IsIgnoreFolder(std::string_view full_name, const std::vector<std::string>* ignore_folders);
  // Copies the folder's files and sub-folders (sub-folders named in `ignore_folders` are
  // skipped); existing files are replaced only when `is_cover`. Logs and gives false on error.
  static bool CopyDirectoryAllChildren(const std::string& scr_folder, const std::string& dest_folder,
                                       const std::vector<std::string>* ignore_extensions = nullptr,
                                       const std::vector<std::string>* ignore_folders = nullptr,
                                       bool is_cover = false,
                                       const std::function<void(const std::string&)>& notify_callback = {});
  static void CreateAssetbundleFile(const std::string& path, const void* bytes, int64_t length);

  // Reads the bundle at path + "/" + name through the packaged-file loader and, once it
  // has arrived, instantiates its main asset.
  static engine::Routine LoadAssetbundleFromLocal(std::string path, std::string name);
  // Reads `src` through the packaged-file loader and writes its bytes (when there are
  // any) to `dest`. An error is logged as a warning; with `force` it reads again, at
  // most three times in all.
  static engine::Routine CopyStreamingAssetsToFile(std::string src, std::string dest, bool force = false);

  // The atomic write underneath; 0 or the errno of the failure. A target that exists and
  // is not a regular file (a device) is written in place.
  static int WriteAtomic(const std::string& path, const void* data, size_t size, bool sync = true);
  // The symbolic name of an errno value ("ENOSPC").
  static std::string ErrnoName(int err);
};

}  // namespace Tovu
