#pragma once
// The configuration records of a bundle set: the resources manifest
// ("ResourcesManifest.cfg"), the package list ("ResourcesPackage.cfg") and a bundle
// scene's object list, with the lookup tables built from the resources manifest.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "resources/file_order_map.h"
#include "resources/json_file.h"

namespace Tovu::Bundle {

struct ResourcesManifestData {
  struct AssetBundle {
    std::string AssetBundleName;
    std::vector<std::string> Assets;  // lower case, as the loaders look them up
    std::vector<std::string> Scenes;  // scene paths
    int64_t Size = 0;
    int64_t CompressSize = 0;
    bool IsCompress = false;
    bool IsNative = false;
    bool IsPermanent = false;
    bool IsStartupLoad = false;
  };
  struct Scene {
    std::string SceneLevelName;
    std::string ScenePath;
    std::string SceneConfigPath;
  };

  int32_t Version = 0;
  std::string strVersion;
  bool IsAllNative = false;
  bool IsAllCompress = false;
  FileOrderMap<AssetBundle> AssetBundles;  // bundle name -> entry
  FileOrderMap<Scene> Scenes;              // level name -> entry
};
void ReadJson(const OJson& j, ResourcesManifestData& r);
OJson WriteJson(const ResourcesManifestData& r);

class ResourcesManifest {
 public:
  ResourcesManifestData Data;
  // Absent until the first successful Load (or Build).
  std::optional<std::unordered_map<std::string, std::vector<std::string>>> AssetTable;
  std::optional<std::unordered_map<std::string, std::string>> SceneTable;

  // Reads Data; entries whose name is unsafe as a path, or whose key differs from
  // "AssetBundleName", are left out with an error line each. On failure the object
  // keeps what it had.
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  void Build();

  const ResourcesManifestData::AssetBundle* Find(const std::string& bundleName) const;
  const ResourcesManifestData::Scene* FindScene(const std::string& levelName) const;
  // A copy of the asset's bundle list, in file order (the name is taken as given).
  std::vector<std::string> GetAllAssetBundleName(const std::string& asset) const;
  std::string GetAssetBundleNameByScene(const std::string& scenePath) const;
  std::string GetAssetBundleNameBySceneLevelName(const std::string& levelName) const;
  bool IsPermanent(const std::string& bundleName) const;
  // 0 for an unknown bundle (and for a negative value in the file).
  int64_t GetAssetBundleSize(const std::string& bundleName) const;
  int64_t GetAssetBundleCompressSize(const std::string& bundleName) const;
};

struct ResourcesPackagesData {
  struct Package {
    std::string Name;
    std::vector<std::string> AssetList;
  };
  FileOrderMap<Package> Packages;
};
void ReadJson(const OJson& j, ResourcesPackagesData& r);
OJson WriteJson(const ResourcesPackagesData& r);

class ResourcesPackages {
 public:
  ResourcesPackagesData Data;
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  const ResourcesPackagesData::Package* Find(const std::string& packageName) const;
};

struct SceneConfigData {
  struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vector3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    operator engine::Vector3() const { return {x, y, z}; }
  };
  struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit Quaternion(const engine::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    operator engine::Quaternion() const { return {x, y, z, w}; }
  };
  struct SceneObject {
    std::string AssetName;
    Vector3 Position;
    Vector3 Scale{1, 1, 1};
    Quaternion Rotation;
    std::string ParentName;
  };
  std::string LevelName;
  std::vector<SceneObject> SceneObjects;
};
// "Position", "Scale" and "Rotation" are required of every object.
void ReadJson(const OJson& j, SceneConfigData& r);
OJson WriteJson(const SceneConfigData& r);

class SceneConfig {
 public:
  static constexpr const char* EXTENSION_NAME = ".txt";
  SceneConfigData Data;
  bool Load(const std::string& path);
  bool LoadFromString(const std::string& text);
  bool Save(const std::string& path) const;
  // scenePath + "Config.txt".
  static std::string GetSceneConfigPath(const std::string& scenePath);
};

}  // namespace Tovu::Bundle
