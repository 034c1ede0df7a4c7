// bundletool: builds a bundle set from its sources and inspects bundle files.
//
//   bundletool build [--server] SRC OUT
//                              writes every bundle, "AssetBundle", "ResourcesManifest.cfg"
//                              and "ResourcesPackage.cfg" into OUT (layout of SRC:
//                              data/bundles/README.md); the same sources give the same bytes.
//                              With --server, also the ".7z" copies of "IsCompress" bundles
//                              an update server holds (the manifests are the same either way)
//   bundletool inspect FILE    prints a bundle's assets, dependencies and hash; for the
//                              main manifest, every bundle with its dependencies and hash
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/bundle/bundle.h"
#include "platform/bundle/digest.h"
#include "platform/bundle/format.h"
#include "platform/engine/files.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "resources/common.h"
#include "resources/compress.h"
#include "resources/resources_manifest.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::bundle::AssetType;
using engine::bundle::Hash128;
namespace format = engine::bundle::format;

namespace {

constexpr const char* kBundleFile = "bundle.json";
constexpr const char* kSetFile = "set.json";

int g_errors = 0;

void Fail(const std::string& msg) {
  std::cerr << "bundletool: error: " << msg << "\n";
  ++g_errors;
}
void Warn(const std::string& msg) { std::cerr << "bundletool: warning: " << msg << "\n"; }

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<Json> ReadJsonFile(const fs::path& p) {
  std::string text;
  if (!engine::files::ReadText(p, text)) {
    Fail(p.string() + ": can not be read");
    return std::nullopt;
  }
  std::string err;
  Json j = engine::json::Parse(text, &err);
  if (!j.is_object()) {
    Fail(p.string() + ": not a JSON object");
    return std::nullopt;
  }
  return j;
}

// Template names referenced ("template": name) anywhere in entity data.
void CollectRefs(const Json& node, std::set<std::string>& refs) {
  if (node.is_array()) {
    for (const Json& x : node) CollectRefs(x, refs);
    return;
  }
  if (!node.is_object()) return;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) refs.insert(Lower(it->get<std::string>()));
  if (auto it = node.find("children"); it != node.end()) CollectRefs(*it, refs);
  if (auto it = node.find("objects"); it != node.end()) CollectRefs(*it, refs);
}

struct Asset {
  format::SourceAsset src;
  fs::path file;
};

struct SourceScene {
  std::string levelName, scenePath, configName;
};

struct Bundle {
  std::string name;
  fs::path dir;
  bool isNative = true, isPermanent = false, isStartupLoad = false, isCompress = false;
  std::string mainAsset;
  std::set<std::string> deps;  // direct
  std::vector<Asset> assets;
  std::vector<SourceScene> scenes;
  std::set<std::string> templateRefs;
  std::vector<std::string> sceneObjectNames;
  std::vector<std::string> complete;  // every dependency, itself excluded
  uint64_t size = 0;
  uint64_t compressSize = 0;
  Hash128 hash;
};

bool ReadFlag(const Json& desc, const char* key, bool def, const fs::path& where) {
  const Json* v = engine::json::Find(desc, key);
  if (!v) return def;
  if (!v->is_boolean()) {
    Fail(where.string() + ": \"" + key + "\" is not a boolean");
    return def;
  }
  return v->get<bool>();
}

void AddAsset(Bundle& b, AssetType type, std::string name, std::string payload, const fs::path& file,
              std::string levelName = {}) {
  for (const auto& a : b.assets)
    if (a.src.type == type && Lower(a.src.name) == Lower(name)) {
      Fail(file.string() + ": asset '" + name + "' is already in bundle '" + b.name + "'");
      return;
    }
  b.assets.push_back({format::SourceAsset{type, std::move(name), std::move(levelName), std::move(payload)}, file});
}

