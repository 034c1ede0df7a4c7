/*
 * Runs an update of the installed bundles as a chain of states in one coroutine: end a pending
 * journal, pick a URL, fetch the configuration files, fetch changed bundles, commit them, and
 * relaunch the bundle manager. Files are staged in the scratch folder, and CopyCacheFile hands
 * them to UpdateJournal in one commit. A failed step records an error code; the later steps see it
 * and return early, while Dispose still saves the list of finished bundles. The number run_ ties a
 * coroutine to its run, so that a handler which stops or restarts the update ends the old one at
 * its next check.
 */
#include "resources/updater.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "resources/asset_bundle_downloader.h"
#include "resources/asset_bundle_manager.h"
#include "resources/common.h"
#include "resources/download_cache.h"
#include "resources/file_download.h"
#include "resources/installer.h"
#include "resources/update_journal.h"
#include "resources/url_verifier.h"

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "updater";

std::string Scratch(std::string_view name) { return Common::GetUpdaterCacheFileFullName(name); }
}  // namespace

// ---------------------------------------------------------------- Event

void Updater::Event::Add(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.Add(std::move(handler));
}

bool Updater::Event::Remove(const Handler& handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  return handlers_.RemoveLast(handler);
}

size_t Updater::Event::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handlers_.Count();
}

void Updater::Event::Invoke(Updater& updater) const {
  // Handlers are called from a copy and without the lock, so one may add or remove handlers
  // without blocking on the mutex. A handler removed during the round is still called if the copy
  // holds it.
  std::vector<Handler> snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    snapshot = handlers_.Handlers();
  }
  for (const auto& h : snapshot) h(updater);
}

// ---------------------------------------------------------------- state

std::string_view Updater::StateName(emState state) {
  switch (state) {
    case emState::None: return "None";
    case emState::Initialize: return "Initialize";
    case emState::VerifyURL: return "VerifyURL";
    case emState::DownloadMainConfig: return "DownloadMainConfig";
    case emState::UpdateAssetBundle: return "UpdateAssetBundle";
    case emState::CopyCacheFile: return "CopyCacheFile";
    case emState::Dispose: return "Dispose";
    case emState::Completed: return "Completed";
    case emState::Failed: return "Failed";
    case emState::Cancel: return "Cancel";
    case emState::Abort: return "Abort";
    case emState::Max: return "Max";
  }
  return "Unknown";
}

Updater::Updater() = default;
Updater::~Updater() = default;

void Updater::OnCreate() { Reset(); }

void Updater::OnDestroyed() { AbortUpdate(); }

// Leaves url_group_ alone, which RestartUpdate needs afterwards.
void Updater::Reset() {
  IsDone = false;
  ErrorCode = emErrorCode::None;
  CurrentState = emState::None;
  CurrentProgress = 0.0f;
  current_url_.clear();
}

void Updater::UpdateState(emState state) {
  CurrentState = state;
  OnUpdate.Invoke(*this);
}

void Updater::Done() {
  IsDone = true;
  OnDone.Invoke(*this);
}

// A handler may cancel or restart the update while it is being called, and both change run_. False
// tells the coroutine that its run is over and that it must return without touching shared state.
bool Updater::Raise(uint64_t run) {
  OnUpdate.Invoke(*this);
  return run == run_;
}

bool Updater::Progress(uint64_t run, float current, float total) {
  // Each state owns a stretch of the whole bar. With a base of 0.3 and a weight of 0.4, one of
  // four items done gives 0.25 * 0.4 + 0.3 = 0.4. The table is indexed by the state's number, so
  // its rows must follow the order of the enum.
  const auto& row = STATE_PROGRESS_RATIO[static_cast<size_t>(CurrentState)];
  // A total of zero means there is nothing to do and counts as complete, which also avoids
  // dividing by zero.
  const float part = total > 0.0f ? std::clamp(current / total, 0.0f, 1.0f) : 1.0f;
  // The rows meet where one state's end is the next one's base; rounding must not step back.
  CurrentProgress = std::max(CurrentProgress, part * row.weight + row.base);
  return Raise(run);
}

// Records and logs the failure but stops nothing. The calling step has to return by itself, and a
// later call replaces the code.
void Updater::Error(emErrorCode code, const std::string& message) {
  ErrorCode = code;
  std::string text = "[Updater] - " + std::string(ErrorCodeName(code));
  if (!message.empty()) text += "\n" + message;
  engine::log::Error(text, kTag);
}

