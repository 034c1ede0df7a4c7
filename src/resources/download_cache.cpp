#include "resources/download_cache.h"

#include "resources/common.h"

namespace Tovu::Bundle {

void ReadJson(const OJson& j, DownloadCacheData& r) {
  json_field::RequireObject(j, "download cache");
  if (const OJson* bundles = json_field::Object(j, "AssetBundles")) {
    for (const auto& [key, v] : bundles->items()) {
      json_field::RequireObject(v, "a download cache entry");
      DownloadCacheData::AssetBundle& e = r.AssetBundles[key];
      e = {};
      json_field::Read(v, "AssetBundleName", e.AssetBundleName);
      json_field::Read(v, "Hash", e.Hash);
    }
  }
}

OJson WriteJson(const DownloadCacheData& r) {
  OJson bundles = OJson::object();
  for (const auto& [key, e] : r.AssetBundles)
    bundles[key] = OJson{{"AssetBundleName", e.AssetBundleName}, {"Hash", e.Hash}};
  OJson j;
  j["AssetBundles"] = std::move(bundles);
  return j;
}

bool DownloadCache::Load(const std::string& file_name) {
  DownloadCacheData data;
  if (!JsonFileReader::ReadFromFile(data, file_name)) return false;
  data.AssetBundles.EraseIf([&](const std::string& key, const DownloadCacheData::AssetBundle& e) {
    return !Common::AcceptBundleEntry("DownloadCache '" + file_name + "'", key, e.AssetBundleName);
  });
  Data = std::move(data);
  return true;
}

bool DownloadCache::Save(const std::string& file_name) const { return JsonFileWriter::WriteToFile(Data, file_name); }

std::optional<std::string> DownloadCache::GetHash(const std::string& name) const {
  const auto* e = Data.AssetBundles.Find(name);
  if (!e) return std::nullopt;
  return e->Hash;
}

}  // namespace Tovu::Bundle