void ReadScene(Bundle& b, const fs::path& file) {
  auto j = ReadJsonFile(file);
  if (!j) return;
  const std::string level = engine::json::GetString(*j, "LevelName");
  const std::string path = engine::json::GetString(*j, "ScenePath");
  if (level.empty() || path.empty()) {
    Fail(file.string() + ": a scene needs \"LevelName\" and \"ScenePath\"");
    return;
  }
  Json objects = Json::array();
  if (const Json* o = engine::json::Find(*j, "objects")) {
    if (!o->is_array()) {
      Fail(file.string() + ": \"objects\" is not an array");
      return;
    }
    objects = *o;
  }
  CollectRefs(objects, b.templateRefs);
  Tovu::Bundle::SceneConfigData config;
  Tovu::OJson list = Tovu::OJson::object();
  list["LevelName"] = level;
  if (const Json* so = engine::json::Find(*j, "SceneObjects")) list["SceneObjects"] = Tovu::OJson::parse(so->dump());
  try {
    Tovu::Bundle::ReadJson(list, config);
  } catch (const std::exception& e) {
    Fail(file.string() + ": \"SceneObjects\": " + e.what());
    return;
  }
  for (const auto& o : config.SceneObjects) b.sceneObjectNames.push_back(Lower(o.AssetName));
  const std::string configName = Tovu::Bundle::SceneConfig::GetSceneConfigPath(path);
  AddAsset(b, AssetType::Scene, path, Json{{"objects", objects}}.dump(), file, level);
  AddAsset(b, AssetType::Text, Lower(configName), Tovu::Bundle::WriteJson(config).dump(), file);
  b.scenes.push_back({level, path, configName});
}

void ReadBundleFiles(Bundle& b) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(b.dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string file = f.filename().string();
    if (file == kBundleFile || file.front() == '.' || EndsWith(file, ".md")) continue;
    auto stem = [&](const std::string& suffix) { return Lower(file.substr(0, file.size() - suffix.size())); };
    if (EndsWith(file, ".template.json")) {
      auto j = ReadJsonFile(f);
      if (!j) continue;
      CollectRefs(*j, b.templateRefs);
      AddAsset(b, AssetType::Template, stem(".template.json"), j->dump(), f);
    } else if (EndsWith(file, ".settings.json")) {
      auto j = ReadJsonFile(f);
      if (j) AddAsset(b, AssetType::Settings, stem(".settings.json"), j->dump(), f);
    } else if (EndsWith(file, ".scene.json")) {
      ReadScene(b, f);
    } else if (EndsWith(file, ".txt") || EndsWith(file, ".bytes")) {
      std::string bytes;
      if (!engine::files::ReadText(f, bytes)) {
        Fail(f.string() + ": can not be read");
        continue;
      }
      const bool text = EndsWith(file, ".txt");
      AddAsset(b, text ? AssetType::Text : AssetType::Bytes, stem(text ? ".txt" : ".bytes"), std::move(bytes), f);
    } else {
      Fail(f.string() + ": unknown asset type (see data/bundles/README.md)");
    }
  }
}

