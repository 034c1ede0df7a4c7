/*
 * Brings the installed bundle set in line with the packaged one at start-up, then loads it.
 * Preprocess runs the steps in a fixed order: install or update the native bundles, put the
 * configuration files in place, load, clear the scratch folder, publish the result. Bundle copies
 * do not wait for the disk; their paths gather in preprocessInformation->Unsynced, and
 * PreprocessUpdateAllConfig syncs them together before it moves a configuration file into the
 * installed folder. Errors go through Error, and later steps look at IsFailed before they do their
 * work. The manifests therefore act as the commit mark of an install or upgrade.
 */
#include "resources/installer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <filesystem>

#include "platform/bundle/packaged_file.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "resources/asset_bundle_manager.h"
#include "resources/file_helper.h"
#include "resources/update_journal.h"

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "bundle";
namespace fs = std::filesystem;

// Removes a name from a set when the routine that added it ends or is stopped.
struct CopyListGuard {
  engine::Ref<AssetBundleBatchCopy> batch;
  std::string name;
  ~CopyListGuard() {
    // StartCopyInitialFile also erases the name itself on its normal path; erasing it again here
    // finds nothing and does no harm.
    if (AssetBundleBatchCopy* b = batch.get()) b->copy_list_.erase(name);
  }
};

// Leading decimal digits of a version part, saturating; none gives 0.
int VersionPart(std::string_view part, bool& odd) {
  // The sum is made in 64 bits and clamped at each digit, so it can not overflow before the
  // narrowing: "99999999999" gives 2147483647. "12b" gives 12 and sets `odd`; an empty part gives
  // 0 and leaves `odd` alone.
  int64_t v = 0;
  size_t i = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) v = std::min<int64_t>(INT32_MAX, v * 10 + (part[i] - '0'));
  if (i != part.size()) odd = true;
  return static_cast<int>(v);
}

// The result has at least one part, because the text after the last dot is pushed even when it is
// empty: "1.2." gives {1, 2, 0}.
std::vector<int> VersionParts(const std::string& v, bool& odd) {
  std::vector<int> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = v.find('.', start);
    parts.push_back(VersionPart(std::string_view(v).substr(start, dot == std::string::npos ? std::string::npos : dot - start), odd));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}
}  // namespace

// ---------------------------------------------------------------- single copy

engine::Routine StreamingAssetsCopy::Copy(std::string src, std::string dest) {
  // Clears the result of an earlier run. Both branches below set isDone, so the loop body runs
  // once; a failed read is reported and not tried again.
  SetResult(false, emIOOperateCode::Succeed, {});
  while (!isDone) {
    auto request = engine::packaged::Request(src);
    while (!request->isDone()) co_await engine::NextFrame{};
    if (!request->error().empty()) {
      SetResult(true, emIOOperateCode::Fail, request->error());
    } else {
      // Zero bytes write an empty file, so a copy always ends.
      SetResult(true, FileHelper::WriteBytesToFile(dest, request->bytes(), sync), {});
    }
    // Released only after the write, which reads the request's bytes.
    request->Release();
  }
}

// ---------------------------------------------------------------- batch copy

AssetBundleBatchCopy* AssetBundleBatchCopy::Create() {
  engine::Entity* e = engine::Entity::Create("AssetBundleBatchCopy");
  engine::scenes::KeepAcrossLoads(e);
  return e->AddComponent<AssetBundleBatchCopy>();
}

void AssetBundleBatchCopy::Destroy(AssetBundleBatchCopy* copy) {
  // Destroys the whole entity that Create made for the batch, not just the component.
  if (copy) engine::Destroy(&copy->entity());
}

engine::Routine AssetBundleBatchCopy::StartBatchCopy(std::vector<std::string> files, Callback callback) {
  // An empty list leaves the fields untouched, so a new batch keeps resultCode at Succeed and the
  // caller sees no error.
  if (files.empty()) co_return;
  // Lives in the routine's own frame, so it can still be asked after the component is gone, when
  // no member may be touched.
  engine::Ref<AssetBundleBatchCopy> self(this);
  isDone = false;
  resultCode = emIOOperateCode::Succeed;
  progress = 0;
  total = static_cast<int32_t>(files.size());
  size_t next = 0;
  // Handing out the last file is not the end: the loop stays until the copies in flight have also
  // left copy_list_.
  while (next < files.size() || !copy_list_.empty()) {
    // A failed copy sets isDone. This routine is run by the caller and not on the component, so
    // stopping the component's routines ends the other copies but not this loop.
    if (isDone) {
      StopAllRoutines();
      break;
    }
    if (copy_list_.size() < static_cast<size_t>(MAX_PARALLEL_COUNT) && next < files.size())
      StartRoutine(StartCopyInitialFile(files[next++], callback), "StartCopyInitialFile");
    // With three files the copies start on three successive frames; this wait is also what gives
    // them time to run.
    co_await engine::NextFrame{};
    if (!self.getLive()) co_return;  // the batch object went away with its copies
  }
  isDone = true;
}

