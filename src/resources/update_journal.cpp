/*
 * Puts an update's staged files into the installed folder so that a stop part way can be finished
 * later. Commit checks the names and the staged files, writes the journal and calls RollForward,
 * which moves, checks the installed manifest's version, deletes, and removes the journal last.
 * Recover and the updater load a journal left on disk and run the same RollForward, which
 * therefore has to accept steps already made. The file operations pass through Rename and Unlink,
 * which ask the hook first and return 0 or an errno.
 */
#include "resources/update_journal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "resources/common.h"
#include "resources/resources_manifest.h"

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "bundle";
namespace fs = std::filesystem;
using Op = UpdateJournal::Op;

engine::PerRun<UpdateJournal::Hook> g_hook;

// 0, or the errno the hook fails the operation with.
int Ask(Op op, const std::string& path) {
  // No hook set and an empty hook mean the same: the operation goes ahead.
  const UpdateJournal::Hook* hook = g_hook.Peek();
  return hook && *hook ? (*hook)(op, path) : 0;
}

bool IsConfig(std::string_view name) {
  return std::find(Common::CONFIG_NAME_ARRAY.begin(), Common::CONFIG_NAME_ARRAY.end(), name) !=
         Common::CONFIG_NAME_ARRAY.end();
}

bool IsOptionalConfig(std::string_view name) {
  // The two arrays run in parallel, one flag for each name. A bundle name is in neither, gives
  // false and so counts as required.
  for (size_t i = 0; i < Common::CONFIG_NAME_ARRAY.size(); ++i)
    if (Common::CONFIG_NAME_ARRAY[i] == name) return !Common::CONFIG_REQUIRE_CONDITION_ARRAY[i];
  return false;
}

// The name's path inside `root`; empty, with one error line, when it could lead out.
std::string PathIn(const std::string& root, const std::string& name) {
  // Configuration names come from a fixed list and are joined as they are; other names have to
  // pass SafeBundlePath.
  return IsConfig(name) ? root + "/" + name : Common::SafeBundlePath(root, name, "UpdateJournal");
}

std::string Reason(int err) { return std::strerror(err); }

