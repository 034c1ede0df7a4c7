/*
 * Opens, shares and closes asset bundles, and serves asset and scene loads from them. A load turns
 * a name into a bundle through ResManifest, opens the dependencies listed by MainManifest and then
 * the bundle itself, taking a reference on each, and reads the object. Those references go back
 * through DisposeAssetBundleCache, or a record in asset_dependency_cache_ holds them until
 * ReleaseRecord. A synchronous load completes an asynchronous open of the same name through
 * pending_opens_ instead of starting a second one. Loads return nothing until Launch has led to
 * IsReady without an error code.
 */
#include "resources/asset_bundle_manager.h"

#include <algorithm>
#include <exception>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "bundle";

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through intact: "Car_01" becomes "car_01". Asset lookups and the keys of
// asset_dependency_cache_ rely on this form.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void LoadFailed(const std::string& message) {
  engine::log::Error("AssetBundleManager.LoadAsset is falid!\n" + message, kTag);
}
}  // namespace

// Keeps a name in assetbundle_async_loading_ for as long as its routine lives, also
// when the routine is stopped.
struct AssetBundleManager::AsyncLoadingGuard {
  engine::Ref<AssetBundleManager> mgr;
  std::string name;
  // Runs when the coroutine frame is destroyed, so a finished and a stopped routine both clear the
  // name. If the name stayed behind, later asynchronous loads of it would wait forever. The
  // manager may already be gone by then, hence the check.
  ~AsyncLoadingGuard() {
    if (AssetBundleManager* m = mgr.get()) {
      m->assetbundle_async_loading_.erase(name);
      m->pending_opens_.erase(name);
    }
  }
};

// ---------------------------------------------------------------- life cycle

void AssetBundleManager::OnCreate() {
  Singleton::OnCreate();
  Launch();
}

void AssetBundleManager::OnDestroyed() { ShutDown(); }

void AssetBundleManager::Launch() {
  // Resets the results of an earlier launch, so a Relaunch after a failure can end with IsFailed()
  // false.
  IsReady = false;
  ErrorCode = emErrorCode::None;
  strVersion.clear();
  // With no platform support the manager counts as ready at once and no start-up routine runs. The
  // load functions test IsPlatformSupport themselves and still return nothing.
  if (!IsPlatformSupport) {
    IsReady = true;
    return;
  }
  StopAllRoutines();
  StartRoutine(Preprocess(), "Preprocess");
}

void AssetBundleManager::ShutDown() {
  // Routines stop before the pools are emptied, so none can resume afterwards and save a bundle
  // into them. Both unloads pass true, so objects loaded from the bundles go too.
  StopAllRoutines();
  assetbundle_async_loading_.clear();
  pending_opens_.clear();
  UnloadAssetBundleCache(true);
  UnloadAssetBundlePermanent(true);
}

bool AssetBundleManager::Relaunch() {
  // Refused while a start-up is still running. A launch that ended in failure also sets IsReady,
  // so it can be tried again.
  if (!IsReady) return false;
  ShutDown();
  Launch();
  return true;
}

void AssetBundleManager::Error(emErrorCode ec, const std::string& message) {
  // From here on IsFailed() is true and each asset or scene load is refused until Launch resets
  // the code.
  ErrorCode = ec;
  std::string text = "[AssetBundleManager] - " + std::string(ErrorCodeName(ec));
  if (!message.empty()) text += "\n" + message;
  engine::log::Error(text, kTag);
}

// ---------------------------------------------------------------- queries

std::string AssetBundleManager::GetAssetBundlePath(const std::string& assetbundlename) {
  return Common::PERSISTENT_DATA_DIR() + "/" + assetbundlename;
}

bool AssetBundleManager::IsExist(const std::string& assetbundlename) const {
  if (assetbundlename.empty()) return false;
  // The name becomes part of a file path, so it is checked before the disk is touched. A refused
  // name counts as missing, which also keeps LoadAssetBundle from opening it.
  if (!Common::IsSafeBundleName(assetbundlename)) {
    engine::log::Error("AssetBundleManager: refused the unsafe bundle name '" + assetbundlename + "'", kTag);
    return false;
  }
  return engine::files::IsFile(Common::GetFileFullName(assetbundlename));
}

