/*
 * Works through a list of bundle names with a fixed number of connections, each fetching one file
 * at a time. Start fills the lists and gives each connection a first job through StartNext;
 * OnProgress checks a finished file with Finish and hands the same connection its next name. A
 * failure goes through Error, which marks the list done and aborts the other connections. jobs_
 * ties a connection to its bundle, and a callback from a connection without an entry there is
 * ignored. The lock is recursive because aborting can call back into this object on the same
 * thread.
 */
#include "resources/asset_bundle_downloader.h"

#include <algorithm>
#include <limits>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/http/http.h"
#include "resources/compress.h"
#include "resources/file_helper.h"

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "download";

// Adds sizes without signed overflow: a sum past the int64_t maximum stays at the maximum. Zero or
// negative sizes add nothing.
int64_t AddSaturating(int64_t a, int64_t b) {
  if (b <= 0) return a;
  return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}
}  // namespace

AssetBundleDownloader::AssetBundleDownloader(std::string url, int concurrence)
    : URL(std::move(url)), concurrence_(std::max(1, concurrence)) {
  engine::http::SetMaxConnectionsPerHost(concurrence_);
}

AssetBundleDownloader::~AssetBundleDownloader() {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  DropConnections(false, false);
}

std::string AssetBundleDownloader::Root() const {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  return root_;
}

// The accessors pass the member by reference without reading it; the copy is made here, under the
// lock.
std::vector<std::string> AssetBundleDownloader::Snapshot(const std::vector<std::string>& list) const {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  return list;
}

bool AssetBundleDownloader::Start(std::string root, std::string name,
                                  std::shared_ptr<const ResourcesManifest> resources_manifest,
                                  const AssetBundleManifest* main_manifest) {
  return Start(std::move(root), std::vector<std::string>{std::move(name)}, std::move(resources_manifest),
               main_manifest);
}

bool AssetBundleDownloader::Start(std::string root, std::vector<std::string> names,
                                  std::shared_ptr<const ResourcesManifest> resources_manifest,
                                  const AssetBundleManifest* main_manifest) {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  // A new Start gives up the previous run first, so its late callbacks no longer find a job and
  // cannot touch the new counters.
  DropConnections(false, false);
  if (!resources_manifest) {
    Error(emErrorCode::ParameterError, "no resources manifest");
    return false;
  }
  if (names.empty()) {
    is_done_.store(true);
    return true;
  }
  error_code_.store(emErrorCode::None);
  is_done_.store(false);
  root_ = std::move(root);
  resources_manifest_ = std::move(resources_manifest);
  hashes_.clear();
  int64_t total = 0;
  for (const auto& name : names) {
    // Compressed bundles count with their packed size, because progress is counted in downloaded
    // bytes. A name the manifest lacks adds nothing.
    if (const auto* e = resources_manifest_->Find(name))
      total = AddSaturating(total, e->IsCompress ? e->CompressSize : e->Size);
    // The hashes are copied out now, so main_manifest need not outlive this call.
    if (main_manifest) hashes_[name] = main_manifest->GetAssetBundleHash(name);
  }
  check_hashes_ = main_manifest != nullptr;
  uncomplete_ = std::move(names);
  downloading_.clear();
  complete_.clear();
  failed_.clear();
  complete_count_.store(0);
  completed_size_.store(0);
  total_size_.store(total);
  // StartNext can already end the list, for instance when no name is usable; no further
  // connections are then opened.
  for (int i = 0; i < concurrence_ && !IsDone(); ++i) {
    downloads_.push_back(HttpAsyDownload::Create(URL));
    StartNext(downloads_.back());
  }
  return true;
}

void AssetBundleDownloader::StartNext(const Connection& c) {
  while (!uncomplete_.empty()) {
    // Names are taken from the back: for a, b, c and two connections, c and b start first and a
    // follows.
    const std::string name = std::move(uncomplete_.back());
    uncomplete_.pop_back();
    if (name.empty()) continue;
    const auto* entry = resources_manifest_->Find(name);
    // A skipped name enters neither failed_ nor complete_, so the complete count can end below the
    // number of names asked for.
    if (!entry || !Common::IsSafeBundleName(name)) {
      // Take the next name on the same connection, so the list still finishes.
      engine::log::Warning("AssetBundleDownloader.Download - AssetBundleName is invalid.", kTag);
      continue;
    }
    downloading_.push_back(name);
    // The job is registered before the connection starts, since the callbacks look it up to know
    // which bundle they report on.
    jobs_[c.get()] = Job{name, entry->IsCompress};
    // The callbacks hold the downloader weakly: a connection does not keep it alive, and a report
    // after its destruction does nothing.
    std::weak_ptr<AssetBundleDownloader> weak = weak_from_this();
    // The file may not run past the size the manifest gives it (none given: no bound).
    const int64_t size = entry->IsCompress ? entry->CompressSize : entry->Size;
    c->Start(
        root_, entry->IsCompress ? Compress::GetCompressFileName(name) : name,
        [weak](HttpAsyDownload& d, int64_t bytes) {
          if (auto self = weak.lock()) self->OnProgress(d, bytes);
        },
        [weak](HttpAsyDownload& d) {
          if (auto self = weak.lock()) self->OnFailed(d);
        },
        size > 0 ? size : -1);
    return;
  }
  // With no names left, the list is done only if no other connection is still fetching; otherwise
  // the last one to finish marks it done.
  if (downloading_.empty()) is_done_.store(true);
}