std::vector<Bundle> FindBundles(const fs::path& src) {
  std::vector<Bundle> out;
  std::vector<fs::path> descs;
  for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && it->path().filename() == kBundleFile) descs.push_back(it->path());
  std::sort(descs.begin(), descs.end());
  for (const auto& desc : descs) {
    Bundle b;
    b.dir = desc.parent_path();
    b.name = b.dir.lexically_relative(src).generic_string();
    if (b.name == "." || b.name.empty() || !Tovu::Bundle::Common::IsSafeBundleName(b.name) ||
        b.name == Tovu::Bundle::Common::MAIN_MANIFEST_FILE_NAME) {
      Fail(desc.string() + ": '" + b.name + "' can not be a bundle name");
      continue;
    }
    auto j = ReadJsonFile(desc);
    if (!j) continue;
    b.isNative = ReadFlag(*j, "IsNative", true, desc);
    b.isPermanent = ReadFlag(*j, "IsPermanent", false, desc);
    b.isStartupLoad = ReadFlag(*j, "IsStartupLoad", false, desc);
    b.isCompress = ReadFlag(*j, "IsCompress", false, desc);
    b.mainAsset = Lower(engine::json::GetString(*j, "MainAsset"));
    if (const Json* deps = engine::json::Find(*j, "Dependencies")) {
      if (!deps->is_array()) {
        Fail(desc.string() + ": \"Dependencies\" is not an array");
      } else {
        for (const Json& d : *deps) {
          if (d.is_string())
            b.deps.insert(d.get<std::string>());
          else
            Fail(desc.string() + ": a dependency is not a name");
        }
      }
    }
    ReadBundleFiles(b);
    std::sort(b.assets.begin(), b.assets.end(), [](const Asset& x, const Asset& y) {
      const bool xs = x.src.type == AssetType::Scene, ys = y.src.type == AssetType::Scene;
      if (xs != ys) return ys;  // scenes last
      if (x.src.name != y.src.name) return x.src.name < y.src.name;
      return x.src.type < y.src.type;
    });
    std::sort(b.scenes.begin(), b.scenes.end(),
              [](const SourceScene& x, const SourceScene& y) { return x.scenePath < y.scenePath; });
    if (!b.mainAsset.empty() &&
        std::none_of(b.assets.begin(), b.assets.end(), [&](const Asset& a) { return a.src.name == b.mainAsset; }))
      Fail(desc.string() + ": the main asset '" + b.mainAsset + "' is not in the bundle");
    out.push_back(std::move(b));
  }
  return out;
}

// Direct dependencies from template references; then the complete lists.
void ResolveDependencies(std::vector<Bundle>& bundles) {
  std::map<std::string, size_t> index;
  for (size_t i = 0; i < bundles.size(); ++i) index[bundles[i].name] = i;
  auto holder = [&](const std::string& name, AssetType type) -> const Bundle* {
    for (const auto& b : bundles)
      for (const auto& a : b.assets)
        if (a.src.type == type && a.src.name == name) return &b;
    return nullptr;
  };
  for (auto& b : bundles) {
    for (const auto& ref : b.templateRefs) {
      const bool own = std::any_of(b.assets.begin(), b.assets.end(), [&](const Asset& a) {
        return a.src.type == AssetType::Template && a.src.name == ref;
      });
      if (own) continue;
      if (const Bundle* h = holder(ref, AssetType::Template)) b.deps.insert(h->name);
      else Fail("bundle '" + b.name + "' refers to the template '" + ref + "', which no bundle holds");
    }
    for (const auto& name : b.sceneObjectNames)
      if (!holder(name, AssetType::Template))
        Fail("bundle '" + b.name + "' places the template '" + name + "', which no bundle holds");
    b.deps.erase(b.name);
    for (const auto& d : b.deps)
      if (!index.count(d)) Fail("bundle '" + b.name + "' depends on '" + d + "', which is not a bundle");
  }
  for (auto& b : bundles) {
    std::vector<std::string> order;
    std::set<std::string> seen{b.name};
    std::vector<std::string> path{b.name};
    std::function<void(const Bundle&)> visit = [&](const Bundle& x) {
      for (const auto& d : x.deps) {
        auto it = index.find(d);
        if (it == index.end()) continue;
        if (std::find(path.begin(), path.end(), d) != path.end()) {
          if (d == b.name) Warn("dependency cycle through '" + b.name + "' and '" + x.name + "'");
          continue;
        }
        if (!seen.insert(d).second) continue;
        path.push_back(d);
        visit(bundles[it->second]);
        path.pop_back();
        order.push_back(d);
      }
    };
    visit(b);
    b.complete = std::move(order);
  }
}

bool WriteFile(const fs::path& p, const std::string& bytes) {
  if (engine::files::WriteBytesAtomic(p, bytes.data(), bytes.size()) != engine::files::WriteResult::Ok) {
    Fail(p.string() + ": can not be written");
    return false;
  }
  return true;
}