// ---------------------------------------------------------------- starting and stopping

bool Updater::StartUpdate(const std::string& url) { return StartUpdate(std::vector<std::string>{url}); }

bool Updater::StartUpdate(std::vector<std::string> url_group) {
  if (!AssetBundleManager::Exists()) return false;
  AssetBundleManager* mgr = AssetBundleManager::Instance();
  // A run can begin when none was started yet or when the last one has ended; during a run the
  // call is refused.
  if (!mgr->IsReady || !(IsDone || CurrentState == emState::None)) return false;
  // A start-up that failed holds no manifests to compare with: nothing to update from.
  if (!mgr->MainManifest || !mgr->ResManifest) {
    engine::log::Warning("[Updater] - the bundle manager holds no manifests; no update", kTag);
    return false;
  }
  // Raised before anything is reset, so that a coroutine of an earlier run fails its next check.
  ++run_;
  Reset();
  DropTransfers(false);
  url_group_ = std::move(url_group);
  staged_.clear();
  pending_deletes_.clear();
  // Without platform support the update counts as done at once: no routine starts and neither
  // OnUpdate nor OnDone is raised.
  if (!AssetBundleManager::IsPlatformSupport) {
    IsDone = true;
    return true;
  }
  // Old routines end before the new one starts, because both would use the same transfer members.
  StopAllRoutines();
  StartRoutine(UpdateRoutine(run_), "UpdateRoutine");
  return true;
}

// Repeats an ended run with the same URLs. Reset clears IsDone and puts the state back to None,
// which is what lets StartUpdate accept the call.
bool Updater::RestartUpdate() {
  if (!IsDone) return false;
  Reset();
  // A copy, so that url_group_ still holds the URLs if StartUpdate refuses and a later restart is
  // tried.
  auto urls = url_group_;
  if (StartUpdate(std::move(urls))) return true;
  IsDone = true;  // refused: the ended run stays ended
  return false;
}

void Updater::CancelUpdate() { Stop(emState::Cancel, true); }
void Updater::AbortUpdate() { Stop(emState::Abort, false); }

// Shared end of cancel and abort, which differ in the final state and in how the transfers are
// dropped. The coroutine will not reach its own Done, so OnDone is raised from here.
void Updater::Stop(emState end, bool cancel) {
  ++run_;
  StopAllRoutines();
  // Has to come before the next two steps: it reads the finished bundles from ab_download_, which
  // DropTransfers releases, and CurrentState, which is overwritten after that.
  SaveDownloadCache();
  DropTransfers(cancel);
  CurrentState = end;
  OnUpdate.Invoke(*this);
  Done();
}

// Also used by StartUpdate to clear what an earlier run left; members that are already empty are
// passed over.
void Updater::DropTransfers(bool cancel) {
  verifier_.reset();  // abandons the check
  if (file_download_) cancel ? file_download_->Cancel() : file_download_->Abort();
  file_download_.reset();
  if (ab_download_) cancel ? ab_download_->Cancel() : ab_download_->Abort();
  ab_download_.reset();
}

// ---------------------------------------------------------------- the run

engine::Routine Updater::UpdateRoutine(uint64_t run) {
  // Relies on the states from Initialize to Dispose having consecutive numbers in running order. A
  // failure does not leave the loop: the remaining states are still announced, their steps return
  // early, and Dispose gets its turn.
  for (int s = static_cast<int>(emState::Initialize); s <= static_cast<int>(emState::Dispose); ++s) {
    CurrentState = static_cast<emState>(s);
    if (!Raise(run)) co_return;
    switch (CurrentState) {
      case emState::Initialize: co_await Initialize(run); break;
      case emState::VerifyURL: co_await VerifyURL(run); break;
      case emState::DownloadMainConfig: co_await DownloadMainConfig(run); break;
      case emState::UpdateAssetBundle: co_await UpdateAssetBundle(run); break;
      case emState::CopyCacheFile: CopyCacheFile(run); break;
      default: co_await Dispose(run); break;
    }
    // A step returns in the same way whether it finished or its run was replaced, so the run is
    // checked again before the next state is set.
    if (run != run_) co_return;
  }
  CurrentState = IsFailed() ? emState::Failed : emState::Completed;
  // Done is skipped when a handler ended this run from the last event, since Stop has already
  // raised OnDone.
  if (!Raise(run)) co_return;
  Done();
}

