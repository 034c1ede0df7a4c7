#include "services/user_cache_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/files.h"
#include "platform/engine/prefs.h"
#include "platform/services/credentials.h"
#include "support/engine_fixture.h"

namespace {

using Cache = Tovu::UserCacheData;

class UserCacheData : public test::EngineTest {
 protected:
  std::string PrefsFile() const {
    std::string s;
    engine::files::ReadText(persistentPath() / "prefs.json", s);
    return s;
  }
};

TEST_F(UserCacheData, TheUserIdAndTimeLiveInThePrefs) {
  EXPECT_EQ(Cache::GetUserId(), "");
  EXPECT_EQ(Cache::GetCacheTime(), 0);
  Cache::SetUserId("player-7");
  Cache::SetCacheTime(1700000000);
  EXPECT_EQ(engine::prefs::GetString(Cache::USER_NAME_KEY), "player-7");
  EXPECT_EQ(Cache::GetUserId(), "player-7");
  EXPECT_EQ(Cache::GetCacheTime(), 1700000000);
}

TEST_F(UserCacheData, ThePasswordGoesToTheProtectedStoreNeverToThePrefs) {
  engine::credentials::Install(std::make_unique<engine::credentials::MemoryStore>());
  EXPECT_EQ(Cache::GetPassword(), "");
  Cache::SetPassword("s3cret");
  EXPECT_EQ(Cache::GetPassword(), "s3cret");
  EXPECT_EQ(engine::credentials::Protected()->Read(Cache::PASSWORD_KEY), "s3cret");
  EXPECT_FALSE(engine::prefs::HasKey(Cache::PASSWORD_KEY));
  engine::prefs::Save();
  EXPECT_EQ(PrefsFile().find("s3cret"), std::string::npos);
}

TEST_F(UserCacheData, WithoutAProtectedStoreThePasswordStaysInMemoryForTheRun) {
  Cache::SetPassword("s3cret");
  EXPECT_EQ(Cache::GetPassword(), "s3cret");
  engine::prefs::Save();
  EXPECT_EQ(PrefsFile().find("s3cret"), std::string::npos);
  Restart();
  EXPECT_EQ(Cache::GetPassword(), "") << "nothing of it reached the disk";
}

TEST_F(UserCacheData, APasswordAnOlderVersionLeftInThePrefsMovesOutOnTheFirstRead) {
  for (bool store : {true, false}) {
    SCOPED_TRACE(store ? "protected store" : "memory only");
    if (store) engine::credentials::Install(std::make_unique<engine::credentials::MemoryStore>());
    engine::prefs::SetString(Cache::PASSWORD_KEY, "legacy");
    engine::prefs::Save();
    EXPECT_EQ(Cache::GetPassword(), "legacy");
    EXPECT_FALSE(engine::prefs::HasKey(Cache::PASSWORD_KEY));
    EXPECT_EQ(PrefsFile().find("legacy"), std::string::npos) << "the prefs file no longer holds it";
    EXPECT_EQ(Cache::GetPassword(), "legacy") << "kept where passwords belong";
    if (store) {
      EXPECT_EQ(engine::credentials::Protected()->Read(Cache::PASSWORD_KEY), "legacy");
    }
    Restart();
  }
}

}  // namespace
