#include "framework/simple_uid.h"

#include <string>

#include "platform/engine/log.h"

namespace Tovu {

bool SimpleUID::IsUidsFit(int64_t uid1, int64_t uid2) {
  const bool valid1 = IsValidUID(uid1), valid2 = IsValidUID(uid2);
  if (!valid1 && !valid2) {
    engine::log::Warning("uid1 and uid2 are all invalid, return false");
    return false;
  }
  if (IsFitAlwaysUID(uid1) || IsFitAlwaysUID(uid2)) {
    if (!valid1 || !valid2)
      engine::log::Warning("FitAlwaysUID fit invalid :" + std::to_string(uid1) + " uid2 : " + std::to_string(uid2));
    return true;
  }
  if (valid1 && valid2) return uid1 == uid2;
  if (!valid1) return false;
  engine::log::Warning("uid invalid : in :" + std::to_string(uid1) + " uid2 : " + std::to_string(uid2));
  return false;
}

}  // namespace Tovu
