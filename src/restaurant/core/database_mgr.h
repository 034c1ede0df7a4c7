#pragma once
// The save file: one JSON document per application version in the persistent folder,
// read once on first use and written whole from a fresh snapshot of the live managers.
//
// The frame only takes the snapshot: a worker writes it as JSON to a temporary file in
// the same folder, syncs it, keeps the previous save as "<save>.bak" (a second name for
// it, not a copy), renames the new file over the save and syncs the folder; so a kill
// at any moment leaves a whole file behind. One write runs at a time, and a snapshot
// taken meanwhile replaces one still waiting. The quit waits for both. A save that
// cannot be used (empty, cut short, too large, not a record) is moved aside and logged,
// and the backup is tried; without a usable one the game starts afresh. The five newest
// broken files are kept as "<save>.corrupt.1" (newest) to "<save>.corrupt.5". Restored
// values that the game does not allow (levels past their caps, unknown lock modes,
// impossible dates, negative amounts, a restaurant without an unlocked machine) are
// brought into range with a warning.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "restaurant/core/instances.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

class DatabaseMGR {
 public:
  static DatabaseMGR& Instance() { return Instances::Get<DatabaseMGR>(); }

  // A save file is never this large; a larger one is not read.
  static constexpr uint64_t kMaxSaveBytes = 1u << 20;

  SceneSaveInfo sceneInfo;  // loaded at start, later the latest snapshot
  bool hasDB = false;       // a usable save was read at start

  void LoadSceneInfo();
  // "<persistent folder>/brackenfold<version>.json"; `fix` gives the form LoadText reads.
  std::string GetPath(bool fix) const;
  // Takes a snapshot and makes it the current record; when the first guide is finished
  // hands it to a worker to be written. Before the world is built (no first guide yet)
  // it does nothing, so an early pause keeps the loaded record. During a restaurant
  // switch the snapshot holds the new restaurant at its start. It never throws: a
  // record that cannot be written is logged on the main thread (at a later frame, save
  // or wait) and counted, and the file keeps the last good save.
  void SaveSceneInfo();
  // Waits for the write in flight and the one waiting, then logs how they went. The
  // quit waits on it; so must anything that reads the file. Main thread.
  void WaitForSave();
  // Saves that could not be written since the start (a record that is no JSON, a
  // failed write), the ones still being logged included.
  size_t FailedSaveCount() const;

  ~DatabaseMGR();

 private:
  friend class Instances;
  struct Writer;
  struct Handed;
  DatabaseMGR();
  bool TryLoad(const std::string& file);
  void MoveAside(const std::string& file, const std::string& reason);
  void Restore(SceneSaveInfo& info) const;
  std::shared_ptr<Writer> writer_;  // shared with the worker writing the file
};

}  // namespace Tovu::Restaurant