int Rename(const std::string& from, const std::string& to) {
  if (const int err = Ask(Op::Move, to)) return err;
  std::error_code ec;
  // A name such as "models/cars" needs its folder before the rename. An error from creating it is
  // not looked at here, because the rename then fails and gives the errno.
  if (const fs::path target(to); target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Deletes a file that is there (a missing one is no operation); 0 or the errno.
int Unlink(const std::string& path, Op op) {
  std::error_code ec;
  // symlink_status looks at the link and not at its target, so a dangling link still counts as
  // there and is removed.
  if (!fs::exists(fs::symlink_status(path, ec))) return 0;
  if (const int err = Ask(op, path)) return err;
  // A file that vanished between the check and the call counts as deleted, since the wanted state
  // is reached.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}
}  // namespace

// The keys have to stay equal to those in WriteJson; a journal written before a renaming would
// still carry the old ones.
void ReadJson(const OJson& j, UpdateJournalData& r) {
  json_field::RequireObject(j, "update journal");
  json_field::Read(j, "Version", r.Version);
  json_field::Read(j, "Moves", r.Moves);
  json_field::Read(j, "Deletes", r.Deletes);
}

OJson WriteJson(const UpdateJournalData& r) {
  OJson j;
  j["Version"] = r.Version;
  j["Moves"] = r.Moves;
  j["Deletes"] = r.Deletes;
  return j;
}

std::string UpdateJournal::Path() { return Common::GetUpdaterCacheFileFullName(FILE_NAME); }

void UpdateJournal::SetHook(Hook hook) { g_hook.Set(std::make_unique<Hook>(std::move(hook))); }

// Tests existence alone, so a journal that can not be parsed is pending too and reaches the
// refusal branch of Recover.
bool UpdateJournal::Pending() { return engine::files::Exists(Path()); }

// Moves one file without a journal, so nothing on disk records the move for a later start.
bool UpdateJournal::MoveIn(const std::string& name, std::string& error) {
  const std::string from = PathIn(Common::UPDATER_CACHE_PATH(), name);
  const std::string to = PathIn(Common::PERSISTENT_DATA_DIR(), name);
  if (from.empty() || to.empty()) {
    error = "not a name for the installed folder";
    return false;
  }
  if (!engine::files::IsFile(from)) {
    error = "'" + from + "' is missing";
    return false;
  }
  if (const int err = Rename(from, to)) {
    error = Reason(err);
    return false;
  }
  return true;
}

bool UpdateJournal::Safe(std::string& error) const {
  // A move is checked against both folders, as it reads from one and writes to the other; a delete
  // touches the installed folder alone.
  for (const auto& name : Data.Moves)
    if (PathIn(Common::UPDATER_CACHE_PATH(), name).empty() || PathIn(Common::PERSISTENT_DATA_DIR(), name).empty()) {
      error = name + ", not a name for the installed folder";
      return false;
    }
  for (const auto& name : Data.Deletes)
    if (PathIn(Common::PERSISTENT_DATA_DIR(), name).empty()) {
      error = name + ", not a name for the installed folder";
      return false;
    }
  return true;
}

bool UpdateJournal::Commit(std::string& error) {
  // Nothing is written unless the whole commit can be made.
  if (!Safe(error)) return false;
  // RollForward takes a missing staged file with an installed one beside it for a move already
  // made. Without this check, an old installed bundle would pass for the new one that was never
  // staged.
  for (const auto& name : Data.Moves) {
    if (const std::string from = PathIn(Common::UPDATER_CACHE_PATH(), name); !engine::files::IsFile(from)) {
      error = name + ", '" + from + "' is missing";
      return false;
    }
  }
  // Built in memory first, so a failure to serialize leaves no journal on disk.
  std::string text;
  if (!JsonFileWriter::WriteToString(Data, text)) {
    error = std::string(FILE_NAME) + ", it can not be written";
    return false;
  }
  // From here on the update is decided: whatever stops it, the next start ends it.
  const std::string path = Path();
  if (const int err = Ask(Op::WriteJournal, path)) {
    error = std::string(FILE_NAME) + ", " + Reason(err);
    return false;
  }
  if (std::string why; !json_detail::WriteWithBom(path, text, why)) {
    error = std::string(FILE_NAME) + ", " + why;
    return false;
  }
  // False from here differs from the earlier failures: the journal exists and some files may
  // already be moved.
  return RollForward(error);
}

bool UpdateJournal::RollForward(std::string& error) {
  if (!Safe(error)) return false;
  const std::string& scratch = Common::UPDATER_CACHE_PATH();
  const std::string& installed = Common::PERSISTENT_DATA_DIR();
  // Each move is judged by what is on disk, so the pass can be repeated. With Moves {"a", "b"} and
  // a stop after "a", the next pass finds "a" gone from scratch but installed, skips it, and moves
  // "b".
  for (const auto& name : Data.Moves) {
    const std::string from = PathIn(scratch, name), to = PathIn(installed, name);
    if (!engine::files::IsFile(from)) {
      // Moved by an earlier pass (an optional file may have been left out).
      if (engine::files::IsFile(to) || IsOptionalConfig(name)) continue;
      error = name + ", neither its new copy nor an installed one is there";
      return false;
    }
    const int err = Rename(from, to);
    if (err == 0) continue;
    // A required file ends the pass with the journal still in place, so that a later pass can try
    // this move again.
    if (!IsOptionalConfig(name)) {
      error = name + ", " + Reason(err);
      return false;
    }
    // The set goes on without its optional file; the old one must not stay beside it.
    engine::log::Warning("[Updater] - " + name + " can not be moved into place (" + Reason(err) + "); left out",
                         kTag);
    if (const int gone = Unlink(to, Op::Delete))
      engine::log::Warning("[Updater] - the old " + name + " can not be deleted: " + Reason(gone), kTag);
  }
  // Read after the moves, because the manifest is usually one of the moved files, and before the
  // deletes, so that no old file goes unless the installed manifest carries the journal's version.
  ResourcesManifest manifest;
  if (!manifest.Load(Common::GetFileFullName(Common::RESOURCES_MANIFEST_FILE_NAME)) ||
      manifest.Data.strVersion != Data.Version) {
    error = std::string(Common::RESOURCES_MANIFEST_FILE_NAME) + ", the installed one is not version " + Data.Version;
    return false;
  }
  // A file that stays only takes room: no manifest of the new set names it.
  for (const auto& name : Data.Deletes)
    if (const int err = Unlink(PathIn(installed, name), Op::Delete))
      engine::log::Warning("[Updater] - " + name + " can not be deleted: " + Reason(err), kTag);
  // Last, since the journal is what makes a stopped pass repeatable. If it can not be removed, the
  // next pass finds the moves made and the deleted files gone, and tries the removal again.
  if (const int err = Unlink(Path(), Op::RemoveJournal))
    engine::log::Warning("[Updater] - " + std::string(FILE_NAME) + " can not be deleted: " + Reason(err), kTag);
  return true;
}

bool UpdateJournal::Load() {
  // Read into a separate object, so that Data keeps its old content when the file is unreadable or
  // a name is refused.
  UpdateJournal read;
  const std::string path = Path();
  if (!JsonFileReader::ReadFromFile(read.Data, path)) {
    engine::log::Error("UpdateJournal: '" + path + "' can not be read", kTag);
    return false;
  }
  if (std::string error; !read.Safe(error)) return false;  // the name was logged
  Data = std::move(read.Data);
  return true;
}

void UpdateJournal::Recover() {
  if (!Pending()) return;
  UpdateJournal journal;
  // The reason logged when Load fails, as Load returns no text; RollForward replaces it with its
  // own.
  std::string error = "the journal is refused";
  if (journal.Load() && journal.RollForward(error)) {
    engine::log::Info("[AssetBundleManager] - ended the update to " + journal.Data.Version + " a stopped run left",
                      kTag);
    // Done after success alone, since the scratch folder holds the files that a failed pass has
    // still to move.
    engine::files::RemoveAll(Common::UPDATER_CACHE_PATH());
    return;
  }
  engine::log::Error("[AssetBundleManager] - an unfinished update can not be ended (" + error +
                         "); the packaged set is installed afresh",
                     kTag);
  // Without its manifests the installed set is installed afresh; the journal goes once
  // they are gone, so a stop in between still ends here.
  for (std::string_view name : {Common::MAIN_MANIFEST_FILE_NAME, Common::RESOURCES_MANIFEST_FILE_NAME}) {
    // Returning here keeps the journal, so the next start comes through Recover again and retries
    // the delete.
    if (const int err = Unlink(Common::GetFileFullName(name), Op::Delete)) {
      engine::log::Error("[AssetBundleManager] - " + std::string(name) + " can not be deleted: " + Reason(err), kTag);
      return;
    }
  }
  Unlink(Path(), Op::RemoveJournal);
}

}  // namespace Tovu::Bundle