engine::Routine AssetBundleBatchCopy::StartCopyInitialFile(std::string local_name, Callback callback) {
  // A name that is already being copied is dropped without counting, so with duplicates in the
  // list `progress` may end below `total`.
  if (copy_list_.count(local_name)) co_return;
  copy_list_.insert(local_name);
  CopyListGuard guard{engine::Ref<AssetBundleBatchCopy>(this), local_name};
  StreamingAssetsCopy copy;
  copy.sync = false;
  // An empty path means the name was refused. Such a file is not copied and is not a failure, but
  // it still counts as progress so that the batch reaches its total.
  const std::string dest = Common::SafeBundlePath(Common::PERSISTENT_DATA_DIR(), local_name, "AssetBundleBatchCopy");
  if (!dest.empty()) co_await copy.Copy(Common::GetInitialFileFullName(local_name), dest);
  // Done before the callback, which therefore no longer sees this file among the running copies.
  copy_list_.erase(local_name);
  if (!dest.empty() && copy.resultCode == emIOOperateCode::Succeed) written.push_back(dest);
  ++progress;
  if (callback) callback(*this);
  // Set after the callback, so the callback for the failing file may still see isDone false.
  // StartBatchCopy notices the failure when it next resumes; if another copy fails before that,
  // the later code replaces this one.
  if (!dest.empty() && copy.resultCode != emIOOperateCode::Succeed) {
    isDone = true;
    resultCode = copy.resultCode;
  }
}

// ---------------------------------------------------------------- comparison

void ComparisonUtils::_SetDictionaryBit(FileOrderMap<int>& dic, const std::string& name, int bit) {
  dic[name] |= bit;
}

// Each name collects bits: 1 in the old main manifest, 2 in the new one, 4 native before and
// present on disk, 8 native now. 8 without 4 means a native bundle that is new or missing, so it
// is fetched. 15 is native in both sets and goes to the hash check. 5 is gone from the new set and
// is deleted if present. 3 is not native in either and is checked only in mode All.
void ComparisonUtils::CompareAndCalcDifferenceFiles(std::vector<std::string>& download_files,
                                                    std::vector<std::string>& delete_files,
                                                    const AssetBundleManifest* old_manifest,
                                                    const AssetBundleManifest* new_manifest,
                                                    const ResourcesManifest* old_resourcesmanifest,
                                                    const ResourcesManifest* new_resourcesmanifest,
                                                    emCompareMode compareMode) {
  // Cleared before the null check, so missing manifests give two empty lists and not the caller's
  // old contents.
  download_files.clear();
  delete_files.clear();
  if (!old_manifest || !new_manifest || !new_resourcesmanifest) return;
  auto installed = [](const std::string& name) {
    return Common::IsSafeBundleName(name) && engine::files::IsFile(Common::GetFileFullName(name));
  };
  FileOrderMap<int> bits;
  for (const auto& n : old_manifest->GetAllAssetBundles()) _SetDictionaryBit(bits, n, 1);
  for (const auto& n : new_manifest->GetAllAssetBundles()) _SetDictionaryBit(bits, n, 2);
  // Without an old resources manifest no name gets bit 4, and every native bundle of the new set
  // is fetched.
  if (old_resourcesmanifest)
    for (const auto& [name, e] : old_resourcesmanifest->Data.AssetBundles)
      if (e.IsNative && installed(name)) _SetDictionaryBit(bits, name, 4);
  for (const auto& [name, e] : new_resourcesmanifest->Data.AssetBundles)
    if (e.IsNative) _SetDictionaryBit(bits, name, 8);
  std::vector<std::string> content;
  for (const auto& [name, b] : bits) {
    // Tested first, so a bundle that must be fetched anyway never reaches the hash check and can
    // not be listed twice.
    if ((b & 12) == 8) {
      download_files.push_back(name);
    } else if ((b & 1) && (b & 2)) {
      if (compareMode == emCompareMode::All || (b & 8)) content.push_back(name);
    } else if ((b & 1) && installed(name)) {
      delete_files.push_back(name);
    }
  }
  // The presence test matters in mode All, where a bundle that is not native may never have been
  // installed; it is then left out even when its hash changed.
  for (const auto& name : content)
    if (installed(name) &&
        old_manifest->GetAssetBundleHash(name).ToString() != new_manifest->GetAssetBundleHash(name).ToString())
      download_files.push_back(name);
}

