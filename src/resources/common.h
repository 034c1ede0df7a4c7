#pragma once
// Folders, file names and configuration loading of the bundle system.
//
// Every bundle name that comes from a manifest or configuration file and becomes a path
// passes IsSafeBundleName first: relative, "/"-separated parts of [A-Za-z0-9._-] that are
// neither "." nor "..", at most 1024 bytes (255 a part), not a configuration file name
// nor "DownloadCache.cfg" nor "UpdateJournal.cfg", not under "Cache" or "UpdaterCache",
// not ending in ".download" or ".tmp".
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bundle/bundle.h"
#include "platform/engine/entity.h"
#include "resources/resources_manifest.h"

namespace Tovu::Bundle {

using AssetBundleManifest = engine::bundle::BundleManifest;

class Common {
 public:
  static constexpr std::string_view ROOT_FOLDER_NAME = "AssetBundle";
  static constexpr std::string_view MAIN_MANIFEST_FILE_NAME = "AssetBundle";
  static constexpr std::string_view RESOURCES_MANIFEST_FILE_NAME = "ResourcesManifest.cfg";
  static constexpr std::string_view RESOURCES_PACKAGE_FILE_NAME = "ResourcesPackage.cfg";
  static constexpr std::array<std::string_view, 3> CONFIG_NAME_ARRAY = {"AssetBundle", "ResourcesManifest.cfg",
                                                                       "ResourcesPackage.cfg"};
  static constexpr std::array<bool, 3> CONFIG_REQUIRE_CONDITION_ARRAY = {true, true, false};
  static constexpr std::string_view DOWNLOADCACHE_FILE_NAME = "DownloadCache.cfg";
  static constexpr std::string_view UPDATE_JOURNAL_FILE_NAME = "UpdateJournal.cfg";

  // Computed on first use, after Platform.
  static const std::string& PERSISTENT_DATA_DIR();  // the installed set
  static const std::string& STREAMING_DATA_DIR();   // the packaged set
  static const std::string& CACHE_PATH();
  static const std::string& UPDATER_CACHE_PATH();
  static const std::string& DOWNLOADCACHE_FILE_PATH();

  static std::string GetFileFullName(std::string_view name);
  static std::string GetInitialFileFullName(std::string_view name);
  static std::string GetCacheFileFullName(std::string_view name);
  static std::string GetUpdaterCacheFileFullName(std::string_view name);
  // url + "/" when missing + "AssetBundle/". An empty url is a programming error.
  static std::string CalcAssetBundleDownloadURL(std::string_view url);
  static std::string CovertCommonPath(std::string_view path);
  // "Root/Child/Self"; a null transform gives an empty text.
  static std::string CalcTransformHierarchyPath(const engine::Transform* object);

  static engine::Ref<AssetBundleManifest> LoadMainManifest();
  static std::shared_ptr<ResourcesManifest> LoadResourcesManifest();
  static std::shared_ptr<ResourcesPackages> LoadResourcesPackages();
  // None when the file is missing or not a bundle holding "AssetBundleManifest". The
  // bundle file is closed again; the manifest stays alive. Unsafe names are left out.
  static engine::Ref<AssetBundleManifest> LoadMainManifestByPath(const std::string& path);
  static std::shared_ptr<ResourcesManifest> LoadResourcesManifestByPath(const std::string& path);
  static std::shared_ptr<ResourcesPackages> LoadResourcesPackagesByPath(const std::string& path);

  static bool IsSafeBundleName(std::string_view name);
  // Whether an entry of a configuration file may be kept: its key is a safe name and
  // equals its "AssetBundleName". Otherwise one error line, starting with `where`.
  static bool AcceptBundleEntry(const std::string& where, const std::string& key, const std::string& assetBundleName);
  // root + "/" + name when the name is safe and the result (symbolic links resolved)
  // stays inside root; otherwise empty, with one error line naming `what`.
  static std::string SafeBundlePath(const std::string& root, std::string_view name, std::string_view what);
};

}  // namespace Tovu::Bundle
