#include "framework/simple_uid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/engine_fixture.h"

namespace {

using Tovu::S_SimpleUID;
using engine::log::Level;

struct FamilyA {};
struct FamilyB {};

class SimpleUID : public test::EngineTest {};
using Gen = Tovu::SimpleUID;

TEST_F(SimpleUID, ANewGeneratorCountsFromOne) {
  Gen gen;
  EXPECT_EQ(gen.UID(), Gen::Invalid_UID);
  EXPECT_EQ(gen.NewUID(), 1);
  EXPECT_EQ(gen.NewUID(), 2);
  EXPECT_EQ(gen.UID(), 2);
}

TEST_F(SimpleUID, TheStepWrapsToOneWithoutOverflow) {
  struct Case {
    int64_t from, to;
  };
  const Case cases[] = {
      {INT64_MAX - 2, INT64_MAX - 1}, {INT64_MAX - 1, INT64_MAX}, {INT64_MAX, 1}, {0, 1},
      {-1, 1},                        {-227, 1},                  {INT64_MIN, 1}, {41, 42},
  };
  for (const Case& c : cases) {
    int64_t counter = c.from;
    EXPECT_EQ(Gen::GenerateNewUID(counter), c.to) << c.from;
    EXPECT_EQ(counter, c.to);
  }
}

TEST_F(SimpleUID, FamiliesShareOneCounterEach) {
  S_SimpleUID<FamilyA> a1, a2;
  S_SimpleUID<FamilyB> b;
  EXPECT_EQ(a1.UID(), -1);
  EXPECT_EQ(a1.NewUID(), 1);
  EXPECT_EQ(a2.NewUID(), 2);
  EXPECT_EQ(a1.NewUID(), 3);
  EXPECT_EQ(b.NewUID(), 1);
  EXPECT_EQ(a1.UID(), 3);
  EXPECT_EQ(a2.UID(), 2);
  Restart();
  EXPECT_EQ(S_SimpleUID<FamilyA>().NewUID(), 1);  // a fresh run counts afresh
}

TEST_F(SimpleUID, MatchingRulesAndTheirWarnings) {
  struct Case {
    int64_t uid1, uid2;
    bool fit;
    const char* warning;  // null: no warning
  };
  const Case cases[] = {
      {-227, 42, true, nullptr},
      {42, -227, true, nullptr},
      {-227, -227, true, nullptr},
      {-227, -1, true, "FitAlwaysUID fit invalid :-227 uid2 : -1"},
      {0, -227, true, "FitAlwaysUID fit invalid :0 uid2 : -227"},
      {-1, 5, false, nullptr},
      {5, -1, false, "uid invalid : in :5 uid2 : -1"},
      {-1, 0, false, "uid1 and uid2 are all invalid, return false"},
      {7, 7, true, nullptr},
      {7, 8, false, nullptr},
  };
  for (const Case& c : cases) {
    ClearLog();
    EXPECT_EQ(Gen::IsUidsFit(c.uid1, c.uid2), c.fit) << c.uid1 << ", " << c.uid2;
    const auto lines = LogLines();
    if (c.warning) {
      ExpectWarning(c.warning);
      ASSERT_EQ(lines.size(), 1u) << c.uid1 << ", " << c.uid2;
      EXPECT_EQ(lines[0].level, Level::Warning);
      EXPECT_EQ(lines[0].text, c.warning);
    } else {
      EXPECT_TRUE(lines.empty()) << c.uid1 << ", " << c.uid2;
    }
  }
  Gen gen;
  gen.NewUID();
  EXPECT_TRUE(gen.IsFitUID(1));
  EXPECT_TRUE(gen.IsFitUID(Gen::FitAlways_UID));
  EXPECT_FALSE(gen.IsFitUID(2));
}

}  // namespace
