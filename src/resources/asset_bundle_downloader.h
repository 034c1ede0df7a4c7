#pragma once
// Downloads a list of bundles into a folder over a few concurrent connections.
//
//   auto d = std::make_shared<AssetBundleDownloader>(url, 2);
//   d->Start(root, names, newResourcesManifest, newMainManifest.get());
//   ... each frame: d->IsDone(), d->ErrorCode(), d->CompleteCount()
//
// The list is worked from its end. A bundle whose resources-manifest entry says
// "IsCompress" is fetched as name + ".7z" and unpacked under its own name; the file
// fetched may not run past the manifest's "Size" (or "CompressSize"). A bundle counts as
// complete only once its file is in place with the manifest's size and, when a main
// manifest is given, its hash there (a bundle it gives no valid hash is refused);
// anything else deletes it and fails. Any failure ends the whole list: the other
// connections are aborted (and reported as failed too) and ErrorCode holds the code of
// the last failure reported.
//
// Threads: the connections call back on the HTTP I/O thread; unpacking runs there, under
// the downloader's lock (taken before any connection's lock, never the other way). The
// read accessors may be used from any thread. Owned by a shared_ptr.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bundle/digest.h"
#include "resources/common.h"
#include "resources/error_codes.h"
#include "resources/http_asy_download.h"
#include "resources/resources_manifest.h"

namespace Tovu::Bundle {

class AssetBundleDownloader : public std::enable_shared_from_this<AssetBundleDownloader> {
 public:
  static constexpr int CONCURRENCE_DOWNLOAD_NUMBER = 2;

  // Sets the HTTP stack's limit of connections per server to `concurrence`.
  AssetBundleDownloader(std::string url, int concurrence = CONCURRENCE_DOWNLOAD_NUMBER);
  ~AssetBundleDownloader();

  const std::string URL;

  // False (ParameterError) without a resources manifest; an empty list is done at once.
  // `main_manifest`, when given, supplies the hash each bundle must have.
  bool Start(std::string root, std::vector<std::string> names,
             std::shared_ptr<const ResourcesManifest> resources_manifest,
             const AssetBundleManifest* main_manifest = nullptr);
  bool Start(std::string root, std::string name, std::shared_ptr<const ResourcesManifest> resources_manifest,
             const AssetBundleManifest* main_manifest = nullptr);
  // Stop every connection and forget it (what they report afterwards is not recorded).
  void Cancel();
  void Abort();

  bool IsDone() const { return is_done_.load(); }
  emErrorCode ErrorCode() const { return error_code_.load(); }
  bool IsFailed() const { return ErrorCode() != emErrorCode::None; }
  int64_t CompletedSize() const { return completed_size_.load(); }
  int64_t TotalSize() const { return total_size_.load(); }
  std::string Root() const;
  // Copies of the lists.
  std::vector<std::string> UncompleteDownloadList() const { return Snapshot(uncomplete_); }
  std::vector<std::string> DownloadingList() const { return Snapshot(downloading_); }
  std::vector<std::string> CompleteDownloadList() const { return Snapshot(complete_); }
  std::vector<std::string> FailedDownloadList() const { return Snapshot(failed_); }
  size_t CompleteCount() const { return complete_count_.load(); }

 private:
  using Connection = std::shared_ptr<HttpAsyDownload>;
  struct Job {
    std::string name;  // the bundle's own name
    bool compressed = false;
  };

  void StartNext(const Connection& c);
  void OnProgress(HttpAsyDownload& c, int64_t bytes);
  void OnFailed(HttpAsyDownload& c);
  // Unpacks and checks a finished bundle; false (file deleted) when it is not right.
  bool Finish(const Job& job);
  void Error(emErrorCode code, const std::string& message);
  // Aborts (or cancels) and forgets every connection; with `report` their failures are
  // still recorded.
  void DropConnections(bool cancel, bool report);
  void Remove(std::vector<std::string>& list, const std::string& name);
  std::vector<std::string> Snapshot(const std::vector<std::string>& list) const;

  mutable std::recursive_mutex lock_obj_;
  std::string root_;
  std::atomic<bool> is_done_{false};
  std::atomic<emErrorCode> error_code_{emErrorCode::None};
  std::atomic<int64_t> completed_size_{0}, total_size_{0};
  std::atomic<size_t> complete_count_{0};
  std::vector<std::string> uncomplete_, downloading_, complete_, failed_;
  std::vector<Connection> downloads_;
  std::map<const HttpAsyDownload*, Job> jobs_;  // what each live connection fetches
  std::shared_ptr<const ResourcesManifest> resources_manifest_;
  std::map<std::string, engine::bundle::Hash128> hashes_;
  bool check_hashes_ = false;  // a main manifest was given
  int concurrence_;
};

}  // namespace Tovu::Bundle
