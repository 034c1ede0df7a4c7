#pragma once
// The one owner of loaded asset bundles.
//
// On creation it launches the start-up routine (installation or upgrade from the
// packaged set, then loading of the installed manifests; installer.cpp) and reports
// IsReady when it has ended, failed or not. Then it loads assets and scenes by name from
// the installed bundles, dependencies first. Bundles marked "IsPermanent" or
// "IsStartupLoad" stay loaded; every other bundle carries a reference count and closes
// when it falls to zero. A load either releases its references at once (the default:
// loaded objects stay alive, only files close) or keeps them under the asset's name
// until UnloadAsset / UnloadScene, which also destroy the objects once the last
// reference goes.
//
//   auto* m = AssetBundleManager::Instance();              // starts the launch
//   ... m->IsReady ...
//   engine::Ref<engine::bundle::TemplateAsset> t = m->LoadAsset<engine::bundle::TemplateAsset>("car_01");
//
// Main thread only; asynchronous loads are routines on this component.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/bundle/bundle.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "resources/common.h"
#include "resources/error_codes.h"
#include "resources/resources_manifest.h"

namespace Tovu::Bundle {

class AssetBundleManager;
using LoadedAssetBundle = std::shared_ptr<engine::bundle::Bundle>;
using LoadSceneMode = engine::scenes::LoadMode;  // Single: alone (0), Additive: added (1)

// One asynchronous asset load.
class AssetAsyncLoader {
 public:
  std::string AssetBundleName;
  std::string AssetName;         // lower case
  std::string OrignalAssetName;  // as the caller gave it
  bool UnloadAssetBundle = true;
  bool IsDone = false;
  float Progress = 0.0f;
  engine::Ref<engine::bundle::Asset> Asset;
  std::vector<engine::Ref<engine::bundle::Asset>> AllAssets;

  static engine::Routine StartLoadAssetAsync(std::shared_ptr<AssetAsyncLoader> self,
                                             engine::Ref<AssetBundleManager> mgr);
};

// One asynchronous scene load from a bundle. `Failed` is set, with IsDone, when the
// scene could not be built (its bundle missing or broken, or the load stopped).
class SceneAsyncLoader {
 public:
  std::string AssetBundleName;
  std::string SceneName;
  LoadSceneMode LoadMode = LoadSceneMode::Single;
  bool UnloadAssetBundle = true;
  bool IsDone = false;
  bool Failed = false;
  float Progress = 0.0f;

  static engine::Routine StartLoadSceneAsync(std::shared_ptr<SceneAsyncLoader> self,
                                             engine::Ref<AssetBundleManager> mgr);
};

class AssetLoadRequest {
 public:
  explicit AssetLoadRequest(std::shared_ptr<AssetAsyncLoader> loader) : loader_(std::move(loader)) {}
  bool IsDone() const { return loader_->IsDone; }
  float Progress() const { return loader_->Progress; }
  const engine::Ref<engine::bundle::Asset>& Asset() const { return loader_->Asset; }
  template <class T>
  engine::Ref<T> AssetAs() const {
    return loader_->Asset.As<T>();
  }
  const std::string& AssetName() const { return loader_->AssetName; }
  const std::string& OrignalAssetName() const { return loader_->OrignalAssetName; }
  const std::vector<engine::Ref<engine::bundle::Asset>>& AllAssets() const { return loader_->AllAssets; }
  const std::string& AssetBundleName() const { return loader_->AssetBundleName; }

 private:
  std::shared_ptr<AssetAsyncLoader> loader_;
};

// A scene load in progress: from a bundle (loader) or built into the application (the
// engine's operation).
class SceneLoadRequest {
 public:
  explicit SceneLoadRequest(std::shared_ptr<SceneAsyncLoader> loader) : loader_(std::move(loader)) {}
  explicit SceneLoadRequest(std::shared_ptr<engine::scenes::LoadOperation> ao) : ao_(std::move(ao)) {}
  bool IsDone() const { return loader_ ? loader_->IsDone : ao_ ? ao_->isDone : false; }
  float Progress() const { return loader_ ? loader_->Progress : ao_ ? ao_->progress : 0.0f; }
  // Done without the scene in place.
  bool Failed() const { return loader_ ? loader_->Failed : ao_ ? ao_->failed : false; }

