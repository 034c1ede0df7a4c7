#include "resources/common.h"

#include <filesystem>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "resources/platform.h"

namespace Tovu {

namespace {
struct Paths {
  std::string streaming, persistent;
  std::string persistentDir, streamingDir, cache, updaterCache, downloadCache;
};

engine::PerRun<Paths> g_paths;

const Paths& P() {
  if (const Paths* known = g_paths.Peek()) return *known;
  auto p = std::make_unique<Paths>();
  p->streaming = engine::app::DataPath().string();
  p->persistent = engine::app::PersistentDataPath().string();
  p->persistentDir = p->persistent + "/AssetBundle";
  p->streamingDir = p->streaming + "/AssetBundle";
  p->cache = p->persistentDir + "/Cache";
  p->updaterCache = p->persistentDir + "/UpdaterCache";
  p->downloadCache = p->updaterCache + "/" + std::string(Bundle::Common::DOWNLOADCACHE_FILE_NAME);
  return g_paths.Set(std::move(p));
}
}  // namespace

const std::string& Platform::STREAMING_ASSETS_PATH() { return P().streaming; }
const std::string& Platform::PERSISTENT_DATA_PATH() { return P().persistent; }

}  // namespace Tovu

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "bundle";

bool NamePartOk(std::string_view part) {
  if (part.empty() || part.size() > 255 || part == "." || part == "..") return false;
  for (char c : part) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

const std::string& Common::PERSISTENT_DATA_DIR() { return P().persistentDir; }
const std::string& Common::STREAMING_DATA_DIR() { return P().streamingDir; }
const std::string& Common::CACHE_PATH() { return P().cache; }
const std::string& Common::UPDATER_CACHE_PATH() { return P().updaterCache; }
const std::string& Common::DOWNLOADCACHE_FILE_PATH() { return P().downloadCache; }

std::string Common::GetFileFullName(std::string_view name) { return PERSISTENT_DATA_DIR() + "/" + std::string(name); }
std::string Common::GetInitialFileFullName(std::string_view name) {
  return STREAMING_DATA_DIR() + "/" + std::string(name);
}
std::string Common::GetCacheFileFullName(std::string_view name) { return CACHE_PATH() + "/" + std::string(name); }
std::string Common::GetUpdaterCacheFileFullName(std::string_view name) {
  return UPDATER_CACHE_PATH() + "/" + std::string(name);
}

std::string Common::CalcAssetBundleDownloadURL(std::string_view url) {
  if (url.empty()) throw std::invalid_argument("CalcAssetBundleDownloadURL needs a url");
  std::string out(url);
  if (out.back() != '/') out += '/';
  return out + "AssetBundle/";
}

std::string Common::CovertCommonPath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string Common::CalcTransformHierarchyPath(const engine::Transform* object) {
  if (!object) return {};
  std::string path = object->entity().name();
  for (const engine::Transform* t = object->parent(); t; t = t->parent()) path = t->entity().name() + "/" + path;
  return path;
}

engine::Ref<AssetBundleManifest> Common::LoadMainManifest() {
  return LoadMainManifestByPath(GetFileFullName(MAIN_MANIFEST_FILE_NAME));
}
std::shared_ptr<ResourcesManifest> Common::LoadResourcesManifest() {
  return LoadResourcesManifestByPath(GetFileFullName(RESOURCES_MANIFEST_FILE_NAME));
}
std::shared_ptr<ResourcesPackages> Common::LoadResourcesPackages() {
  return LoadResourcesPackagesByPath(GetFileFullName(RESOURCES_PACKAGE_FILE_NAME));
}

engine::Ref<AssetBundleManifest> Common::LoadMainManifestByPath(const std::string& path) {
  if (!engine::files::IsFile(path)) return {};
  auto bundle = engine::bundle::Bundle::Open(path);
  if (!bundle) return {};
  auto manifest = bundle->LoadAsset<AssetBundleManifest>(engine::bundle::format::kManifestAssetName);
  bundle->Unload(false);
  if (!manifest) {
    engine::log::Error("'" + path + "' holds no AssetBundleManifest", kTag);
    return {};
  }
  manifest->RemoveBundles([&](const std::string& name) {
    if (IsSafeBundleName(name)) return false;
    engine::log::Error("AssetBundleManifest '" + path + "': refused the unsafe bundle name '" + name + "'", kTag);
    return true;
  });
  return manifest;
}

std::shared_ptr<ResourcesManifest> Common::LoadResourcesManifestByPath(const std::string& path) {
  auto m = std::make_shared<ResourcesManifest>();
  return m->Load(path) ? m : nullptr;
}

std::shared_ptr<ResourcesPackages> Common::LoadResourcesPackagesByPath(const std::string& path) {
  auto p = std::make_shared<ResourcesPackages>();
  return p->Load(path) ? p : nullptr;
}

bool Common::IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.size() > 1024) return false;
  for (std::string_view config : CONFIG_NAME_ARRAY)
    if (name == config) return false;
  // Bundles of an update wait in the updater's folder next to these files.
  if (name == DOWNLOADCACHE_FILE_NAME || name == UPDATE_JOURNAL_FILE_NAME) return false;
  if (EndsWith(name, ".download") || EndsWith(name, ".tmp")) return false;
  size_t start = 0;
  bool first = true;
  for (;;) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!NamePartOk(part)) return false;
    if (first && (part == "Cache" || part == "UpdaterCache")) return false;
    first = false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool Common::AcceptBundleEntry(const std::string& where, const std::string& key, const std::string& assetBundleName) {
  if (!IsSafeBundleName(key)) {
    engine::log::Error(where + ": refused the unsafe bundle name '" + key + "'", kTag);
    return false;
  }
  if (assetBundleName != key) {
    engine::log::Error(where + ": refused the bundle '" + key + "' whose AssetBundleName is '" + assetBundleName + "'",
                       kTag);
    return false;
  }
  return true;
}

std::string Common::SafeBundlePath(const std::string& root, std::string_view name, std::string_view what) {
  namespace fs = std::filesystem;
  if (!IsSafeBundleName(name)) {
    engine::log::Error(std::string(what) + ": refused the unsafe bundle name '" + std::string(name) + "'", kTag);
    return {};
  }
  const std::string full = root + "/" + std::string(name);
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  const fs::path target = ec ? fs::path() : fs::weakly_canonical(full, ec);
  const auto rel = target.lexically_relative(base);
  if (ec || rel.empty() || *rel.begin() == "..") {
    engine::log::Error(std::string(what) + ": '" + std::string(name) + "' leads out of its folder", kTag);
    return {};
  }
  return full;
}

}  // namespace Tovu::Bundle
