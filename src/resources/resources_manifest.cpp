#include "resources/resources_manifest.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "resources/common.h"

namespace Tovu::Bundle {

using json_field::Read;

namespace {
constexpr const char* kTag = "bundle";

OJson Vec(const SceneConfigData::Vector3& v) { return OJson{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

void ReadVec(const OJson& o, const char* key, SceneConfigData::Vector3& v) {
  const OJson* m = json_field::Object(o, key);
  if (!m) throw JsonFieldError(std::string("scene object without \"") + key + "\"");
  Read(*m, "x", v.x);
  Read(*m, "y", v.y);
  Read(*m, "z", v.z);
}
}  // namespace

// ---------------------------------------------------------------- resources manifest

void ReadJson(const OJson& j, ResourcesManifestData& r) {
  json_field::RequireObject(j, "resources manifest");
  Read(j, "Version", r.Version);
  Read(j, "strVersion", r.strVersion);
  Read(j, "IsAllNative", r.IsAllNative);
  Read(j, "IsAllCompress", r.IsAllCompress);
  if (const OJson* bundles = json_field::Object(j, "AssetBundles")) {
    for (const auto& [key, v] : bundles->items()) {
      json_field::RequireObject(v, "a bundle entry");
      ResourcesManifestData::AssetBundle& e = r.AssetBundles[key];
      e = {};
      Read(v, "AssetBundleName", e.AssetBundleName);
      Read(v, "Assets", e.Assets);
      Read(v, "Scenes", e.Scenes);
      Read(v, "Size", e.Size);
      Read(v, "CompressSize", e.CompressSize);
      Read(v, "IsCompress", e.IsCompress);
      Read(v, "IsNative", e.IsNative);
      Read(v, "IsPermanent", e.IsPermanent);
      Read(v, "IsStartupLoad", e.IsStartupLoad);
    }
  }
  if (const OJson* scenes = json_field::Object(j, "Scenes")) {
    for (const auto& [key, v] : scenes->items()) {
      json_field::RequireObject(v, "a scene entry");
      ResourcesManifestData::Scene& s = r.Scenes[key];
      s = {};
      Read(v, "SceneLevelName", s.SceneLevelName);
      Read(v, "ScenePath", s.ScenePath);
      Read(v, "SceneConfigPath", s.SceneConfigPath);
    }
  }
}

OJson WriteJson(const ResourcesManifestData& r) {
  OJson j;
  j["Version"] = r.Version;
  j["strVersion"] = r.strVersion;
  j["IsAllNative"] = r.IsAllNative;
  j["IsAllCompress"] = r.IsAllCompress;
  OJson bundles = OJson::object();
  for (const auto& [key, e] : r.AssetBundles) {
    OJson b;
    b["AssetBundleName"] = e.AssetBundleName;
    b["Assets"] = e.Assets;
    b["Scenes"] = e.Scenes;
    b["Size"] = e.Size;
    b["CompressSize"] = e.CompressSize;
    b["IsCompress"] = e.IsCompress;
    b["IsNative"] = e.IsNative;
    b["IsPermanent"] = e.IsPermanent;
    b["IsStartupLoad"] = e.IsStartupLoad;
    bundles[key] = std::move(b);
  }
  j["AssetBundles"] = std::move(bundles);
  OJson scenes = OJson::object();
  for (const auto& [key, s] : r.Scenes)
    scenes[key] = OJson{{"SceneLevelName", s.SceneLevelName}, {"ScenePath", s.ScenePath},
                        {"SceneConfigPath", s.SceneConfigPath}};
  j["Scenes"] = std::move(scenes);
  return j;
}

bool ResourcesManifest::Load(const std::string& path) {
  ResourcesManifestData data;
  if (!JsonFileReader::ReadFromFile(data, path)) return false;
  data.AssetBundles.EraseIf([&](const std::string& key, const ResourcesManifestData::AssetBundle& e) {
    return !Common::AcceptBundleEntry("ResourcesManifest '" + path + "'", key, e.AssetBundleName);
  });
  Data = std::move(data);
  Build();
  return true;
}

bool ResourcesManifest::Save(const std::string& path) const { return JsonFileWriter::WriteToFile(Data, path); }

void ResourcesManifest::Build() {
  std::unordered_map<std::string, std::vector<std::string>> assets;
  std::unordered_map<std::string, std::string> scenes;
  for (const auto& [key, e] : Data.AssetBundles) {
    for (const auto& a : e.Assets) assets[a].push_back(e.AssetBundleName);
    for (const auto& s : e.Scenes) scenes.emplace(s, e.AssetBundleName);
  }
  AssetTable = std::move(assets);
  SceneTable = std::move(scenes);
}

const ResourcesManifestData::AssetBundle* ResourcesManifest::Find(const std::string& bundleName) const {
  return Data.AssetBundles.Find(bundleName);
}

const ResourcesManifestData::Scene* ResourcesManifest::FindScene(const std::string& levelName) const {
  return Data.Scenes.Find(levelName);
}

std::vector<std::string> ResourcesManifest::GetAllAssetBundleName(const std::string& asset) const {
  if (!AssetTable) return {};
  auto it = AssetTable->find(asset);
  return it == AssetTable->end() ? std::vector<std::string>{} : it->second;
}

std::string ResourcesManifest::GetAssetBundleNameByScene(const std::string& scenePath) const {
  if (!SceneTable) return {};
  auto it = SceneTable->find(scenePath);
  return it == SceneTable->end() ? std::string() : it->second;
}

std::string ResourcesManifest::GetAssetBundleNameBySceneLevelName(const std::string& levelName) const {
  const auto* s = FindScene(levelName);
  return s ? GetAssetBundleNameByScene(s->ScenePath) : std::string();
}

bool ResourcesManifest::IsPermanent(const std::string& bundleName) const {
  const auto* e = Find(bundleName);
  return e && (e->IsPermanent || e->IsStartupLoad);
}

int64_t ResourcesManifest::GetAssetBundleSize(const std::string& bundleName) const {
  const auto* e = Find(bundleName);
  return e ? std::max<int64_t>(0, e->Size) : 0;
}

int64_t ResourcesManifest::GetAssetBundleCompressSize(const std::string& bundleName) const {
  const auto* e = Find(bundleName);
  return e ? std::max<int64_t>(0, e->CompressSize) : 0;
}

// ---------------------------------------------------------------- package list

void ReadJson(const OJson& j, ResourcesPackagesData& r) {
  json_field::RequireObject(j, "package list");
  if (const OJson* packages = json_field::Object(j, "Packages")) {
    for (const auto& [key, v] : packages->items()) {
      json_field::RequireObject(v, "a package");
      ResourcesPackagesData::Package& p = r.Packages[key];
      p = {};
      Read(v, "Name", p.Name);
      Read(v, "AssetList", p.AssetList);
    }
  }
}

OJson WriteJson(const ResourcesPackagesData& r) {
  OJson packages = OJson::object();
  for (const auto& [key, p] : r.Packages) packages[key] = OJson{{"Name", p.Name}, {"AssetList", p.AssetList}};
  OJson j;
  j["Packages"] = std::move(packages);
  return j;
}

bool ResourcesPackages::Load(const std::string& path) { return JsonFileReader::ReadFromFile(Data, path); }
bool ResourcesPackages::Save(const std::string& path) const { return JsonFileWriter::WriteToFile(Data, path); }
const ResourcesPackagesData::Package* ResourcesPackages::Find(const std::string& packageName) const {
  return Data.Packages.Find(packageName);
}

// ---------------------------------------------------------------- scene object list

void ReadJson(const OJson& j, SceneConfigData& r) {
  json_field::RequireObject(j, "scene object list");
  Read(j, "LevelName", r.LevelName);
  if (const OJson* list = json_field::Array(j, "SceneObjects")) {
    for (const OJson& o : *list) {
      json_field::RequireObject(o, "a scene object");
      SceneConfigData::SceneObject s;
      Read(o, "AssetName", s.AssetName);
      ReadVec(o, "Position", s.Position);
      ReadVec(o, "Scale", s.Scale);
      const OJson* q = json_field::Object(o, "Rotation");
      if (!q) throw JsonFieldError("scene object without \"Rotation\"");
      Read(*q, "x", s.Rotation.x);
      Read(*q, "y", s.Rotation.y);
      Read(*q, "z", s.Rotation.z);
      Read(*q, "w", s.Rotation.w);
      Read(o, "ParentName", s.ParentName);
      r.SceneObjects.push_back(std::move(s));
    }
  }
}

OJson WriteJson(const SceneConfigData& r) {
  OJson list = OJson::array();
  for (const auto& s : r.SceneObjects) {
    OJson o;
    o["AssetName"] = s.AssetName;
    o["Position"] = Vec(s.Position);
    o["Scale"] = Vec(s.Scale);
    o["Rotation"] = OJson{{"x", s.Rotation.x}, {"y", s.Rotation.y}, {"z", s.Rotation.z}, {"w", s.Rotation.w}};
    o["ParentName"] = s.ParentName;
    list.push_back(std::move(o));
  }
  OJson j;
  j["LevelName"] = r.LevelName;
  j["SceneObjects"] = std::move(list);
  return j;
}

bool SceneConfig::Load(const std::string& path) { return JsonFileReader::ReadFromFile(Data, path); }
bool SceneConfig::LoadFromString(const std::string& text) { return JsonFileReader::ReadFromString(Data, text); }
bool SceneConfig::Save(const std::string& path) const { return JsonFileWriter::WriteToFile(Data, path); }
std::string SceneConfig::GetSceneConfigPath(const std::string& scenePath) { return scenePath + "Config.txt"; }

}  // namespace Tovu::Bundle
