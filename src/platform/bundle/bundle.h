#pragma once
// Asset bundles: one file of typed, named assets (format.h), opened from a path.
//
//   auto b = bundle::Bundle::Open(path);               // none (one log line) when broken
//   engine::Ref<bundle::TemplateAsset> t = b->LoadAsset<bundle::TemplateAsset>("car_01");
//   b->Unload(false);                                   // closes the file; `t` stays alive
//
// Opening reads only the table of contents; payloads are read (and checked against their
// MD5) when an asset is loaded. Loaded assets are engine objects reached through Ref:
// Unload(true) destroys the objects loaded through that bundle, and their handles read
// empty; Unload(false) leaves them alive. Loading an asset again from a reopened file
// gives the same object while it lives, so reopening never piles up copies.
//
// Templates and scenes are entity data (platform/engine/registry.h). An entity may name
// a template of a loaded bundle with "template": "<asset name>"; it is built from that
// template, its own members replacing the template root's and its "components" and
// "children" added after the template's. References resolve when the template or scene
// is loaded, against this bundle first and then the other open bundles; an unresolved
// one is dropped with a warning.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundle/digest.h"
#include "platform/bundle/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/object.h"
#include "platform/engine/registry.h"

namespace engine::bundle {

class Bundle;

class Asset : public Object {
 public:
  const std::string& name() const { return name_; }
  AssetType type() const { return type_; }

 protected:
  Asset(std::string name, AssetType type) : name_(std::move(name)), type_(type) {}

 private:
  friend class Bundle;
  friend struct AssetAccess;
  std::string name_;
  AssetType type_;
  uint64_t owner_ = 0;  // the bundle that loaded it last; 0 for built-in resources
};

class TextAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Text;
  TextAsset(std::string name, std::string text) : Asset(std::move(name), kType), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class BytesAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Bytes;
  BytesAsset(std::string name, std::vector<uint8_t> bytes) : Asset(std::move(name), kType), bytes_(std::move(bytes)) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A settings object: a JSON object, typed by its "$type" member like built-in resources.
class SettingsAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Settings;
  SettingsAsset(std::string name, Json data) : Asset(std::move(name), kType), data_(std::move(data)) {}
  const Json& data() const { return data_; }
  std::string settingsType() const { return json::GetString(data_, "$type"); }

 private:
  Json data_;
};

// An object tree; instances are copies that outlive the asset.
class TemplateAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Template;
  TemplateAsset(std::string name, std::shared_ptr<Template> t) : Asset(std::move(name), kType), template_(std::move(t)) {}
  Template& get() const { return *template_; }
  Entity* Instantiate(Transform* parent = nullptr) const { return template_->Instantiate(parent); }
  Entity* Instantiate(const Vector3& p, const Quaternion& q, Transform* parent = nullptr) const {
    return template_->Instantiate(p, q, parent);
  }

 private:
  std::shared_ptr<Template> template_;
};

// The main manifest of a bundle set: every bundle, its complete dependencies, its hash.
class BundleManifest : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Manifest;
  BundleManifest(std::string name, std::vector<format::ManifestEntry> entries);

  // Every bundle of the set, in the manifest's order.
  std::vector<std::string> GetAllAssetBundles() const;
  // The complete list, itself excluded; empty for an unknown name.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
  // Invalid (all zero) for an unknown name.
  Hash128 GetAssetBundleHash(std::string_view bundle) const;
  bool Contains(std::string_view bundle) const;
  // Removes the bundles `reject` names, and every dependency on them. Returns how many.
  size_t RemoveBundles(const std::function<bool(const std::string&)>& reject);

 private:
  const format::ManifestEntry* Find(std::string_view bundle) const;
  std::vector<format::ManifestEntry> entries_;
};

// An asynchronous open: done in a later frame, or at once through CompleteNow.
class OpenRequest {
 public:
  bool isDone() const { return done_; }
  // None until done, and when the file could not be opened.
  const std::shared_ptr<Bundle>& bundle() const { return bundle_; }
  const std::filesystem::path& path() const { return path_; }
  // Opens now (main thread); the later frame then finds it done.
  void CompleteNow();

 private:
  friend class Bundle;
  std::filesystem::path path_;
  std::shared_ptr<Bundle> bundle_;
  bool done_ = false;
};

