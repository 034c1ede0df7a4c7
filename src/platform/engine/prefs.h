#pragma once
// Stored key-value preferences, kept in "prefs.json" in the persistent folder.
// Saved on Save() and when the application quits.
#include <string>
#include <string_view>

namespace engine::prefs {
void Load();    // by Engine::Start
void Unload();  // by Engine::Shutdown (without saving)
bool Save();

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
int GetInt(std::string_view key, int def = 0);
void SetInt(std::string_view key, int value);
float GetFloat(std::string_view key, float def = 0.0f);
void SetFloat(std::string_view key, float value);
std::string GetString(std::string_view key, std::string def = {});
void SetString(std::string_view key, std::string value);
}  // namespace engine::prefs