 private:
  std::shared_ptr<SceneAsyncLoader> loader_;
  std::shared_ptr<engine::scenes::LoadOperation> ao_;
};

class AssetBundleManager : public Singleton<AssetBundleManager, ISeparateMode> {
  ENGINE_COMPONENT(AssetBundleManager)

 public:
  enum class emPreprocessState { None = 0, Install = 1, Update = 2, Load = 3, Dispose = 4, Completed = 5, Failed = 6 };

  struct PreprocessInformation {
    emPreprocessState State = emPreprocessState::None;
    float Progress = 0.0f;
    float Total = 1.0f;
    bool NeedCopyAllConfig = false;
    // Files this start-up wrote without waiting for the disk; one pass syncs them all
    // before the configuration files make them the installed set.
    std::vector<std::string> Unsynced;
    float CurrentStateProgressPercent() const { return Total == 0.0f ? 0.0f : Progress / Total; }
    void UpdateState(emPreprocessState state) {
      State = state;
      Progress = 0.0f;
      Total = 1.0f;
    }
    void UpdateProgress(float value, float total) {
      Progress = value;
      Total = total;
    }
  };

  struct Cache {
    int32_t RefCount = 0;
    LoadedAssetBundle RefAssetBundle;
  };
  struct AssetDependCache {
    int32_t RefCount = 0;
    std::string RefAssetBundleName;
  };

  inline static bool IsPlatformSupport = true;

  std::string strVersion;
  bool IsReady = false;
  emErrorCode ErrorCode = emErrorCode::None;
  bool IsFailed() const { return ErrorCode != emErrorCode::None; }
  engine::Ref<AssetBundleManifest> MainManifest;
  std::shared_ptr<ResourcesManifest> ResManifest;
  std::shared_ptr<ResourcesPackages> ResPackages;
  std::unique_ptr<PreprocessInformation> preprocessInformation;

  // ---- life cycle
  void OnCreate() override;
  void OnDestroyed() override;
  void Launch();
  void ShutDown();
  bool Relaunch();
  bool WaitForLaunch() const { return IsReady; }
  // Sets ErrorCode and logs "[AssetBundleManager] - <code name>" (+ "\n" + message).
  void Error(emErrorCode ec, const std::string& message = {});

  // ---- assets
  template <class T>
  engine::Ref<T> LoadAsset(const std::string& asset, bool unload_assetbundle = true) {
    return LoadAssetOfType(asset, unload_assetbundle, T::kType).template As<T>();
  }
  // Any type.
  engine::Ref<engine::bundle::Asset> LoadAnyAsset(const std::string& asset, bool unload_assetbundle = true) {
    return LoadAssetOfType(asset, unload_assetbundle, std::nullopt);
  }
  std::shared_ptr<AssetLoadRequest> LoadAssetAsync(const std::string& asset, bool unload_assetbundle = true);
  void UnloadAsset(const std::string& asset);

  // ---- scenes
  std::shared_ptr<SceneLoadRequest> LoadSceneAsync(const std::string& scene_name,
                                                   LoadSceneMode mode = LoadSceneMode::Single,
                                                   bool unload_assetbundle = true);
  // A synchronous scene load from a bundle is not offered: always false.
  bool LoadScene(const std::string& scene_name, LoadSceneMode mode = LoadSceneMode::Single,
                 bool unload_assetbundle = true, bool unload_all_loaded_objects = false);
  void UnloadScene(const std::string& scene_name);

  // ---- queries
  bool IsExist(const std::string& assetbundlename) const;
  bool IsAssetExist(const std::string& asset) const;
  bool IsSceneExist(const std::string& scene_name) const;
  std::optional<std::vector<std::string>> FindAllAssetBundleNameByAsset(const std::string& asset) const;
  std::optional<std::string> FindAssetBundleNameByScene(const std::string& scene_name) const;
  std::optional<std::vector<std::string>> FindAllAssetNames(const std::string& assetbundlename);
  std::optional<std::vector<std::string>> FindAllAssetBundleFilesNameByPackage(const std::string& package_name) const;
  std::optional<std::vector<std::string>> GetAllDependencies(const std::string& assetbundlename) const;
  bool HasDependencies(const std::string& assetbundlename) const;
  LoadedAssetBundle FindLoadedAssetBundle(const std::string& assetbundlename) const;
  bool CanLoadAssetBundleAndDependencies(const std::string& assetbundlename) const;
  static std::string GetAssetBundlePath(const std::string& assetbundlename);

