#pragma once
// Storage for engine objects: blocks of one size class come from chunks of their own, in
// the order they are asked for, and a freed block is reused by the next object of its
// class. Objects made one after another of one type thus sit side by side, the way the
// frame loop walks them. Thread-safe; chunks are kept for the life of the process.
// Entities, components, routines and their coroutine frames are allocated here.
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine::detail {

class ObjectArena {
 public:
  static constexpr std::size_t kGrain = 16;       // block sizes are multiples of this
  static constexpr std::size_t kMaxBlock = 1024;  // larger objects go to the heap
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  ObjectArena() = default;
  ~ObjectArena();
  ObjectArena(const ObjectArena&) = delete;
  ObjectArena& operator=(const ObjectArena&) = delete;

  void* Allocate(std::size_t size);
  // `size` as given to Allocate.
  void Free(void* p, std::size_t size) noexcept;

  // The one the engine's objects use (never freed: objects may die after static teardown).
  static ObjectArena& Objects();
  // From Objects(), except in sanitizer builds: there every object gets an allocation of
  // its own, so a use after free is still caught where it happens.
  static void* New(std::size_t size);
  static void Delete(void* p, std::size_t size) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // unused rest of the newest chunk
    char* end = nullptr;
  };
  static constexpr std::size_t kClasses = kMaxBlock / kGrain;

  std::mutex mutex_;
  SizeClass classes_[kClasses];
  std::vector<char*> chunks_;
};

}  // namespace engine::detail