engine::Routine Updater::Initialize(uint64_t run) {
  if (IsFailed() || !Progress(run, 0, 1)) co_return;
  engine::files::CreateDirectories(Common::UPDATER_CACHE_PATH());
  // An earlier run's commit that failed half way is ended first: this run's downloads
  // must not replace the files it still has to move.
  if (UpdateJournal::Pending()) {
    UpdateJournal journal;
    std::string error = std::string(UpdateJournal::FILE_NAME) + ", it can not be read";
    // A failure here makes the download steps return early, so the staged files and the journal
    // stay for another try.
    if (!journal.Load() || !journal.RollForward(error)) Error(emErrorCode::WriteException, "WriteException, " + error);
  }
  if (!Progress(run, 1, 1)) co_return;
  co_await engine::NextFrame{};
}

engine::Routine Updater::VerifyURL(uint64_t run) {
  if (IsFailed() || !Progress(run, 0, 1)) co_return;
  std::vector<std::string> candidates;
  // Empty entries are dropped, and a group with no other entries gives the verifier an empty list.
  for (const auto& base : url_group_)
    if (!base.empty()) candidates.push_back(Common::CalcAssetBundleDownloadURL(base));
  verifier_ = std::make_unique<URLVerifier>(std::move(candidates));
  verifier_->Start();
  while (!verifier_->IsDone()) co_await engine::NextFrame{};
  // No usable URL becomes an empty string, which is tested next and ends the run as InvalidURL.
  current_url_ = verifier_->URL().value_or(std::string());
  if (current_url_.empty()) Error(emErrorCode::InvalidURL, "Can't find valid Resources URL");
  verifier_.reset();
  if (!Progress(run, 1, 1)) co_return;
  co_await engine::NextFrame{};
}

// Fetches the configuration files one after another. A required file that fails ends the run; an
// optional one may be missing, unless the disk was full.
engine::Routine Updater::DownloadMainConfig(uint64_t run) {
  if (IsFailed()) co_return;
  const auto& names = Common::CONFIG_NAME_ARRAY;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name(names[i]);
    // A copy left by an earlier run must not stand in for this run's download.
    engine::files::Remove(Scratch(name));
    file_download_ = std::make_shared<FileDownload>(current_url_, Common::UPDATER_CACHE_PATH(), name);
    // No reader takes more than this, so no more is fetched.
    file_download_->MaxSize = static_cast<int64_t>(JsonFileReader::MAX_FILE_BYTES);
    file_download_->Start();
    while (!file_download_->IsDone()) co_await engine::NextFrame{};
    if (!file_download_->IsFailed() && !Common::CONFIG_REQUIRE_CONDITION_ARRAY[i]) {
      // An optional file that does not parse counts as not downloaded.
      ResourcesPackagesData packages;
      std::string error;
      // The broken copy is removed because CopyCacheFile decides by the file's presence: present
      // means it is moved in, absent means the installed one is deleted.
      if (engine::files::IsFile(Scratch(name)) && !JsonFileReader::ReadFromFile(packages, Scratch(name), &error)) {
        engine::log::Warning("[Updater] - " + name + " does not parse; the update goes on without it\n" + error, kTag);
        engine::files::Remove(Scratch(name));
      }
    }
    if (file_download_->IsFailed()) {
      const bool diskFull = file_download_->ErrorCode() == FileDownload::emErrorCode::DiskFull;
      if (Common::CONFIG_REQUIRE_CONDITION_ARRAY[i]) {
        Error(emErrorCode::DownloadMainConfigFileFailed, name + " download failed!");
      } else if (diskFull) {
        // A full disk fails the run even for an optional file, since the bundles still to come
        // need room as well.
        Error(emErrorCode::DiskFull);
      }
      if (IsFailed()) {
        file_download_.reset();
        co_return;
      }
    }
    file_download_.reset();
    if (!Progress(run, static_cast<float>(i), static_cast<float>(names.size()))) co_return;
  }
  co_await engine::NextFrame{};
}

