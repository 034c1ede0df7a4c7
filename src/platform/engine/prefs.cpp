#include "platform/engine/prefs.h"

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace engine::prefs {
namespace {
Json& Store() {
  static Json j = Json::object();
  return j;
}
std::filesystem::path FilePath() {
  if (!Engine::IsStarted() || app::PersistentDataPath().empty()) return {};
  return app::PersistentDataPath() / "prefs.json";
}
}  // namespace

void Load() {
  Store() = Json::object();
  const auto path = FilePath();
  if (path.empty() || !files::Exists(path)) return;
  std::string text;
  if (!files::ReadText(path, text)) return;
  Json j = json::Parse(text);
  if (j.is_object())
    Store() = std::move(j);
  else
    log::Warning("prefs.json is unreadable; starting with empty preferences", "prefs");
}

void Unload() { Store() = Json::object(); }

bool Save() {
  const auto path = FilePath();
  if (path.empty()) return false;
  return files::WriteTextAtomic(path, Store().dump());
}

bool HasKey(std::string_view key) { return Store().contains(key); }
void DeleteKey(std::string_view key) { Store().erase(std::string(key)); }
void DeleteAll() { Store() = Json::object(); }

int GetInt(std::string_view key, int def) { return json::GetInt(Store(), key, def); }
void SetInt(std::string_view key, int value) { Store()[std::string(key)] = value; }
float GetFloat(std::string_view key, float def) { return json::GetFloat(Store(), key, def); }
void SetFloat(std::string_view key, float value) { Store()[std::string(key)] = value; }
std::string GetString(std::string_view key, std::string def) { return json::GetString(Store(), key, std::move(def)); }
void SetString(std::string_view key, std::string value) { Store()[std::string(key)] = std::move(value); }
}  // namespace engine::prefs