bool AssetBundleManager::IsAssetExist(const std::string& asset) const {
  // True as soon as one candidate bundle is on disk. Dependencies are not looked at, so a load can
  // still fail; ChooseBundle makes the stricter test. The name is not lower-cased here.
  if (!ResManifest) return false;
  for (const auto& b : ResManifest->GetAllAssetBundleName(asset))
    if (IsExist(b)) return true;
  return false;
}

bool AssetBundleManager::IsSceneExist(const std::string& scene_name) const {
  // Asks the manifest only: a listed scene counts as existing even when its bundle file is absent.
  return ResManifest && !ResManifest->GetAssetBundleNameBySceneLevelName(scene_name).empty();
}

std::optional<std::vector<std::string>> AssetBundleManager::FindAllAssetBundleNameByAsset(
    const std::string& asset) const {
  if (!ResManifest || !ResManifest->AssetTable) return std::nullopt;
  auto it = ResManifest->AssetTable->find(asset);
  if (it == ResManifest->AssetTable->end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> AssetBundleManager::FindAssetBundleNameByScene(const std::string& scene_name) const {
  if (!ResManifest) return std::nullopt;
  std::string b = ResManifest->GetAssetBundleNameBySceneLevelName(scene_name);
  if (b.empty()) return std::nullopt;
  return b;
}

std::optional<std::vector<std::string>> AssetBundleManager::FindAllAssetNames(const std::string& assetbundlename) {
  // Borrows the bundle for one query. The load takes a reference and the dispose below returns it,
  // so a count of 2 goes to 3 and back to 2, while a bundle opened just for this closes again. The
  // names are read first because the dispose may close the file.
  LoadedAssetBundle ab = LoadAssetBundle(assetbundlename);
  if (!ab) return std::nullopt;
  auto names = ab->GetAllAssetNames();
  DisposeAssetBundleCache(assetbundlename, false);
  return names;
}

std::optional<std::vector<std::string>> AssetBundleManager::FindAllAssetBundleFilesNameByPackage(
    const std::string& package_name) const {
  if (!ResPackages || !ResManifest) return std::nullopt;
  const auto* package = ResPackages->Find(package_name);
  if (!package) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& asset : package->AssetList) {
    const auto bundles = ResManifest->GetAllAssetBundleName(asset);
    // Takes just the first candidate bundle of each asset and skips assets without one. The search
    // below keeps the list free of duplicates in order of first use: assets in x, x and y give x,
    // y.
    if (bundles.empty() || bundles.front().empty()) continue;
    if (std::find(out.begin(), out.end(), bundles.front()) == out.end()) out.push_back(bundles.front());
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::vector<std::string>> AssetBundleManager::GetAllDependencies(
    const std::string& assetbundlename) const {
  // nullopt means that the question could not be asked (no name or no manifest). A bundle without
  // dependencies is a different answer, an empty list.
  if (assetbundlename.empty() || !MainManifest) return std::nullopt;
  return MainManifest->GetAllDependencies(assetbundlename);
}

bool AssetBundleManager::HasDependencies(const std::string& assetbundlename) const {
  auto deps = GetAllDependencies(assetbundlename);
  return deps && !deps->empty();
}

LoadedAssetBundle AssetBundleManager::FindLoadedAssetBundle(const std::string& assetbundlename) const {
  // Looks without taking a reference, so a caller that keeps the bundle must also go through
  // SaveAssetBundle. Without MainManifest the answer is null even if the pools hold the name.
  if (assetbundlename.empty() || !MainManifest) return nullptr;
  if (auto it = assetbundle_permanent_.find(assetbundlename); it != assetbundle_permanent_.end()) return it->second;
  if (auto it = assetbundle_cache_.find(assetbundlename); it != assetbundle_cache_.end())
    return it->second.RefAssetBundle;
  return nullptr;
}

bool AssetBundleManager::CanLoadAssetBundleAndDependencies(const std::string& assetbundlename) const {
  // The bundle's own file must be on disk even when it is already loaded, while a dependency may
  // be either loaded or on disk.
  if (assetbundlename.empty() || !MainManifest || !IsExist(assetbundlename)) return false;
  for (const auto& dep : MainManifest->GetAllDependencies(assetbundlename))
    if (!FindLoadedAssetBundle(dep) && !IsExist(dep)) return false;
  return true;
}

// ---------------------------------------------------------------- bundle bookkeeping

LoadedAssetBundle AssetBundleManager::LoadAssetBundle(const std::string& assetbundlename) {
  if (assetbundlename.empty()) return nullptr;
  LoadedAssetBundle ab = FindLoadedAssetBundle(assetbundlename);
  if (!ab) {
    if (auto pending = pending_opens_.find(assetbundlename); pending != pending_opens_.end()) {
      // Being opened asynchronously: finish that open now and share its bundle.
      pending->second->CompleteNow();
      ab = pending->second->bundle();
    } else if (IsExist(assetbundlename)) {
      ab = engine::bundle::Bundle::Open(GetAssetBundlePath(assetbundlename));
    }
  }
  // Runs for a bundle that was already loaded as well, because this call is what counts the
  // reference. Each successful load of a cached bundle therefore needs one
  // DisposeAssetBundleCache.
  if (ab) SaveAssetBundle(assetbundlename, ab);
  return ab;
}

engine::Routine AssetBundleManager::LoadAssetBundleAsync(std::string assetbundlename) {
  if (assetbundlename.empty()) co_return;
  while (assetbundle_async_loading_.count(assetbundlename)) co_await engine::NextFrame{};
  // A routine that waited for another one usually ends here: the first opened the bundle with
  // count 1, this one raises it to 2 without touching the file.
  if (LoadedAssetBundle ab = FindLoadedAssetBundle(assetbundlename)) {
    SaveAssetBundle(assetbundlename, ab);
    co_return;
  }
  if (!IsExist(assetbundlename)) co_return;
  // Nothing suspends between the end of the wait above and this insert, so on the main thread two
  // routines cannot both start opening the same name.
  assetbundle_async_loading_.insert(assetbundlename);
  AsyncLoadingGuard guard{engine::Ref<AssetBundleManager>(this), assetbundlename};
  auto request = engine::bundle::Bundle::OpenAsync(GetAssetBundlePath(assetbundlename));
  // Makes the open visible to LoadAssetBundle, which can then complete it at once instead of
  // opening the file a second time.
  pending_opens_[assetbundlename] = request;
  while (!request->isDone()) co_await engine::NextFrame{};
  // A synchronous load may have finished this open meanwhile and taken (or already
  // released) its own reference; the bundle then is in a pool, or open again here.
  LoadedAssetBundle ab = FindLoadedAssetBundle(assetbundlename);
  if (!ab) ab = request->bundle();
  // Example: LoadAsset completes this open, takes count 1, reads its asset and disposes back to 0,
  // which closes the bundle. No pool holds it then and the request's bundle is no longer open, so
  // the file is opened afresh for this routine's own reference.
  if (ab && !ab->isOpen()) ab = engine::bundle::Bundle::Open(GetAssetBundlePath(assetbundlename));
  if (ab) SaveAssetBundle(assetbundlename, ab);
}

std::optional<std::vector<std::string>> AssetBundleManager::LoadDependenciesAssetBundle(
    const std::string& assetbundlename) {
  // All or nothing: on success each dependency has gained one reference and the returned list is
  // what the caller must dispose later. If c fails out of a, b, c, then a and b are given back and
  // nullopt is returned.
  if (assetbundlename.empty() || !MainManifest) return std::nullopt;
  std::vector<std::string> deps = MainManifest->GetAllDependencies(assetbundlename);
  std::vector<std::string> taken;
  for (const auto& dep : deps) {
    if (!LoadAssetBundle(dep)) {
      engine::log::Warning(assetbundlename + "'s Dependencie AssetBundle can't find. Name is (" + dep + ")!", kTag);
      // Give back what this call took, so no reference is left behind.
      for (const auto& t : taken) DisposeAssetBundleCache(t, false);
      return std::nullopt;
    }
    taken.push_back(dep);
  }
  return deps;
}

void AssetBundleManager::SaveAssetBundle(const std::string& name, const LoadedAssetBundle& bundle) {
  // Permanent bundles have no count. emplace leaves an existing entry alone, so repeated loads
  // change nothing, and DisposeAssetBundleCache does not find them in the counted pool and does
  // nothing. Without ResManifest each bundle is counted.
  if (ResManifest && ResManifest->IsPermanent(name)) {
    assetbundle_permanent_.emplace(name, bundle);
    return;
  }
  SaveAssetBundleToCache(name, bundle);
}

void AssetBundleManager::SaveAssetBundleToCache(const std::string& name, const LoadedAssetBundle& bundle) {
  // A new name starts as an entry with count 0, so the first save makes it 1.
  Cache& c = assetbundle_cache_[name];
  c.RefCount += 1;
  c.RefAssetBundle = bundle;
}

void AssetBundleManager::SaveAssetDependency(const std::string& asset, const std::string& assetbundle) {
  // Counts the loads that kept their references under this name. Each stands for one reference on
  // the bundle and one on each of its dependencies, which ReleaseRecord gives back together.
  AssetDependCache& r = asset_dependency_cache_[asset];
  r.RefCount += 1;
  r.RefAssetBundleName = assetbundle;
}

void AssetBundleManager::DisposeAssetBundleCache(const std::string& name, bool unload_all_loaded_objects) {
  auto it = assetbundle_cache_.find(name);
  // A name that is not in the counted pool is ignored, so callers need not tell permanent bundles
  // apart.
  if (it == assetbundle_cache_.end()) return;
  if (it->second.RefCount <= 1) {
    // The bundle is moved out and its entry erased before Unload, so the pool never lists a closed
    // bundle. With unload_all_loaded_objects false, objects already loaded stay alive. The flag
    // matters only for the call that drops the last reference.
    LoadedAssetBundle ab = std::move(it->second.RefAssetBundle);
    assetbundle_cache_.erase(it);
    if (ab) ab->Unload(unload_all_loaded_objects);
  } else {
    it->second.RefCount -= 1;
  }
}

void AssetBundleManager::DisposeAssetBundleCache(const std::optional<std::vector<std::string>>& names,
                                                 bool unload_all_loaded_objects) {
  // Accepts the result of GetAllDependencies or LoadDependenciesAssetBundle as it is; nullopt
  // means there is nothing to give back.
  if (!names) return;
  for (const auto& n : *names) DisposeAssetBundleCache(n, unload_all_loaded_objects);
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetbundleName, bool unload_all_dependencies_ab,
                                           bool unload_all_loaded_objects) {
  // Drops a bundle whatever its reference count, from either pool, and reports whether it was
  // there. This is the forced way out, unlike DisposeAssetBundleCache, so it also closes bundles
  // that other loads still count on.
  auto release = [&](const std::string& name) {
    if (auto it = assetbundle_cache_.find(name); it != assetbundle_cache_.end()) {
      LoadedAssetBundle ab = std::move(it->second.RefAssetBundle);
      assetbundle_cache_.erase(it);
      if (ab) ab->Unload(unload_all_loaded_objects);
      return true;
    }
    if (auto it = assetbundle_permanent_.find(name); it != assetbundle_permanent_.end()) {
      LoadedAssetBundle ab = std::move(it->second);
      assetbundle_permanent_.erase(it);
      if (ab) ab->Unload(unload_all_loaded_objects);
      return true;
    }
    return false;
  };
  // Dependencies are dropped only if the named bundle itself was loaded, and they too go
  // regardless of their counts, even when other bundles share them.
  if (!release(assetbundleName) || !unload_all_dependencies_ab) return;
  if (auto deps = GetAllDependencies(assetbundleName))
    for (const auto& d : *deps) release(d);
}

void AssetBundleManager::UnloadAssetBundle(bool unload_all_loaded_objects) {
  UnloadAssetBundleCache(unload_all_loaded_objects);
  UnloadAssetBundlePermanent(unload_all_loaded_objects);
}

void AssetBundleManager::UnloadAllAssetBundle(bool unload_all_loaded_objects) {
  UnloadAssetBundle(unload_all_loaded_objects);
}

void AssetBundleManager::UnloadAssetBundleCache(bool unload_all_loaded_objects) {
  // The pool is moved to a local map first, so it is already empty while the bundles unload. The
  // clear is needed because a moved-from map is not guaranteed to be empty.
  auto pool = std::move(assetbundle_cache_);
  assetbundle_cache_.clear();
  for (auto& [name, c] : pool)
    if (c.RefAssetBundle) c.RefAssetBundle->Unload(unload_all_loaded_objects);
}

void AssetBundleManager::UnloadAssetBundlePermanent(bool unload_all_loaded_objects) {
  auto pool = std::move(assetbundle_permanent_);
  assetbundle_permanent_.clear();
  for (auto& [name, ab] : pool)
    if (ab) ab->Unload(unload_all_loaded_objects);
}

// ---------------------------------------------------------------- assets

std::string AssetBundleManager::ChooseBundle(const std::string& key) const {
  // Falls through to a later candidate when an earlier one is incomplete: with candidates x and y,
  // a missing dependency of x makes y the choice. An empty result means that none can be loaded.
  if (!ResManifest) return {};
  for (const auto& b : ResManifest->GetAllAssetBundleName(key))
    if (CanLoadAssetBundleAndDependencies(b)) return b;
  return {};
}

engine::Ref<engine::bundle::Asset> AssetBundleManager::LoadAssetOfType(const std::string& asset,
                                                                       bool unload_assetbundle,
                                                                       std::optional<engine::bundle::AssetType> type) {
  if (!IsPlatformSupport || !IsReady || IsFailed()) return {};
  const std::string key = Lower(asset);
  try {
    const std::string bundle = ChooseBundle(key);
    if (bundle.empty()) {
      engine::log::Warning("AssetBundle can't find. Asset name is (" + key + ")!", kTag);
      return {};
    }
    // Dependencies open before the bundle, so they are in place when the asset is read. A nullopt
    // here does not stop the load; it leaves the dispose calls below with nothing to return.
    auto deps = LoadDependenciesAssetBundle(bundle);
    LoadedAssetBundle ab = LoadAssetBundle(bundle);
    if (!ab) {
      DisposeAssetBundleCache(deps, false);
      LoadFailed("AssetBundle (" + bundle + ") can't be opened");
      return {};
    }
    engine::Ref<engine::bundle::Asset> result = ab->LoadAssetOfType(key, type);
    // By default the references taken above go back at once, and false keeps the loaded asset
    // alive. Otherwise they stay and the record lets UnloadAsset find the bundle again by name.
    if (unload_assetbundle) {
      DisposeAssetBundleCache(deps, false);
      DisposeAssetBundleCache(bundle, false);
    } else {
      SaveAssetDependency(key, bundle);
    }
    return result;
  } catch (const std::exception& e) {
    LoadFailed(e.what());
    return {};
  }
}

std::shared_ptr<AssetLoadRequest> AssetBundleManager::LoadAssetAsync(const std::string& asset,
                                                                     bool unload_assetbundle) {
  if (!IsPlatformSupport || !IsReady || IsFailed()) return nullptr;
  try {
    const std::string key = Lower(asset);
    const std::string bundle = ChooseBundle(key);
    // Null means that no load was started. Failures after this point show up in the request
    // instead, as IsDone with an empty Asset.
    if (bundle.empty()) return nullptr;
    auto loader = std::make_shared<AssetAsyncLoader>();
    loader->AssetBundleName = bundle;
    loader->AssetName = key;
    loader->OrignalAssetName = asset;
    loader->UnloadAssetBundle = unload_assetbundle;
    // The request and the routine share the loader, so the result outlives the routine, and
    // dropping the request does not stop the load.
    auto request = std::make_shared<AssetLoadRequest>(loader);
    StartRoutine(AssetAsyncLoader::StartLoadAssetAsync(loader, engine::Ref<AssetBundleManager>(this)),
                 "StartLoadAssetAsync");
    return request;
  } catch (const std::exception& e) {
    LoadFailed(e.what());
    return nullptr;
  }
}

void AssetBundleManager::ReleaseRecord(const std::string& name) {
  const std::string key = Lower(name);
  auto it = asset_dependency_cache_.find(key);
  if (it == asset_dependency_cache_.end()) return;
  // Copied because erasing the record below would destroy the string, and the bundle name is still
  // needed for the disposals.
  const std::string bundle = it->second.RefAssetBundleName;
  if (it->second.RefCount <= 1)
    asset_dependency_cache_.erase(it);
  else
    it->second.RefCount -= 1;
  // Undoes exactly one kept load. After two of them the first call takes record and bundle from 2
  // to 1; the second erases the record and, if nobody else holds the bundle, unloads it together
  // with its objects.
  DisposeAssetBundleCache(bundle, true);
  if (auto deps = GetAllDependencies(bundle))
    for (const auto& d : *deps) DisposeAssetBundleCache(d, true);
}

void AssetBundleManager::UnloadAsset(const std::string& asset) { ReleaseRecord(asset); }

// ---------------------------------------------------------------- scenes

std::shared_ptr<SceneLoadRequest> AssetBundleManager::LoadSceneAsync(const std::string& scene_name,
                                                                     LoadSceneMode mode, bool unload_assetbundle) {
  if (!IsPlatformSupport || !IsReady || IsFailed() || !ResManifest) return nullptr;
  try {
    // Only the manifest is asked here. If the bundle file is missing, the caller still gets a
    // request, which then ends with Failed set.
    const std::string bundle = ResManifest->GetAssetBundleNameBySceneLevelName(scene_name);
    if (bundle.empty()) return nullptr;
    auto loader = std::make_shared<SceneAsyncLoader>();
    loader->AssetBundleName = bundle;
    loader->SceneName = scene_name;
    loader->LoadMode = mode;
    loader->UnloadAssetBundle = unload_assetbundle;
    auto request = std::make_shared<SceneLoadRequest>(loader);
    StartRoutine(SceneAsyncLoader::StartLoadSceneAsync(loader, engine::Ref<AssetBundleManager>(this)),
                 "StartLoadSceneAsync");
    return request;
  } catch (const std::exception& e) {
    LoadFailed(e.what());
    return nullptr;
  }
}

bool AssetBundleManager::LoadScene(const std::string&, LoadSceneMode, bool, bool) { return false; }

void AssetBundleManager::UnloadScene(const std::string& scene_name) { ReleaseRecord(scene_name); }

// ---------------------------------------------------------------- loader routines

namespace {
// Marks a load done when its routine ends early (stopped with the manager).
template <class Loader>
struct EndGuard {
  std::shared_ptr<Loader> loader;
  ~EndGuard() {
    // A routine that reached its end has already set IsDone, and its result stays as it is.
    // Otherwise a caller polling IsDone would wait forever for a stopped load.
    if (loader->IsDone) return;
    loader->IsDone = true;
    // AssetAsyncLoader has no Failed member, so the assignment is compiled only for loaders that
    // do.
    if constexpr (requires { loader->Failed; }) loader->Failed = true;
  }
};

// Opens the dependencies, then the bundle itself; each opened bundle is one step of
// `count` in `progress`.
engine::Routine OpenWithDependencies(engine::Ref<AssetBundleManager> mgr, std::string name,
                                     std::optional<std::vector<std::string>> deps, int& current, int count,
                                     float& progress) {
  // The list and the name are copies held in this coroutine's frame. `current` and `progress` are
  // references, which stay valid because the calling routine awaits this one.
  if (deps) {
    for (const auto& d : *deps) {
      co_await mgr->LoadAssetBundleAsync(d);
      ++current;
      progress = static_cast<float>(current) / static_cast<float>(count);
    }
  }
  co_await mgr->LoadAssetBundleAsync(name);
  // Counts the step even when the open failed. No error is passed back; the caller finds out by
  // looking the bundle up afterwards.
  ++current;
  progress = static_cast<float>(current) / static_cast<float>(count);
}
}  // namespace

engine::Routine AssetAsyncLoader::StartLoadAssetAsync(std::shared_ptr<AssetAsyncLoader> self,
                                                      engine::Ref<AssetBundleManager> mgr) {
  EndGuard<AssetAsyncLoader> end{self};
  if (self->AssetBundleName.empty() || !mgr) {
    self->IsDone = true;
    co_return;
  }
  self->IsDone = false;
  self->Progress = 0.0f;
  int current = 0, count = 2;
  auto deps = mgr->GetAllDependencies(self->AssetBundleName);
  // The two extra steps are the bundle and the asset. With 3 dependencies count is 5: the
  // dependencies reach 0.6, the bundle 0.8 and the asset 1.0.
  if (deps) count = 2 + static_cast<int>(deps->size());
  co_await OpenWithDependencies(mgr, self->AssetBundleName, deps, current, count, self->Progress);
  // A null here means the open failed and took no reference, so only the dependencies are given
  // back. The shared pointer keeps the bundle object alive through the waits below.
  LoadedAssetBundle ab = mgr->FindLoadedAssetBundle(self->AssetBundleName);
  if (!ab) {
    mgr->DisposeAssetBundleCache(deps, false);
    self->IsDone = true;
    co_return;
  }
  auto request = ab->LoadAssetAsync(self->AssetName);
  while (!request->isDone()) co_await engine::NextFrame{};
  self->Asset = request->asset();
  self->AllAssets = request->allAssets();
  ++current;
  self->Progress = static_cast<float>(current) / static_cast<float>(count);
  if (self->UnloadAssetBundle) {
    mgr->DisposeAssetBundleCache(deps, false);
    mgr->DisposeAssetBundleCache(self->AssetBundleName, false);
  } else {
    mgr->SaveAssetDependency(self->AssetName, self->AssetBundleName);
  }
  self->IsDone = true;
  self->Progress = 1.0f;
}

engine::Routine SceneAsyncLoader::StartLoadSceneAsync(std::shared_ptr<SceneAsyncLoader> self,
                                                      engine::Ref<AssetBundleManager> mgr) {
  EndGuard<SceneAsyncLoader> end{self};
  if (self->AssetBundleName.empty() || !mgr) {
    self->IsDone = true;
    self->Failed = true;
    co_return;
  }
  self->IsDone = false;
  self->Progress = 0.0f;
  int current = 0, count = 2;
  auto deps = mgr->GetAllDependencies(self->AssetBundleName);
  if (deps) count = 2 + static_cast<int>(deps->size());
  co_await OpenWithDependencies(mgr, self->AssetBundleName, deps, current, count, self->Progress);
  LoadedAssetBundle ab = mgr->FindLoadedAssetBundle(self->AssetBundleName);
  std::shared_ptr<engine::scenes::LoadOperation> op;
  if (ab) op = ab->LoadSceneAsync(self->SceneName, self->LoadMode);
  if (op)
    while (!op->isDone) co_await engine::NextFrame{};
  // Covers three cases at once: the bundle did not open, it gave no operation for the scene, or
  // the operation ended as failed.
  if (!op || op->failed) {
    // The scene is not there: give the references back and end as failed.
    engine::log::Error("SceneAsyncLoader: can't load scene (" + self->SceneName + ") from AssetBundle (" +
                           self->AssetBundleName + ")!",
                       "bundle");
    mgr->DisposeAssetBundleCache(deps, false);
    // The bundle's own reference exists only if it was opened.
    if (ab) mgr->DisposeAssetBundleCache(self->AssetBundleName, false);
    self->Failed = true;
    self->IsDone = true;
    co_return;
  }
  ++current;
  self->Progress = static_cast<float>(current) / static_cast<float>(count);
  if (self->UnloadAssetBundle) {
    mgr->DisposeAssetBundleCache(deps, false);
    mgr->DisposeAssetBundleCache(self->AssetBundleName, false);
  } else {
    // Scenes share asset_dependency_cache_ with assets, and ReleaseRecord looks up lower-case
    // keys. A record saved under the original spelling would not be found by UnloadScene if it had
    // capitals.
    std::string key = self->SceneName;
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    mgr->SaveAssetDependency(key, self->AssetBundleName);
  }
  self->IsDone = true;
  self->Progress = 1.0f;
}

}  // namespace Tovu::Bundle