engine::Routine Updater::UpdateAssetBundle(uint64_t run) {
  if (IsFailed() || !Progress(run, 0, 1)) co_return;
  AssetBundleManager* mgr = AssetBundleManager::Instance();
  // Held as references of its own, because the step waits over many frames while the comparison
  // results are in use.
  const engine::Ref<AssetBundleManifest> oldMain = mgr->MainManifest;
  const std::shared_ptr<ResourcesManifest> oldRes = mgr->ResManifest;
  if (!oldMain) {
    Error(emErrorCode::LoadMainManifestFailed, "Can't load MainManifest file!");
    co_return;
  }
  if (!oldRes) {
    Error(emErrorCode::LoadResourcesManifestFailed, "Can't load ResourcesManifest file!");
    co_return;
  }
  const std::shared_ptr<ResourcesManifest> newRes =
      Common::LoadResourcesManifestByPath(Scratch(Common::RESOURCES_MANIFEST_FILE_NAME));
  if (!newRes) {
    Error(emErrorCode::LoadNewResourcesManiFestFailed, "Can't load new verion ResourcesManifest!");
    co_return;
  }
  const engine::Ref<AssetBundleManifest> newMain =
      Common::LoadMainManifestByPath(Scratch(Common::MAIN_MANIFEST_FILE_NAME));
  if (!newMain) {
    Error(emErrorCode::LoadNewMainManifestFailed, "Can't find new version MainManifest!");
    co_return;
  }

  std::vector<std::string> download, remove;
  // Fills both lists: bundles to fetch and bundles that are no longer part of the set.
  ComparisonUtils::CompareAndCalcDifferenceFiles(download, remove, oldMain.get(), newMain.get(), oldRes.get(),
                                                 newRes.get(), ComparisonUtils::emCompareMode::All);
  // Copied before the finished bundles are taken out of `download`. The commit has to move every
  // changed bundle, including those that an earlier run fetched.
  staged_ = download;
  // Downloads and removals share one count. With three downloads and one removal the total is 4;
  // one cached bundle and the removal bring the counter to 2, and the two remaining downloads
  // bring it to 4.
  const float total = static_cast<float>(download.size() + remove.size());
  float counter = 0;
  if (!Progress(run, counter, total)) co_return;

  // Bundles an interrupted run already brought into the scratch folder.
  DownloadCache cache;
  cache.Load(Common::DOWNLOADCACHE_FILE_PATH());
  for (const auto& [name, entry] : cache.Data.AssetBundles) {
    // An entry counts if this update wants the bundle and the recorded hash equals the new
    // manifest's. A bundle that changed on the server since the interrupted run is therefore
    // fetched again.
    auto it = std::find(download.begin(), download.end(), name);
    if (it == download.end() || entry.Hash.empty() || entry.Hash != newMain->GetAssetBundleHash(name).ToString())
      continue;
    const std::string staged = Common::SafeBundlePath(Common::UPDATER_CACHE_PATH(), name, "Updater");
    // The record alone is not enough: the file itself has to be in the scratch folder, or the
    // commit would find it missing.
    if (staged.empty() || !engine::files::IsFile(staged)) continue;
    download.erase(it);
    ++counter;
    if (!Progress(run, counter, total)) co_return;
    co_await engine::NextFrame{};
  }

  // Bundles that left the set go once the new set is in place.
  for (const auto& name : remove) {
    const std::string installed = Common::SafeBundlePath(Common::PERSISTENT_DATA_DIR(), name, "Updater");
    if (installed.empty() || !engine::files::IsFile(installed)) continue;
    // Noted here and deleted by the journal after the moves, so a run that fails before the commit
    // leaves the installed set whole.
    pending_deletes_.push_back(name);
    ++counter;
    if (!Progress(run, counter, total)) co_return;
    co_await engine::NextFrame{};
  }

  // Everything was cached or only removals remain; the commit still follows in the next state.
  if (download.empty()) co_return;
  ab_download_ =
      std::make_shared<AssetBundleDownloader>(current_url_, AssetBundleDownloader::CONCURRENCE_DOWNLOAD_NUMBER);
  ab_download_->Start(Common::UPDATER_CACHE_PATH(), std::move(download), newRes, newMain.get());
  while (!ab_download_->IsDone()) {
    // CompleteCount covers this downloader's own bundles, so the cached and removed ones already
    // counted are added to it.
    if (!Progress(run, counter + static_cast<float>(ab_download_->CompleteCount()), total)) co_return;
    co_await engine::NextFrame{};
  }
  if (ab_download_->IsFailed()) Error(ab_download_->ErrorCode());
}

bool Updater::CutCacheFileToNative(const std::string& file, bool required) {
  std::string error;
  if (UpdateJournal::MoveIn(file, error)) return true;
  if (required) Error(emErrorCode::WriteException, "WriteException, " + file + ", " + error);
  return false;
}

