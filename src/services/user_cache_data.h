#pragma once
// The cached login of a player: the user id and a time in the stored preferences, the
// password in the platform's protected credential store. Without such a store the
// password is kept in memory only, for the run; it is never written to the preferences.
// A password an earlier version left in the preferences is moved out of them on the
// first read (and the preferences are saved without it at once). Main thread.
#include <cstdint>
#include <string>

namespace Tovu {

class UserCacheData {
 public:
  static constexpr const char* USER_NAME_KEY = "Tovu.Restaurant.Username";
  static constexpr const char* TIME_KEY = "Tovu.Restaurant.CacheTime";
  static constexpr const char* PASSWORD_KEY = "Tovu.Restaurant.Password";

  static void SetUserId(const std::string& name);
  // Empty when none is stored.
  static std::string GetUserId();
  static void SetCacheTime(int32_t time);
  // 0 when none is stored.
  static int32_t GetCacheTime();
  static void SetPassword(const std::string& pwd);
  // Empty when none is kept.
  static std::string GetPassword();
};

}  // namespace Tovu