int Build(const fs::path& src, const fs::path& out, bool server) {
  std::error_code ec;
  if (!fs::is_directory(src, ec)) {
    Fail(src.string() + ": not a folder");
    return 1;
  }
  auto set = ReadJsonFile(src / kSetFile);
  if (!set) return 1;
  auto bundles = FindBundles(src);
  ResolveDependencies(bundles);
  std::map<std::string, std::string> levels, paths;
  for (const auto& b : bundles)
    for (const auto& s : b.scenes) {
      if (!levels.emplace(s.levelName, b.name).second) Fail("scene level '" + s.levelName + "' is in two bundles");
      if (!paths.emplace(s.scenePath, b.name).second) Fail("scene path '" + s.scenePath + "' is in two bundles");
    }
  if (g_errors) return 1;

  fs::create_directories(out, ec);
  for (auto& b : bundles) {
    format::SourceBundle sb;
    sb.name = b.name;
    sb.mainAsset = b.mainAsset;
    sb.dependencies.assign(b.deps.begin(), b.deps.end());
    for (const auto& a : b.assets) sb.assets.push_back(a.src);
    const std::string bytes = format::Encode(sb);
    if (!WriteFile(out / b.name, bytes)) return 1;
    b.size = bytes.size();
    b.hash = engine::bundle::Md5(bytes);
    if (b.isCompress) {
      const auto packed = Tovu::Compress::CompressBytes(bytes);
      if (!packed) {
        Fail("bundle '" + b.name + "' can not be compressed");
        return 1;
      }
      b.compressSize = packed->size();
      if (server && !WriteFile(out / Tovu::Compress::GetCompressFileName(b.name), *packed)) return 1;
    }
  }

  std::vector<format::ManifestEntry> entries;
  for (const auto& b : bundles) entries.push_back({b.name, b.complete, b.hash});
  format::SourceBundle main;
  main.name = std::string(Tovu::Bundle::Common::MAIN_MANIFEST_FILE_NAME);
  main.assets.push_back(
      {AssetType::Manifest, std::string(format::kManifestAssetName), {}, format::EncodeManifest(entries)});
  if (!WriteFile(out / Tovu::Bundle::Common::MAIN_MANIFEST_FILE_NAME, format::Encode(main))) return 1;

  Tovu::Bundle::ResourcesManifest rm;
  rm.Data.Version = engine::json::GetInt(*set, "Version", 1);
  rm.Data.strVersion = engine::json::GetString(*set, "strVersion", "1.0.0");
  rm.Data.IsAllNative = std::all_of(bundles.begin(), bundles.end(), [](const Bundle& b) { return b.isNative; });
  rm.Data.IsAllCompress = !bundles.empty() && std::all_of(bundles.begin(), bundles.end(), [](const Bundle& b) { return b.isCompress; });
  for (const auto& b : bundles) {
    auto& e = rm.Data.AssetBundles[b.name];
    e.AssetBundleName = b.name;
    for (const auto& a : b.assets)
      if (a.src.type != AssetType::Scene) e.Assets.push_back(Lower(a.src.name));
    for (const auto& s : b.scenes) e.Scenes.push_back(s.scenePath);
    e.Size = static_cast<int64_t>(b.size);
    e.CompressSize = static_cast<int64_t>(b.compressSize);
    e.IsCompress = b.isCompress;
    e.IsNative = b.isNative;
    e.IsPermanent = b.isPermanent;
    e.IsStartupLoad = b.isStartupLoad;
    for (const auto& s : b.scenes) rm.Data.Scenes[s.levelName] = {s.levelName, s.scenePath, s.configName};
  }
  if (!rm.Save((out / Tovu::Bundle::Common::RESOURCES_MANIFEST_FILE_NAME).string())) {
    Fail("ResourcesManifest.cfg can not be written");
    return 1;
  }

  Tovu::Bundle::ResourcesPackages rp;
  if (const Json* packages = engine::json::Find(*set, "Packages"); packages && packages->is_object()) {
    for (const auto& [name, list] : packages->items()) {
      auto& p = rp.Data.Packages[name];
      p.Name = name;
      if (!list.is_array()) {
        Fail("package '" + name + "' is not a list of asset names");
        continue;
      }
      for (const Json& a : list) {
        const std::string asset = a.is_string() ? Lower(a.get<std::string>()) : std::string();
        if (!rm.AssetTable) rm.Build();
        if (asset.empty() || !rm.AssetTable->count(asset)) Fail("package '" + name + "' lists an unknown asset");
        else p.AssetList.push_back(asset);
      }
    }
  }
  if (g_errors) return 1;
  if (!rp.Save((out / Tovu::Bundle::Common::RESOURCES_PACKAGE_FILE_NAME).string())) {
    Fail("ResourcesPackage.cfg can not be written");
    return 1;
  }
  std::cout << "bundletool: " << bundles.size() << " bundles written to " << out.string() << "\n";
  return 0;
}

