#pragma once
// One file download with its sizes, for the updater's configuration files.
//
//   auto d = std::make_shared<FileDownload>(url, root, "ResourcesManifest.cfg");
//   d->Start();
//   ... each frame: d->IsDone(), then d->IsFailed() / d->ErrorCode()
//
// Done once the connection has ended, whatever length the server declared (a reply
// without a length, or an empty one, is a complete file); a file longer than MaxSize,
// when that is set, fails (DownloadError) and nothing of it is kept. Owned by a
// shared_ptr: the connection reports back through a weak reference, so a dropped
// download hears nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "resources/http_asy_download.h"

namespace Tovu {

class FileDownload : public std::enable_shared_from_this<FileDownload> {
 public:
  using emErrorCode = HttpAsyDownload::emErrorCode;

  FileDownload(std::string url, std::string root, std::string file_name);
  ~FileDownload();

  std::string URL, RootPath, FileName;
  int64_t MaxSize = -1;  // bytes; -1: no bound

  bool IsDone() const { return is_done_.load(); }
  emErrorCode ErrorCode() const { return error_code_.load(); }
  bool IsFailed() const { return ErrorCode() != emErrorCode::None; }
  int64_t CompletedSize() const { return completed_size_.load(); }
  int64_t TotalSize() const { return total_size_.load(); }

  void Reset(std::string url, std::string root, std::string file_name);
  void Start();
  bool Download(const std::string& file_name);
  // Takes IsDone from the connection.
  void UpdateState();
  void Cancel();
  void Abort();

 private:
  void OnProgress(HttpAsyDownload& d);
  void OnError(HttpAsyDownload& d);

  std::atomic<bool> is_done_{false};
  std::atomic<emErrorCode> error_code_{emErrorCode::None};
  std::atomic<int64_t> completed_size_{0}, total_size_{0};
  std::shared_ptr<HttpAsyDownload> download_;
};

}  // namespace Tovu
