#include <gtest/gtest.h>

#include "platform/engine/per_run.h"
#include "support/engine_fixture.h"

namespace {

using PerRun = test::EngineTest;

struct Counted {
  static inline int alive = 0;
  int value = 7;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

engine::PerRun<Counted> g_counted;
int g_seenAtEnd = -1;
engine::PerRun<Counted> g_withEnd{[](Counted&) { g_seenAtEnd = g_withEnd.Peek() ? g_withEnd.Peek()->value : 0; }};

TEST_F(PerRun, MadeOnFirstUseFreedAtShutdownAndMadeAfreshInTheNextRun) {
  EXPECT_EQ(g_counted.Peek(), nullptr);
  g_counted->value = 42;
  EXPECT_EQ(Counted::alive, 1);
  EXPECT_EQ(g_counted.Get().value, 42);
  g_withEnd->value = 5;
  Restart();
  EXPECT_EQ(Counted::alive, 0) << "both values are freed when the engine shuts down";
  EXPECT_EQ(g_seenAtEnd, 5) << "the end call still reaches the value through the holder";
  EXPECT_EQ(g_counted.Peek(), nullptr);
  EXPECT_EQ(g_counted->value, 7) << "the next run starts from a fresh value";
}

}  // namespace
