#pragma once
// Authors small bundle sets for tests: bundle files, the main manifest and the three
// configuration files, written into a folder the way bundletool lays them out.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bundle/digest.h"
#include "platform/bundle/format.h"
#include "platform/engine/files.h"
#include "resources/compress.h"
#include "resources/resources_manifest.h"

namespace test {

namespace bfmt = engine::bundle::format;

struct SetBundle {
  std::string name;
  std::vector<bfmt::SourceAsset> assets;
  std::vector<std::string> deps;  // complete
  bool native = true, permanent = false, startup = false;
  bool compress = false;  // an update server also holds "<name>.7z"
};

inline bfmt::SourceAsset TemplateAsset(const std::string& name, const std::string& entityName = {}) {
  return {engine::bundle::AssetType::Template, name, {},
          "{\"name\":\"" + (entityName.empty() ? name : entityName) + "\"}"};
}
inline bfmt::SourceAsset TextAsset(const std::string& name, const std::string& text) {
  return {engine::bundle::AssetType::Text, name, {}, text};
}
inline bfmt::SourceAsset SceneAsset(const std::string& path, const std::string& level, const std::string& objects) {
  return {engine::bundle::AssetType::Scene, path, level, "{\"objects\":" + objects + "}"};
}

class BundleSet {
 public:
  std::string version = "1.0.0";
  std::vector<SetBundle> bundles;
  struct Scene {
    std::string level, path, config;
  };
  std::vector<Scene> scenes;
  std::vector<std::pair<std::string, std::vector<std::string>>> packages;

  SetBundle& Add(std::string name, std::vector<bfmt::SourceAsset> assets, std::vector<std::string> deps = {}) {
    bundles.push_back({std::move(name), std::move(assets), std::move(deps)});
    return bundles.back();
  }
  SetBundle* Find(const std::string& name) {
    for (auto& b : bundles)
      if (b.name == name) return &b;
    return nullptr;
  }

  // Writes everything into `dir` (the set's "AssetBundle" folder).
  void Write(const std::filesystem::path& dir) const {
    std::vector<bfmt::ManifestEntry> entries;
    Tovu::Bundle::ResourcesManifest rm;
    rm.Data.Version = 1;
    rm.Data.strVersion = version;
    for (const auto& b : bundles) {
      bfmt::SourceBundle sb;
      sb.name = b.name;
      sb.dependencies = b.deps;
      sb.assets = b.assets;
      const std::string bytes = bfmt::Encode(sb);
      Put(dir / b.name, bytes);
      entries.push_back({b.name, b.deps, engine::bundle::Md5(bytes)});
      auto& e = rm.Data.AssetBundles[b.name];
      e.AssetBundleName = b.name;
      for (const auto& a : b.assets) {
        if (a.type == engine::bundle::AssetType::Scene)
          e.Scenes.push_back(a.name);
        else
          e.Assets.push_back(a.name);
      }
      e.Size = static_cast<int64_t>(bytes.size());
      if (b.compress) {
        const auto packed = Tovu::Compress::CompressBytes(bytes);
        Put(dir / (b.name + ".7z"), *packed);
        e.IsCompress = true;
        e.CompressSize = static_cast<int64_t>(packed->size());
      }
      e.IsNative = b.native;
      e.IsPermanent = b.permanent;
      e.IsStartupLoad = b.startup;
    }
    for (const auto& s : scenes) rm.Data.Scenes[s.level] = {s.level, s.path, s.config};
    bfmt::SourceBundle main;
    main.name = "AssetBundle";
    main.assets = {{engine::bundle::AssetType::Manifest, "AssetBundleManifest", {}, bfmt::EncodeManifest(entries)}};
    Put(dir / "AssetBundle", bfmt::Encode(main));
    rm.Save((dir / "ResourcesManifest.cfg").string());
    Tovu::Bundle::ResourcesPackages rp;
    for (const auto& [name, list] : packages) rp.Data.Packages[name] = {name, list};
    rp.Save((dir / "ResourcesPackage.cfg").string());
  }

  static void Put(const std::filesystem::path& p, const std::string& bytes) {
    engine::files::WriteBytesAtomic(p, bytes.data(), bytes.size());
  }
};

}  // namespace test
