#pragma once
// Loading of assets by name: from the installed bundles or the built-in resources, as
// the load pattern says. Model templates are loaded with the source bundle released at
// once (allowUnloadAssetBundle), so the templates stay and the files close.
//
//   ResourcesManager::LoadPattern = std::make_shared<AssetBundleLoadPattern>();
//   engine::Ref<engine::bundle::TemplateAsset> car = ResourcesManager::Load<engine::bundle::TemplateAsset>("car_01");
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundle/bundle.h"
#include "resources/asset_bundle_manager.h"
#include "resources/file_helper.h"
#include "resources/load_pattern.h"

namespace Tovu::Bundle {

class ResourcesManager {
 public:
  inline static LoadPatternSlot LoadPattern;
  static constexpr const char* RESOURCES_LOCAL_DIRECTORY = "Assets/Resources/";

  // T: engine::bundle::TextAsset, BytesAsset, TemplateAsset or SettingsAsset.
  template <class T>
  static engine::Ref<T> Load(const std::string& asset, bool allowUnloadAssetBundle = true) {
    const emLoadPattern p = LoadPattern->ResourcesLoadPattern();
    engine::Ref<T> r;
    if (p == emLoadPattern::AssetBundle || p == emLoadPattern::All) {
      r = AssetBundleManager::Instance()->LoadAsset<T>(asset, allowUnloadAssetBundle);
      if (r) return r;
    }
    if (p == emLoadPattern::Original || p == emLoadPattern::All) return LoadFromResources<T>(asset);
    return r;
  }

  // The built-in resource named by the asset without "Assets/Resources/" and extension.
  template <class T>
  static engine::Ref<T> LoadFromResources(const std::string& asset) {
    return engine::bundle::LoadBuiltIn<T>(ResourcePath(asset));
  }
  static std::string ResourcePath(const std::string& asset) {
    return FileHelper::GetPathWithoutExtension(FileHelper::AbsoluteToRelativePath(RESOURCES_LOCAL_DIRECTORY, asset));
  }

  static void Unload(const std::string& asset);
  // The whole file; nothing for an empty name or a missing file; a read failure logs.
  static std::optional<std::string> LoadTextFile(const std::string& file_name);
  static std::optional<std::vector<uint8_t>> LoadByteFile(const std::string& file_name);
};

}  // namespace Tovu::Bundle
