#pragma once
// "DownloadCache.cfg": bundles an unfinished update had already downloaded completely,
// with the hash each had in that update's main manifest.
//   {"AssetBundles": {"models/cars": {"AssetBundleName": "models/cars", "Hash": "9e10..."}}}
// Entries whose name is unsafe as a path, or whose key differs from "AssetBundleName",
// are left out when reading (one error line each).
#include <optional>
#include <string>

#include "resources/file_order_map.h"
#include "resources/json_file.h"

namespace Tovu::Bundle {

struct DownloadCacheData {
  struct AssetBundle {
    std::string AssetBundleName;
    std::string Hash;
  };
  FileOrderMap<AssetBundle> AssetBundles;
};
void ReadJson(const OJson& j, DownloadCacheData& r);
OJson WriteJson(const DownloadCacheData& r);

class DownloadCache {
 public:
  DownloadCacheData Data;

  // False, with Data unchanged, when the file is missing, empty or unreadable.
  bool Load(const std::string& file_name);
  bool Save(const std::string& file_name) const;
  bool HasData() const { return !Data.AssetBundles.empty(); }
  bool IsExist(const std::string& name) const { return Data.AssetBundles.Contains(name); }
  std::optional<std::string> GetHash(const std::string& name) const;
};

}  // namespace Tovu::Bundle