void ComparisonUtils::CompareAndCalcRecoverFiles(std::vector<std::string>& recover_files,
                                                 const ResourcesManifest* resourcesmanifest) {
  if (!resourcesmanifest) return;
  // Looks only at whether the file exists. A present file with wrong contents is not listed.
  for (const auto& [name, e] : resourcesmanifest->Data.AssetBundles)
    if (e.IsNative && !engine::files::IsFile(Common::GetFileFullName(name))) recover_files.push_back(name);
}

// ---------------------------------------------------------------- start-up routine

int AssetBundleManager::CompareVersion(const std::string& ver1, const std::string& ver2) {
  // An empty version is the lowest, and this test comes first, so two empty versions give -1 and
  // not 0. PreprocessUpdateNativeAssets then takes the upgrade path.
  if (ver1.empty()) return -1;
  if (ver2.empty()) return 1;
  bool odd = false;
  const auto a = VersionParts(ver1, odd), b = VersionParts(ver2, odd);
  if (odd) engine::log::Warning("CompareVersion: '" + ver1 + "' or '" + ver2 + "' is not dotted decimals", kTag);
  // Parts compare as numbers, so "1.10" is above "1.9". When all shared parts are equal the longer
  // version wins: "1.2" is below "1.2.0".
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Any code other than Fail and DiskFull raises nothing.
void AssetBundleManager::ErrorWriteFile(emIOOperateCode resultCode, const std::string& message) {
  if (resultCode == emIOOperateCode::Fail)
    Error(emErrorCode::WriteException, message.empty() ? "WriteException!" : "WriteException, " + message);
  else if (resultCode == emIOOperateCode::DiskFull)
    Error(emErrorCode::DiskFull, message.empty() ? "Disk Full!" : "Disk Full, " + message);
}

// Without the manifests the next Preprocess chooses the install path, which empties the folder
// first; the bundles can therefore stay here until then.
void AssetBundleManager::DeleteInstalledConfig() {
  for (std::string_view name : Common::CONFIG_NAME_ARRAY) engine::files::Remove(Common::GetFileFullName(name));
}

engine::Routine AssetBundleManager::StartCopyInitialFileToCache(std::string local_name) {
  // The scratch folder is never read by a later start: nothing there waits for the disk.
  StreamingAssetsCopy copy;
  copy.sync = false;
  // A failure comes back only through Error, so callers must look at IsFailed before they read the
  // scratch file.
  co_await copy.Copy(Common::GetInitialFileFullName(local_name), Common::GetCacheFileFullName(local_name));
  if (copy.resultCode != emIOOperateCode::Succeed)
    ErrorWriteFile(copy.resultCode, copy.error.empty() ? local_name : local_name + ", " + copy.error);
}

engine::Routine AssetBundleManager::StartCopyInitialFileToNative(std::string local_name) {
  // `sync` stays true here: the file goes straight into the installed folder and its path is not
  // added to Unsynced.
  StreamingAssetsCopy copy;
  co_await copy.Copy(Common::GetInitialFileFullName(local_name), Common::GetFileFullName(local_name));
  if (copy.resultCode != emIOOperateCode::Succeed)
    ErrorWriteFile(copy.resultCode, copy.error.empty() ? local_name : local_name + ", " + copy.error);
}

engine::Routine AssetBundleManager::StartBatchCopyInitialFileToNative(std::vector<std::string> files) {
  AssetBundleBatchCopy* batch = AssetBundleBatchCopy::Create();
  engine::Ref<AssetBundleBatchCopy> ref(batch);
  // Removes the batch object however this routine ends, also by an exception. The live check
  // covers an object that went away earlier.
  struct DestroyGuard {
    engine::Ref<AssetBundleBatchCopy> b;
    ~DestroyGuard() {
      if (AssetBundleBatchCopy* x = b.getLive()) AssetBundleBatchCopy::Destroy(x);
    }
  } destroy{ref};
  engine::Ref<AssetBundleManager> self(this);
  // Named before the co_await: g++ 12 destroys a lambda temporary in a co_await
  // expression twice.
  AssetBundleBatchCopy::Callback progress = [self](AssetBundleBatchCopy& b) {
    if (AssetBundleManager* m = self.get(); m && m->preprocessInformation)
      m->preprocessInformation->UpdateProgress(static_cast<float>(b.progress), static_cast<float>(b.total));
  };
  co_await batch->StartBatchCopy(std::move(files), std::move(progress));
  // Asked again after the wait, because `batch` may point to a destroyed object by now.
  AssetBundleBatchCopy* alive = ref.getLive();
  // Taken over even when the batch failed, since the copies that did finish may have replaced
  // installed bundles and still need the sync.
  if (alive && preprocessInformation)
    for (auto& path : alive->written) preprocessInformation->Unsynced.push_back(std::move(path));
  // A batch object that vanished has no result to read and counts as a failed write.
  const emIOOperateCode result = alive ? alive->resultCode : emIOOperateCode::Fail;
  if (result != emIOOperateCode::Succeed) ErrorWriteFile(result, {});
}

engine::Routine AssetBundleManager::Preprocess() {
  preprocessInformation = std::make_unique<PreprocessInformation>();
  // What a kill left: a configuration file's half-written copy, an update's unfinished
  // commit. Both are dealt with before anything reads the installed set.
  for (std::string_view name : Common::CONFIG_NAME_ARRAY)
    engine::files::Remove(Common::GetFileFullName(std::string(name) + ".tmp"));
  UpdateJournal::Recover();
  // A step that throws still lets the start-up end.
  auto guarded = [this](const std::exception& e) { Error(emErrorCode::PreprocessError, e.what()); };
  // Both manifests are needed; a folder with only one is installed from scratch.
  const bool installed = engine::files::IsFile(Common::GetFileFullName(Common::MAIN_MANIFEST_FILE_NAME)) &&
                         engine::files::IsFile(Common::GetFileFullName(Common::RESOURCES_MANIFEST_FILE_NAME));
  try {
    if (installed) {
      preprocessInformation->UpdateState(emPreprocessState::Update);
      co_await PreprocessUpdateNativeAssets();
    } else {
      preprocessInformation->UpdateState(emPreprocessState::Install);
      co_await PreProcessInstallNativeAssets();
    }
    co_await PreprocessUpdateAllConfig();
  } catch (const std::exception& e) {
    guarded(e);
  }
  // Each stage has its own try block, so a failure in an earlier one can not skip the clean-up or
  // the final state.
  try {
    preprocessInformation->UpdateState(emPreprocessState::Load);
    co_await PreprocessLoad();
  } catch (const std::exception& e) {
    guarded(e);
  }
  try {
    preprocessInformation->UpdateState(emPreprocessState::Dispose);
    co_await PreprocessDispose();
  } catch (const std::exception& e) {
    guarded(e);
  }
  // Chosen after the clean-up, so an error raised there also ends in Failed.
  preprocessInformation->UpdateState(IsFailed() ? emPreprocessState::Failed : emPreprocessState::Completed);
  co_await PreprocessFinished();
  preprocessInformation.reset();
}

engine::Routine AssetBundleManager::PreProcessInstallNativeAssets() {
  if (IsFailed()) co_return;
  engine::files::RemoveAll(Common::PERSISTENT_DATA_DIR());
  // Goes to the scratch folder, not the installed one: a manifest there before its bundles would
  // make an interrupted install look like a finished one.
  co_await StartCopyInitialFileToCache(std::string(Common::RESOURCES_MANIFEST_FILE_NAME));
  if (IsFailed()) co_return;
  std::vector<std::string> natives;
  // If the packaged manifest can not be read, the list stays empty and the install goes on with
  // the configuration files alone.
  if (auto packaged = Common::LoadResourcesManifestByPath(
          Common::GetCacheFileFullName(Common::RESOURCES_MANIFEST_FILE_NAME))) {
    for (const auto& [name, e] : packaged->Data.AssetBundles)
      if (e.IsNative) natives.push_back(name);
  }
  co_await StartBatchCopyInitialFileToNative(std::move(natives));
  if (!IsFailed()) preprocessInformation->NeedCopyAllConfig = true;
}

engine::Routine AssetBundleManager::PreprocessUpdateNativeAssets() {
  if (IsFailed()) co_return;
  preprocessInformation->UpdateProgress(0, 1);
  auto old = Common::LoadResourcesManifest();
  if (!old) {
    Error(emErrorCode::LoadResourcesManifestFailed, "Can't load ResourcesManifest file!");
    co_return;
  }
  co_await StartCopyInitialFileToCache(std::string(Common::RESOURCES_MANIFEST_FILE_NAME));
  if (IsFailed()) co_return;
  auto fresh = Common::LoadResourcesManifestByPath(Common::GetCacheFileFullName(Common::RESOURCES_MANIFEST_FILE_NAME));
  if (!fresh) {
    Error(emErrorCode::LoadResourcesManifestFailed, "Can't load ResourcesManifest cache file!");
    co_return;
  }
  std::vector<std::string> copy, remove;
  // Below 0 the packaged set is newer and is applied. At 0 only missing native files are restored.
  // Above 0 the installed set is newer and nothing is copied or removed.
  const int c = CompareVersion(old->Data.strVersion, fresh->Data.strVersion);
  if (c < 0) {
    engine::Ref<AssetBundleManifest> oldMain = Common::LoadMainManifest();
    co_await StartCopyInitialFileToCache(std::string(Common::MAIN_MANIFEST_FILE_NAME));
    if (IsFailed()) co_return;
    engine::Ref<AssetBundleManifest> newMain =
        Common::LoadMainManifestByPath(Common::GetCacheFileFullName(Common::MAIN_MANIFEST_FILE_NAME));
    if (!newMain) {
      Error(emErrorCode::LoadMainManifestFailed, "Can't load MainManifest cache file!");
      co_return;
    }
    // An unreadable installed main manifest counts as an empty old set, so every
    // native bundle of the new set is copied rather than none.
    AssetBundleManifest none("AssetBundleManifest", {});
    // When the installed main manifest is unreadable, the old resources manifest is withheld too.
    // Bit 4 then stays clear and each native bundle of the new set counts as one to fetch, even if
    // a file is present.
    ComparisonUtils::CompareAndCalcDifferenceFiles(copy, remove, oldMain ? oldMain.get() : &none, newMain.get(),
                                                   oldMain ? old.get() : nullptr, fresh.get(),
                                                   ComparisonUtils::emCompareMode::OnlyInitial);
    preprocessInformation->NeedCopyAllConfig = true;
  } else if (c == 0) {
    ComparisonUtils::CompareAndCalcRecoverFiles(copy, old.get());
  }
  // With 2 deletions and 8 copies the deletions report 1/10 and 2/10; the batch then reports on
  // its own scale, from 1/8. When both lists are empty, the count of 0 is never used.
  const float count = static_cast<float>(remove.size() + copy.size());
  int deleted = 0;
  // The old configuration files are still in place during the deletions and copies. If the
  // start-up is cut off here, the next one finds the same version difference and works the lists
  // out again.
  for (const auto& name : remove) {
    const std::string path = Common::SafeBundlePath(Common::PERSISTENT_DATA_DIR(), name, "AssetBundleManager");
    if (!path.empty()) engine::files::Remove(path);
    ++deleted;
    preprocessInformation->UpdateProgress(static_cast<float>(deleted), count);
    co_await engine::NextFrame{};
  }
  if (!copy.empty()) co_await StartBatchCopyInitialFileToNative(std::move(copy));
}

engine::Routine AssetBundleManager::PreprocessUpdateAllConfig() {
  PreprocessInformation& info = *preprocessInformation;
  // Read once, before the steps below can raise errors. A start-up that had already failed only
  // syncs what it wrote and keeps its configuration files.
  const bool copying = !IsFailed() && info.NeedCopyAllConfig;
  // The configuration files are staged in the scratch folder, so they join the bundles'
  // sync and none names the new set before all of it is on disk.
  std::vector<std::string> staged;
  for (size_t i = 0; copying && i < Common::CONFIG_NAME_ARRAY.size(); ++i) {
    const std::string name(Common::CONFIG_NAME_ARRAY[i]);
    StreamingAssetsCopy copy;
    copy.sync = false;
    co_await copy.Copy(Common::GetInitialFileFullName(name), Common::GetCacheFileFullName(name));
    if (copy.resultCode == emIOOperateCode::Succeed) {
      staged.push_back(name);
      info.Unsynced.push_back(Common::GetCacheFileFullName(name));
    } else if (Common::CONFIG_REQUIRE_CONDITION_ARRAY[i]) {
      ErrorWriteFile(copy.resultCode, copy.error.empty() ? name : name + ", " + copy.error);
      break;
    }
  }
  // One pass for everything this start-up wrote, a failed one too: replaced bundles
  // must not be lost to a power cut either.
  std::vector<std::filesystem::path> unsynced(info.Unsynced.begin(), info.Unsynced.end());
  info.Unsynced.clear();
  if (const std::string error = engine::files::SyncAll(unsynced); !error.empty())
    ErrorWriteFile(emIOOperateCode::DiskFull, error);
  if (!copying) co_return;
  // The optional list first and the resources manifest last: the folder holds an
  // installed set once both manifests are in it.
  for (std::string_view name : {Common::RESOURCES_PACKAGE_FILE_NAME, Common::MAIN_MANIFEST_FILE_NAME,
                                Common::RESOURCES_MANIFEST_FILE_NAME}) {
    if (IsFailed()) break;
    // Only files staged in this run are moved.
    if (std::find(staged.begin(), staged.end(), name) == staged.end()) continue;
    if (!engine::files::Move(Common::GetCacheFileFullName(name), Common::GetFileFullName(name)))
      ErrorWriteFile(emIOOperateCode::Fail, std::string(name) + ", it can not be moved into place");
  }
  // The moves change folder entries, which need a sync of the folder itself to survive a power
  // cut.
  if (!IsFailed() && !engine::files::SyncFolder(Common::PERSISTENT_DATA_DIR()))
    ErrorWriteFile(emIOOperateCode::DiskFull, Common::PERSISTENT_DATA_DIR() + " can not be synced");
  // A failure between the moves can leave files of two sets side by side. Removing them all forces
  // a full install at the next start.
  if (IsFailed()) DeleteInstalledConfig();
}

engine::Routine AssetBundleManager::PreprocessLoad() {
  if (IsFailed()) co_return;
  MainManifest = Common::LoadMainManifest();
  if (!MainManifest) {
    Error(emErrorCode::LoadMainManifestFailed, "Can't load MainManifest file!");
    // Leave the next launch a clean install instead of the same failure for ever.
    DeleteInstalledConfig();
    co_return;
  }
  ResManifest = Common::LoadResourcesManifest();
  if (!ResManifest) {
    Error(emErrorCode::LoadResourcesManifestFailed, "Can't load ResourcesManifest file!");
    DeleteInstalledConfig();
    co_return;
  }
  ResPackages = Common::LoadResourcesPackages();
  std::vector<std::string> startup;
  // A bundle marked for start-up that has dependencies is left out here. The names are copied into
  // a list, so no iterator into the manifest is held across the waits below.
  for (const auto& [name, e] : ResManifest->Data.AssetBundles)
    if (e.IsStartupLoad && MainManifest->GetAllDependencies(name).empty()) startup.push_back(name);
  for (size_t i = 0; i < startup.size(); ++i) {
    co_await LoadAssetBundleAsync(startup[i]);
    // `i` is the index and not the number done: with 4 bundles this reports 0/4 to 3/4, and the
    // call after the loop fills the bar.
    preprocessInformation->UpdateProgress(static_cast<float>(i), static_cast<float>(startup.size()));
  }
  preprocessInformation->UpdateProgress(1, 1);
}

engine::Routine AssetBundleManager::PreprocessDispose() {
  // After a failure nothing half loaded stays usable; with ResManifest empty, PreprocessFinished
  // also publishes an empty version.
  if (IsFailed()) {
    UnloadAssetBundleCache(true);
    UnloadAssetBundlePermanent(true);
    MainManifest.reset();
    ResManifest.reset();
    ResPackages.reset();
  }
  engine::files::RemoveAll(Common::CACHE_PATH());
  co_await engine::NextFrame{};
}

engine::Routine AssetBundleManager::PreprocessFinished() {
  strVersion = IsFailed() || !ResManifest ? std::string() : ResManifest->Data.strVersion;
  // Set after a failure too: it says that the start-up has ended, so success must be read from
  // IsFailed.
  IsReady = true;
  // Keeps the final state in preprocessInformation for one more frame before Preprocess drops it.
  co_await engine::NextFrame{};
}

}  // namespace Tovu::Bundle
