#include "services/user_cache_data.h"

#include <optional>

#include "platform/engine/per_run.h"
#include "platform/engine/prefs.h"
#include "platform/services/credentials.h"

namespace Tovu {

namespace {
// The password when there is no protected store: this run only.
engine::PerRun<std::optional<std::string>> g_memory;
std::optional<std::string>& Memory() { return *g_memory; }

void Keep(const std::string& pwd) {
  if (engine::credentials::Store* store = engine::credentials::Protected())
    store->Write(UserCacheData::PASSWORD_KEY, pwd);
  else
    Memory() = pwd;
}

// A plain copy left by an earlier version leaves the preferences file now.
void DropPlainCopy() {
  engine::prefs::DeleteKey(UserCacheData::PASSWORD_KEY);
  engine::prefs::Save();
}
}  // namespace

void UserCacheData::SetUserId(const std::string& name) { engine::prefs::SetString(USER_NAME_KEY, name); }

std::string UserCacheData::GetUserId() { return engine::prefs::GetString(USER_NAME_KEY); }

void UserCacheData::SetCacheTime(int32_t time) { engine::prefs::SetInt(TIME_KEY, time); }

int32_t UserCacheData::GetCacheTime() { return engine::prefs::GetInt(TIME_KEY); }

void UserCacheData::SetPassword(const std::string& pwd) {
  Keep(pwd);
  if (engine::prefs::HasKey(PASSWORD_KEY)) DropPlainCopy();
}

std::string UserCacheData::GetPassword() {
  if (engine::prefs::HasKey(PASSWORD_KEY)) {
    const std::string old = engine::prefs::GetString(PASSWORD_KEY);
    Keep(old);
    DropPlainCopy();
    return old;
  }
  if (engine::credentials::Store* store = engine::credentials::Protected())
    return store->Read(PASSWORD_KEY).value_or(std::string());
  return Memory().value_or(std::string());
}

}  // namespace Tovu