// An asynchronous asset load: done in a later frame, or at once through CompleteNow.
class AssetRequest {
 public:
  bool isDone() const { return done_; }
  const Ref<Asset>& asset() const { return asset_; }
  // The asset and its sub-assets (our assets have none).
  const std::vector<Ref<Asset>>& allAssets() const { return all_; }
  template <class T>
  Ref<T> assetAs() const {
    return asset_.As<T>();
  }
  void CompleteNow();

 private:
  friend class Bundle;
  std::weak_ptr<Bundle> bundle_;
  std::string name_;
  Ref<Asset> asset_;
  std::vector<Ref<Asset>> all_;
  bool done_ = false;
};

class Bundle : public std::enable_shared_from_this<Bundle> {
 public:
  // None, with one log line, when the file is missing, truncated or corrupt.
  static std::shared_ptr<Bundle> Open(const std::filesystem::path& path);
  static std::shared_ptr<OpenRequest> OpenAsync(const std::filesystem::path& path);
  // Bundles open now, in opening order.
  static std::vector<std::shared_ptr<Bundle>> OpenBundles();

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& name() const { return toc_.name; }
  const std::filesystem::path& path() const { return path_; }
  bool isOpen() const { return open_; }
  const std::string& mainAsset() const { return toc_.mainAsset; }
  // The direct dependencies the builder recorded (the main manifest has the complete ones).
  const std::vector<std::string>& dependencies() const { return toc_.dependencies; }
  // The table of contents, in file order.
  const std::vector<format::AssetEntry>& entries() const { return toc_.assets; }

  // Names of the assets (scenes excluded), in file order.
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;
  bool Contains(std::string_view name) const;
  bool HasScene(std::string_view levelName) const;

  // By name, ignoring case; none when the bundle is closed, the name unknown, the type
  // other than asked, or the payload unreadable or corrupt (one log line).
  Ref<Asset> LoadAsset(std::string_view name) { return LoadAssetOfType(name, std::nullopt); }
  template <class T>
  Ref<T> LoadAsset(std::string_view name) {
    return LoadAssetOfType(name, T::kType).template As<T>();
  }
  // Of the given type, or of any type.
  Ref<Asset> LoadAssetOfType(std::string_view name, std::optional<AssetType> type);
  std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view name);
  Ref<Asset> LoadMainAsset();

  // The entity data of a scene ({"objects": [...]}) with its references resolved.
  std::optional<Json> LoadSceneData(std::string_view levelName);
  // Builds the scene in the next frame; none when the bundle has no such scene.
  std::shared_ptr<scenes::LoadOperation> LoadSceneAsync(std::string_view levelName, scenes::LoadMode mode);

  // Closes the file. With `destroyLoadedObjects` the objects loaded through this bundle
  // are destroyed as well. Loads on a closed bundle give nothing.
  void Unload(bool destroyLoadedObjects);

 private:
  Bundle() = default;
  const format::AssetEntry* FindEntry(std::string_view name, std::optional<AssetType> type) const;
  std::optional<std::string> ReadPayload(const format::AssetEntry& e) const;
  std::optional<Json> ReadEntityData(const format::AssetEntry& e, const char* what);
  friend struct BundleAccess;

  std::filesystem::path path_;
  format::Toc toc_;
  uint64_t id_ = 0;
  uint64_t fileSize_ = 0;
  bool open_ = false;
};

// A built-in resource as an asset, kept for the rest of the run and reused by path:
// text ("<path>.txt"), bytes ("<path>.bytes"), templates (a JSON resource of "$type"
// "Template") and settings (any JSON resource). None when missing or of another kind.
template <class T>
Ref<T> LoadBuiltIn(std::string_view path);
template <>
Ref<TextAsset> LoadBuiltIn<TextAsset>(std::string_view path);
template <>
Ref<BytesAsset> LoadBuiltIn<BytesAsset>(std::string_view path);
template <>
Ref<TemplateAsset> LoadBuiltIn<TemplateAsset>(std::string_view path);
template <>
Ref<SettingsAsset> LoadBuiltIn<SettingsAsset>(std::string_view path);

// Objects loaded from bundles or built-in resources that are alive now.
size_t LiveAssetCount();

}  // namespace engine::bundle
