#pragma once
// 64-bit identifiers handed out by small generators.
//
//   SimpleUID gen;            gen.UID() == -1; gen.NewUID() == 1, then 2, ...
//   S_SimpleUID<HolderFamily> one counter shared by every generator of the family
//
// Reserved values: -1 (Invalid_UID, nothing drawn yet), 0 (also invalid) and -227
// (FitAlways_UID, matches every identifier). Normal identifiers are > 0; valid ones are
// normal or -227. The step goes current + 1 while the current value is in
// 1 .. INT64_MAX - 1, and back to 1 from anything else (below 1, or INT64_MAX), so no
// addition ever overflows and 0, -1 and -227 are never drawn.
// Family counters live until the engine shuts down. Main thread only; not atomic.
#include <cstdint>

#include "platform/engine/per_run.h"

namespace Tovu {

class SimpleUID {
 public:
  static constexpr int64_t Invalid_UID = -1;
  static constexpr int64_t FitAlways_UID = -227;
  static constexpr int64_t DefaultValue_Invalid_UID = 0;

  virtual ~SimpleUID() = default;

  int64_t UID() const noexcept { return _uid; }
  virtual int64_t NewUID() { return GenerateNewUID(_uid); }

  // Advances the caller's counter by the step rule; returns the new value.
  static int64_t GenerateNewUID(int64_t& counter) noexcept {
    counter = NextUID(counter);
    return counter;
  }
  static constexpr int64_t NextUID(int64_t current) noexcept {
    return current >= 1 && current <= INT64_MAX - 1 ? current + 1 : 1;
  }

  static constexpr bool IsNormalUID(int64_t uid) noexcept { return uid > 0; }
  static constexpr bool IsFitAlwaysUID(int64_t uid) noexcept { return uid == FitAlways_UID; }
  static constexpr bool IsValidUID(int64_t uid) noexcept { return IsNormalUID(uid) || IsFitAlwaysUID(uid); }
  // Whether two identifiers match; logs a warning for the suspicious pairs.
  static bool IsUidsFit(int64_t uid1, int64_t uid2);
  bool IsFitUID(int64_t uid) const { return IsUidsFit(_uid, uid); }

 protected:
  int64_t _uid = Invalid_UID;
};

template <class Family>
class S_SimpleUID : public SimpleUID {
 public:
  int64_t NewUID() override {
    _uid = NewUID_S();
    return _uid;
  }
  // Advances the family counter.
  static int64_t NewUID_S() { return GenerateNewUID(sCounter->uid); }
  static int64_t LastUID_S() noexcept {
    const Counter* c = sCounter.Peek();
    return c ? c->uid : Invalid_UID;
  }

 private:
  struct Counter {
    int64_t uid = Invalid_UID;
  };
  inline static engine::PerRun<Counter> sCounter;
};

// The face of objects that carry an identifier.
class ISimpleUID {
 public:
  virtual ~ISimpleUID() = default;
  virtual int64_t UID() const = 0;
  virtual SimpleUID* UIDGenerator() const = 0;
};

}  // namespace Tovu