void AssetBundleDownloader::OnProgress(HttpAsyDownload& c, int64_t bytes) {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  auto it = jobs_.find(&c);
  if (it == jobs_.end()) return;  // a connection this downloader gave up
  // bytes is the amount since the last report, so adding it up over all connections gives the
  // total progress.
  completed_size_.fetch_add(bytes);
  if (!c.IsDone() || c.IsFailed()) return;
  // A copy, because erasing the entry would leave a reference to it dangling while Finish still
  // needs the job.
  const Job job = it->second;
  jobs_.erase(it);
  Remove(downloading_, job.name);
  if (!Finish(job)) {
    failed_.push_back(job.name);
    Error(emErrorCode::DownloadFailed, job.name);
    return;
  }
  complete_.push_back(job.name);
  complete_count_.fetch_add(1);
  if (uncomplete_.empty() && downloading_.empty()) {
    is_done_.store(true);
    return;
  }
  // StartNext needs the shared_ptr, while the callback only has a reference, so the owner is
  // looked up by address.
  for (const auto& conn : downloads_)
    if (conn.get() == &c) {
      StartNext(conn);
      break;
    }
}

void AssetBundleDownloader::OnFailed(HttpAsyDownload& c) {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  auto it = jobs_.find(&c);
  if (it == jobs_.end()) return;
  const std::string name = it->second.name;
  // Erased before Error runs: aborting the other connections can re-enter this method, and each
  // job must be recorded only once.
  jobs_.erase(it);
  failed_.push_back(name);
  Remove(downloading_, name);
  Error(c.ErrorCode() == HttpAsyDownload::emErrorCode::DiskFull ? emErrorCode::DiskFull : emErrorCode::DownloadFailed,
        name);
}

// Checks run in a fixed order: unpack, compare the size, then the hash. Size and hash both refer
// to the unpacked file under the bundle's own name.
bool AssetBundleDownloader::Finish(const Job& job) {
  const std::string path = root_ + "/" + job.name;
  const auto* entry = resources_manifest_->Find(job.name);
  const int64_t size = entry ? entry->Size : 0;
  if (job.compressed) {
    const std::string packed = Compress::GetCompressFileName(path);
    const bool ok = Compress::DecompressFile(packed, path, size > 0 ? size : -1);
    // The packed file is removed whether or not unpacking worked.
    engine::files::Remove(packed);
    if (!ok) return false;
  }
  // A manifest size of 0 means there is nothing to compare with, so only the hash check can still
  // refuse the file.
  if (size > 0 && FileHelper::GetFileSize(path) != size) {
    engine::log::Error("AssetBundleDownloader: '" + job.name + "' has " +
                           std::to_string(FileHelper::GetFileSize(path)) + " bytes, the manifest says " +
                           std::to_string(size),
                       kTag);
    engine::files::Remove(path);
    return false;
  }
  // Without a main manifest the size is the only check.
  if (!check_hashes_) return true;
  const auto it = hashes_.find(job.name);
  // No hash (all zeros) is no licence to skip the check: such a bundle is refused.
  if (it == hashes_.end() || !it->second.isValid()) {
    engine::log::Error("AssetBundleDownloader: '" + job.name + "' has no valid hash in the main manifest", kTag);
    engine::files::Remove(path);
    return false;
  }
  const auto md5 = engine::bundle::Md5File(path);
  // An empty result, when no digest could be computed, counts as a mismatch.
  if (!md5 || *md5 != it->second) {
    engine::log::Error("AssetBundleDownloader: '" + job.name + "' does not have the hash " + it->second.ToString(),
                       kTag);
    engine::files::Remove(path);
    return false;
  }
  return true;
}

void AssetBundleDownloader::Error(emErrorCode code, const std::string& message) {
  engine::log::Error(std::string(ErrorCodeName(code)) + (message.empty() ? "" : " - " + message), kTag);
  // Stored before the connections are dropped, so failures reported during the abort overwrite
  // this code.
  error_code_.store(code);
  is_done_.store(true);
  DropConnections(false, true);
}

void AssetBundleDownloader::DropConnections(bool cancel, bool report) {
  // On the error path the aborted connections report their failure at once, into this
  // object, so they are forgotten only afterwards; otherwise they are forgotten first.
  if (!report) jobs_.clear();
  // Iterates over a copy, because a failure reported during Abort can re-enter this method and
  // clear downloads_.
  const auto connections = downloads_;
  for (const auto& c : connections) cancel ? c->Cancel() : c->Abort();
  downloads_.clear();
  jobs_.clear();
}

void AssetBundleDownloader::Cancel() {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  DropConnections(true, false);
}

void AssetBundleDownloader::Abort() {
  std::lock_guard<std::recursive_mutex> lock(lock_obj_);
  DropConnections(false, false);
}

// Removes only the first match; a name that is not in the list is ignored.
void AssetBundleDownloader::Remove(std::vector<std::string>& list, const std::string& name) {
  if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) list.erase(it);
}

}  // namespace Tovu::Bundle
