#pragma once
// First-run installation and upgrade of the installed bundle set: single-file copies from
// the packaged folder, batches of them, and the comparison of two bundle sets.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/singleton.h"
#include "platform/engine/entity.h"
#include "platform/engine/routine.h"
#include "resources/common.h"
#include "resources/error_codes.h"
#include "resources/file_order_map.h"
#include "resources/resources_manifest.h"

namespace Tovu::Bundle {

// One copy of a packaged file into a file path.
class StreamingAssetsCopy {
 public:
  bool isDone = false;
  emIOOperateCode resultCode = emIOOperateCode::Succeed;
  std::string error;  // the packaged-file loader's error text, or empty
  bool sync = true;   // false: the caller syncs the file with others before it counts

  void SetResult(bool done, emIOOperateCode result, std::string err) {
    isDone = done;
    resultCode = result;
    error = std::move(err);
  }
  // Reads `src` through the packaged-file loader and writes what arrived to `dest`
  // (an empty file when nothing did). The object must outlive the routine.
  engine::Routine Copy(std::string src, std::string dest);
};

// Copies packaged bundles into the installed folder: at most MAX_PARALLEL_COUNT at a
// time, at most one new copy a frame; the first failure stops the rest. The copies do not
// wait for the disk: the caller syncs `written` in one pass before anything names them.
class AssetBundleBatchCopy : public engine::Component {
  ENGINE_COMPONENT(AssetBundleBatchCopy)

 public:
  using Callback = std::function<void(AssetBundleBatchCopy&)>;
  static constexpr int MAX_PARALLEL_COUNT = 30;

  bool isDone = false;
  emIOOperateCode resultCode = emIOOperateCode::Succeed;
  int32_t total = 0;
  int32_t progress = 0;
  std::set<std::string> copy_list_;
  std::vector<std::string> written;  // paths of the finished copies, not yet synced

  // A new scene object "AssetBundleBatchCopy" (kept across scene loads) with the component.
  static AssetBundleBatchCopy* Create();
  static void Destroy(AssetBundleBatchCopy* copy);
  void SetResult(bool done, emIOOperateCode result) {
    isDone = done;
    resultCode = result;
  }
  // Run to its end by the caller; the copies run on this component.
  engine::Routine StartBatchCopy(std::vector<std::string> files, Callback callback);
  engine::Routine StartCopyInitialFile(std::string local_name, Callback callback);
};

class ComparisonUtils {
 public:
  enum class emCompareMode { OnlyInitial = 0, All = 1 };

  // Bundles to fetch and bundles to delete, going from the old set to the new one.
  static void CompareAndCalcDifferenceFiles(std::vector<std::string>& download_files,
                                            std::vector<std::string>& delete_files,
                                            const AssetBundleManifest* old_manifest,
                                            const AssetBundleManifest* new_manifest,
                                            const ResourcesManifest* old_resourcesmanifest,
                                            const ResourcesManifest* new_resourcesmanifest, emCompareMode compareMode);
  // Appends, in file order, every native bundle whose installed file is missing.
  static void CompareAndCalcRecoverFiles(std::vector<std::string>& recover_files,
                                         const ResourcesManifest* resourcesmanifest);
  static void _SetDictionaryBit(FileOrderMap<int>& dic, const std::string& name, int bit);
};

}  // namespace Tovu::Bundle
