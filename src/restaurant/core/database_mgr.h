#pragma once
// The save file: one JSON document per application version in the persistent folder,
// read once on first use and written whole from a fresh snapshot of the live managers.
//
// Writes go to a temporary file in the same folder that is flushed and renamed over the
// save, after the previous save was copied to "<save>.bak"; so a crash leaves a whole
// file behind. A save that cannot be used (empty, cut short, too large, not a record)
// is moved aside and logged, and the backup is tried; without a usable one the game
// starts afresh. The five newest broken files are kept as "<save>.corrupt.1" (newest) to
// "<save>.corrupt.5". Restored values that the game does not allow (levels past their
// caps, unknown lock modes, impossible dates, negative amounts, a restaurant without an
// unlocked machine) are brought into range with a warning.
#include <cstddef>
#include <cstdint>
#include <string>

#include "restaurant/core/lazy_singleton.h"
#include "restaurant/core/save_info.h"

namespace Tovu::Restaurant {

class DatabaseMGR {
 public:
  static DatabaseMGR& Instance() { return LazySingleton<DatabaseMGR>::Instance(); }

  // A save file is never this large; a larger one is not read.
  static constexpr uint64_t kMaxSaveBytes = 1u << 20;

  SceneSaveInfo sceneInfo;  // loaded at start, later the latest snapshot
  bool hasDB = false;       // a usable save was read at start

  void LoadSceneInfo();
  // "<persistent folder>/brackenfold<version>.json"; `fix` gives the form LoadText reads.
  std::string GetPath(bool fix) const;
  // Takes a snapshot and makes it the current record; writes it when the first guide
  // is finished. Before the world is built (no first guide yet) it does nothing, so an
  // early pause keeps the loaded record. During a restaurant switch the snapshot holds
  // the new restaurant at its start. It never throws: a record that cannot be written
  // is logged and the file keeps the last good save.
  void SaveSceneInfo();
  // Saves of this run that found no way to the file.
  size_t FailedSaveCount() const { return failedSaves_; }

 private:
  friend class LazySingleton<DatabaseMGR>;
  DatabaseMGR();
  bool TryLoad(const std::string& file);
  void MoveAside(const std::string& file, const std::string& reason);
  void Restore(SceneSaveInfo& info) const;
  bool fileIsGood_ = false;  // the save file holds a usable record we may back up
  size_t failedSaves_ = 0;
};

}  // namespace Tovu::Restaurant
