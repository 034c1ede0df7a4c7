#include "platform/engine/object_arena.h"  // internal: the storage behind engine objects

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using engine::detail::ObjectArena;

uintptr_t Address(void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ObjectArena, BlocksOfOneSizeFollowEachOtherWhateverIsMadeBetween) {
  ObjectArena arena;
  std::vector<void*> small, other;
  for (int i = 0; i < 300; ++i) {
    small.push_back(arena.Allocate(72));
    other.push_back(arena.Allocate(300));
  }
  size_t adjacent = 0;
  for (size_t i = 1; i < small.size(); ++i) adjacent += Address(small[i]) == Address(small[i - 1]) + 80;
  EXPECT_GE(adjacent, small.size() - 2) << "72-byte blocks go in 80-byte steps, a chunk break aside";
  for (void* p : small) EXPECT_EQ(Address(p) % 16, 0u);
  for (void* p : other) EXPECT_EQ(Address(p) % 16, 0u);
  for (void* p : small) std::memset(p, 0xab, 72);  // each block is its own
  for (void* p : other) std::memset(p, 0xcd, 300);
  for (void* p : small) EXPECT_EQ(static_cast<unsigned char*>(p)[71], 0xab);
  for (void* p : small) arena.Free(p, 72);
  for (void* p : other) arena.Free(p, 300);
}

TEST(ObjectArena, AFreedBlockIsReusedByItsSizeClassAndHugeObjectsGoToTheHeap) {
  ObjectArena arena;
  void* a = arena.Allocate(40);
  void* b = arena.Allocate(48);  // same 48-byte class
  arena.Free(a, 40);
  EXPECT_EQ(arena.Allocate(33), a) << "the freed block comes back first";
  void* big = arena.Allocate(ObjectArena::kMaxBlock + 1);
  ASSERT_NE(big, nullptr);
  std::memset(big, 0, ObjectArena::kMaxBlock + 1);
  arena.Free(big, ObjectArena::kMaxBlock + 1);
  arena.Free(b, 48);
}

}  // namespace