// The main manifest of the set a bundle file sits in, when one is found above it.
std::optional<std::pair<fs::path, engine::Ref<engine::bundle::BundleManifest>>> FindSetManifest(const fs::path& file) {
  for (fs::path dir = fs::absolute(file).parent_path(); !dir.empty(); dir = dir.parent_path()) {
    const fs::path main = dir / "AssetBundle";
    if (main != fs::absolute(file) && engine::files::IsFile(main)) {
      auto m = Tovu::Bundle::Common::LoadMainManifestByPath(main.string());
      if (m) return std::make_pair(dir, m);
    }
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s.empty() ? "(none)" : s;
}

int Inspect(const fs::path& file) {
  auto b = engine::bundle::Bundle::Open(file);
  if (!b) return 1;
  const auto hash = engine::bundle::Md5File(file);
  std::cout << "bundle:       " << b->name() << "\n";
  std::cout << "file:         " << file.string() << " (" << engine::files::Size(file) << " bytes)\n";
  std::cout << "hash:         " << (hash ? hash->ToString() : std::string("(unreadable)")) << "\n";
  if (!b->mainAsset().empty()) std::cout << "main asset:   " << b->mainAsset() << "\n";
  std::cout << "dependencies: " << Join(b->dependencies()) << "\n";
  if (auto set = FindSetManifest(file)) {
    const std::string rel = fs::absolute(file).lexically_relative(set->first).generic_string();
    if (set->second->Contains(rel))
      std::cout << "all dependencies: " << Join(set->second->GetAllDependencies(rel)) << "\n";
  }
  std::cout << "assets:\n";
  for (const auto& e : b->entries()) {
    std::cout << "  " << engine::bundle::TypeName(e.type) << "  " << e.name;
    if (e.type == AssetType::Scene) std::cout << "  level " << e.levelName;
    std::cout << "  " << e.size << " bytes\n";
  }
  if (auto m = b->LoadAsset<engine::bundle::BundleManifest>(format::kManifestAssetName)) {
    std::cout << "bundles:\n";
    for (const auto& name : m->GetAllAssetBundles())
      std::cout << "  " << name << "  hash " << m->GetAssetBundleHash(name).ToString()
                << "  dependencies: " << Join(m->GetAllDependencies(name)) << "\n";
  }
  b->Unload(true);
  return 0;
}

int Usage() {
  std::cerr << "usage: bundletool build [--server] SRC OUT\n       bundletool inspect FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  try {
    if (cmd == "build" && argc == 4) return Build(argv[2], argv[3], false);
    if (cmd == "build" && argc == 5 && std::string(argv[2]) == "--server") return Build(argv[3], argv[4], true);
    if (cmd == "inspect" && argc == 3) return Inspect(argv[2]);
  } catch (const std::exception& e) {
    Fail(e.what());
    return 1;
  }
  return Usage();
}
