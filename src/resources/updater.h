#pragma once
// Brings the installed bundle set up to the version an update server holds.
//
//   auto* u = entity->AddComponent<Updater>();
//   u->OnDone.Add([](Updater& u) { ... u.IsFailed(), u.ErrorCode ... });
//   u->StartUpdate("http://host:8000/");
//
// One run, a routine stepped once per frame on this component: Initialize (the scratch
// folder "UpdaterCache"), VerifyURL (the first base URL whose "AssetBundle/" answers),
// DownloadMainConfig (the three configuration files into the scratch folder),
// UpdateAssetBundle (compare the installed and the new manifests and download the new and
// changed bundles into the scratch folder), CopyCacheFile (one commit through
// UpdateJournal: move the downloaded bundles into the installed folder, then the
// configuration files, then delete the bundles that left the set), Dispose (delete the
// scratch folder and relaunch the bundle manager), then Completed or Failed. The first
// error skips the rest up to Dispose. Nothing installed changes before CopyCacheFile, so
// a run that fails, is cancelled or is killed before it leaves the installed set as it
// was; a commit that fails or is killed part way is ended by the bundle manager's next
// start (or the next run's Initialize), so the installed set is always one whole set.
// A run that fails, is cancelled or aborted keeps "DownloadCache.cfg" in the scratch
// folder, so the next run does not fetch the bundles it already has again.
//
// The progress is a 32-bit float in [0, 1] that never decreases during a run (per-state
// weight and base in STATE_PROGRESS_RATIO); the end states keep the last value. Main
// thread only; the URL check and the downloads run on their own threads and are polled.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/delegate.h"
#include "platform/engine/entity.h"
#include "platform/engine/routine.h"
#include "resources/error_codes.h"

namespace Tovu {
class URLVerifier;
class FileDownload;
}  // namespace Tovu

namespace Tovu::Bundle {

class AssetBundleDownloader;

class Updater : public engine::Component {
  ENGINE_COMPONENT(Updater)

 public:
  enum class emState : int {
    None = 0,
    Initialize = 1,
    VerifyURL = 2,
    DownloadMainConfig = 3,
    UpdateAssetBundle = 4,
    CopyCacheFile = 5,
    Dispose = 6,
    Completed = 7,
    Failed = 8,
    Cancel = 9,
    Abort = 10,
    Max = 11,
  };
  struct StateRatio {
    float weight, base;
  };
  // progress = current / total * weight + base of the current state's row.
  static constexpr std::array<StateRatio, 11> STATE_PROGRESS_RATIO = {{
      {0.0f, 0.0f},      // None
      {0.025f, 0.0f},    // Initialize
      {0.025f, 0.025f},  // VerifyURL
      {0.025f, 0.05f},   // DownloadMainConfig
      {0.85f, 0.1f},     // UpdateAssetBundle
      {0.025f, 0.95f},   // CopyCacheFile
      {0.025f, 0.975f},  // Dispose
      {0.0f, 1.0f},      // Completed
      {0.0f, 1.0f},      // Failed
      {0.0f, 1.0f},      // Cancel
      {0.0f, 1.0f},      // Abort
  }};
  static std::string_view StateName(emState state);

  // A multicast event whose handlers may be added and removed from any thread; a raise
  // calls the handlers present when it starts, outside the lock.
  class Event {
   public:
    using Handler = Delegate<void(Updater&)>;
    void Add(Handler handler);
    bool Remove(const Handler& handler);
    size_t Count() const;
    void Invoke(Updater& updater) const;

   private:
    mutable std::mutex mutex_;
    MulticastDelegate<void(Updater&)> handlers_;
  };

  Event OnUpdate;  // the state or the progress changed
  Event OnDone;    // a run ended (completed, failed, cancelled or aborted)
  bool IsDone = false;
  emErrorCode ErrorCode = emErrorCode::None;
  bool IsFailed() const { return ErrorCode != emErrorCode::None; }
  emState CurrentState = emState::None;
  float CurrentProgress = 0.0f;

  // Refused (false, nothing changes) unless the bundle manager is ready with its
  // manifests loaded and no run is active.
  bool StartUpdate(const std::string& url);
  bool StartUpdate(std::vector<std::string> url_group);
  // Starts again with the same base URLs once a run has ended.
  bool RestartUpdate();
  // Clears IsDone, ErrorCode, the state, the progress and the URL; no routine changes.
  void Reset();
  void CancelUpdate();
  void AbortUpdate();

  // Moves one file of the scratch folder into the installed folder, replacing the file
  // there; a failure raises WriteException when `required`. False on failure.
  bool CutCacheFileToNative(const std::string& file, bool required = true);
  void UpdateState(emState state);
  void Done();

  const std::vector<std::string>& url_group() const { return url_group_; }
  // The download URL that answered the check; empty before.
  const std::string& current_url() const { return current_url_; }

  Updater();
  ~Updater() override;
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Routine UpdateRoutine(uint64_t run);
  engine::Routine Initialize(uint64_t run);
  engine::Routine VerifyURL(uint64_t run);
  engine::Routine DownloadMainConfig(uint64_t run);
  engine::Routine UpdateAssetBundle(uint64_t run);
  void CopyCacheFile(uint64_t run);
  engine::Routine Dispose(uint64_t run);

  // Progress (current of total) of the current state; false once this run is over (a
  // handler cancelled or restarted it).
  bool Progress(uint64_t run, float current, float total);
  bool Raise(uint64_t run);
  void Error(emErrorCode code, const std::string& message = {});
  void SaveDownloadCache();
  void Stop(emState end, bool cancel);
  void DropTransfers(bool cancel);

  std::vector<std::string> url_group_;
  std::string current_url_;
  std::unique_ptr<URLVerifier> verifier_;
  std::shared_ptr<FileDownload> file_download_;
  std::shared_ptr<AssetBundleDownloader> ab_download_;
  std::vector<std::string> staged_;           // bundles waiting in the scratch folder
  std::vector<std::string> pending_deletes_;  // installed bundles that left the set
  uint64_t run_ = 0;
};

}  // namespace Tovu::Bundle