  // ---- bundle bookkeeping
  LoadedAssetBundle LoadAssetBundle(const std::string& assetbundlename);
  engine::Routine LoadAssetBundleAsync(std::string assetbundlename);
  std::optional<std::vector<std::string>> LoadDependenciesAssetBundle(const std::string& assetbundlename);
  void SaveAssetBundle(const std::string& name, const LoadedAssetBundle& bundle);
  void SaveAssetBundleToCache(const std::string& name, const LoadedAssetBundle& bundle);
  void SaveAssetDependency(const std::string& asset, const std::string& assetbundle);
  void DisposeAssetBundleCache(const std::string& name, bool unload_all_loaded_objects);
  void DisposeAssetBundleCache(const std::optional<std::vector<std::string>>& names, bool unload_all_loaded_objects);
  void UnloadAssetBundle(const std::string& assetbundleName, bool unload_all_dependencies_ab,
                         bool unload_all_loaded_objects);
  void UnloadAssetBundle(bool unload_all_loaded_objects);
  void UnloadAllAssetBundle(bool unload_all_loaded_objects);
  void UnloadAssetBundleCache(bool unload_all_loaded_objects);
  void UnloadAssetBundlePermanent(bool unload_all_loaded_objects);

  // Read-only views of the pools, for tools and tests.
  const std::map<std::string, LoadedAssetBundle>& PermanentPool() const { return assetbundle_permanent_; }
  const std::map<std::string, Cache>& CachePool() const { return assetbundle_cache_; }
  const std::map<std::string, AssetDependCache>& DependencyRecords() const { return asset_dependency_cache_; }
  const std::set<std::string>& AsyncLoading() const { return assetbundle_async_loading_; }

  // ---- start-up (installer.cpp)
  // Dotted decimal versions: -1, 0 or 1. Never throws: a part is its leading digits
  // (none: 0), saturating at INT32_MAX.
  static int CompareVersion(const std::string& ver1, const std::string& ver2);
  engine::Routine Preprocess();
  engine::Routine PreProcessInstallNativeAssets();
  engine::Routine PreprocessUpdateNativeAssets();
  engine::Routine PreprocessUpdateAllConfig();
  engine::Routine PreprocessLoad();
  engine::Routine PreprocessDispose();
  engine::Routine PreprocessFinished();
  engine::Routine StartCopyInitialFileToCache(std::string local_name);
  engine::Routine StartCopyInitialFileToNative(std::string local_name);
  engine::Routine StartBatchCopyInitialFileToNative(std::vector<std::string> files);
  void ErrorWriteFile(emIOOperateCode resultCode, const std::string& message);

 private:
  friend class AssetAsyncLoader;
  friend class SceneAsyncLoader;
  struct AsyncLoadingGuard;
  engine::Ref<engine::bundle::Asset> LoadAssetOfType(const std::string& asset, bool unload_assetbundle,
                                                     std::optional<engine::bundle::AssetType> type);
  // The first candidate bundle of the lower-case asset name that can be loaded.
  std::string ChooseBundle(const std::string& key) const;
  void ReleaseRecord(const std::string& name);
  // Deletes the three installed configuration files.
  static void DeleteInstalledConfig();

  std::map<std::string, LoadedAssetBundle> assetbundle_permanent_;
  std::map<std::string, Cache> assetbundle_cache_;
  std::map<std::string, AssetDependCache> asset_dependency_cache_;
  std::set<std::string> assetbundle_async_loading_;
  // The open request of each name in assetbundle_async_loading_.
  std::map<std::string, std::shared_ptr<engine::bundle::OpenRequest>> pending_opens_;
};

}  // namespace Tovu::Bundle
