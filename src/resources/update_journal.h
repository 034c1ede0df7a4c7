#pragma once
// How an update puts its new set in place: "UpdaterCache/UpdateJournal.cfg".
//
// The update stages its new bundles and configuration files in the scratch folder, then
// commits them: it writes this journal (synced and renamed into place) naming the
// version it installs, every file to move from the scratch folder into the installed
// folder and every installed file to delete; then it moves and deletes, and removes the
// journal last. A kill at any point leaves either no journal (nothing moved yet, or all
// done) or one that the bundle manager's next start rolls forward before anything reads
// the set (Recover). Each step may be done again: a move whose staged file is gone was
// made.
//
//   UpdateJournal journal;
//   journal.Data = {"1.1.0", {"models/cars", "AssetBundle", "ResourcesManifest.cfg"}, {"old/props"}};
//   std::string error;
//   if (!journal.Commit(error)) ...   // a journal once written stays: the next start ends it
//
// Moves come first, in order, then the deletes. The optional "ResourcesPackage.cfg" is
// left out when its move fails (the installed one goes, as for a missing one), and a
// delete that fails only warns: the new set is whole without it.
//
// A journal is a file on disk, read as outside input: every name in it must be a
// configuration file's or a safe bundle name that stays inside both folders, and its
// version must be the one the moved "ResourcesManifest.cfg" gives, or nothing is moved.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/common.h"
#include "resources/json_file.h"

namespace Tovu::Bundle {

struct UpdateJournalData {
  std::string Version;               // "strVersion" of the set it installs
  std::vector<std::string> Moves;    // scratch folder -> installed folder, in order
  std::vector<std::string> Deletes;  // from the installed folder, after the moves
};
void ReadJson(const OJson& j, UpdateJournalData& r);
OJson WriteJson(const UpdateJournalData& r);

class UpdateJournal {
 public:
  static constexpr std::string_view FILE_NAME = Common::UPDATE_JOURNAL_FILE_NAME;
  static std::string Path();  // in the scratch folder

  // Each file operation of a commit or a recovery: the journal's write and its removal,
  // every move (with its target) and every delete.
  enum class Op { WriteJournal, Move, Delete, RemoveJournal };
  // Called before each operation; a non-zero errno fails it without running it. Tests use
  // it to fail or stop at any one. It lasts for this run of the engine.
  using Hook = std::function<int(Op op, const std::string& path)>;
  static void SetHook(Hook hook);

  UpdateJournalData Data;

  // Checks that every file to move is staged, writes the journal and rolls it forward.
  // False with "<file>, <reason>" when a step failed.
  bool Commit(std::string& error);
  // Makes every move and delete not made yet, then removes the journal. False with
  // "<file>, <reason>"; the journal stays.
  bool RollForward(std::string& error);
  // Reads and checks the journal; false, with one error line, when it is broken or unsafe.
  bool Load();
  // An unfinished commit waits.
  static bool Pending();
  // At start-up, before the installed set is read: ends an unfinished commit. When it
  // cannot be ended, the installed manifests go, so the start installs the packaged set.
  static void Recover();
  // Moves one staged file into the installed folder, replacing the file there.
  static bool MoveIn(const std::string& name, std::string& error);

 private:
  // Every name stays inside its folders; otherwise false with "<name>, <reason>" (and
  // the error line naming it).
  bool Safe(std::string& error) const;
};

}  // namespace Tovu::Bundle