void Updater::CopyCacheFile(uint64_t run) {
  // Not a coroutine: the commit runs through within one frame, with no wait between its moves.
  if (IsFailed() || !Progress(run, 0, 1)) return;
  // One commit: the staged bundles, then the configuration files, then the deletes. Once
  // its journal is written the new set is decided, and a failure or a kill part way is
  // ended by the next start (or the next run) before anything reads the set.
  const auto fresh = Common::LoadResourcesManifestByPath(Scratch(Common::RESOURCES_MANIFEST_FILE_NAME));
  if (!fresh) {
    Error(emErrorCode::LoadNewResourcesManiFestFailed, "Can't load new verion ResourcesManifest!");
    return;
  }
  UpdateJournal journal;
  // RollForward compares this with the manifest it finds installed, so it has to come from the
  // same staged manifest that is moved in.
  journal.Data.Version = fresh->Data.strVersion;
  journal.Data.Moves = staged_;
  // Placed after the bundles, so the manifests that name the new bundles arrive once those are in
  // place. A required file is listed even when it is not staged, and Commit then refuses before it
  // writes anything.
  for (size_t i = 0; i < Common::CONFIG_NAME_ARRAY.size(); ++i) {
    const std::string name(Common::CONFIG_NAME_ARRAY[i]);
    // An optional file the server lacks leaves no stale copy beside the new set.
    if (Common::CONFIG_REQUIRE_CONDITION_ARRAY[i] || engine::files::IsFile(Scratch(name)))
      journal.Data.Moves.push_back(name);
    else
      journal.Data.Deletes.push_back(name);
  }
  journal.Data.Deletes.insert(journal.Data.Deletes.end(), pending_deletes_.begin(), pending_deletes_.end());
  std::string error;
  if (!journal.Commit(error)) Error(emErrorCode::WriteException, "WriteException, " + error);
  // The result is not needed, because UpdateRoutine compares the run itself right after this step.
  Progress(run, 1, 1);
}

engine::Routine Updater::Dispose(uint64_t run) {
  if (!Progress(run, 0, 1)) co_return;
  // After a failure the scratch folder is kept and its finished bundles are recorded, so the next
  // run can skip them.
  if (IsFailed()) {
    SaveDownloadCache();
    if (!Progress(run, 1, 1)) co_return;
    co_await engine::NextFrame{};
    co_return;
  }
  engine::files::RemoveAll(Common::UPDATER_CACHE_PATH());
  engine::Ref<AssetBundleManager> mgr(AssetBundleManager::Instance());
  // The manager has to start again to use the new set, and the update is not complete until it is
  // ready.
  mgr->Relaunch();
  while (mgr && !mgr->IsReady) co_await engine::NextFrame{};
  // A failed relaunch turns the run into a failed one although the files are already in place. The
  // reference is tested again because the wait also ends when it becomes empty.
  if (mgr && mgr->IsFailed()) Error(mgr->ErrorCode);
  if (!Progress(run, 1, 1)) co_return;
  co_await engine::NextFrame{};
}

// Records finished downloads with their hashes for a later run. Up to DownloadMainConfig this run
// has started no bundle transfer, so there is nothing to add.
void Updater::SaveDownloadCache() {
  if (static_cast<int>(CurrentState) <= static_cast<int>(emState::DownloadMainConfig) ||
      !engine::files::IsDirectory(Common::UPDATER_CACHE_PATH()))
    return;
  // The hashes come from the staged manifest, the one these bundles were fetched for; without it
  // they could not be matched later and nothing is saved.
  const engine::Ref<AssetBundleManifest> newMain =
      Common::LoadMainManifestByPath(Scratch(Common::MAIN_MANIFEST_FILE_NAME));
  if (!newMain) return;
  DownloadCache cache;
  // Loaded first, so that entries from earlier runs stay in the file beside the new ones.
  cache.Load(Common::DOWNLOADCACHE_FILE_PATH());
  if (ab_download_) {
    for (const auto& name : ab_download_->CompleteDownloadList()) {
      const auto hash = newMain->GetAssetBundleHash(name);
      if (!hash.isValid() || cache.IsExist(name)) continue;
      engine::log::Info(std::to_string(cache.Data.AssetBundles.size()) + " - Cache Add:" + name, kTag);
      cache.Data.AssetBundles[name] = {name, hash.ToString()};
    }
  }
  if (cache.HasData()) cache.Save(Common::DOWNLOADCACHE_FILE_PATH());
}

}  // namespace Tovu::Bundle
