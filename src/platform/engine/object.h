#pragma once
// Engine objects (entities and components) and the handles that reach them.
// A handle compares as empty once its object has been destroyed; raw pointers to
// engine objects are never kept across frames outside their owner.
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
class ObjectRegistry;
class EntityTree;
class FrameLoop;
class Routines;

// Shared between an object and every handle to it.
struct Life {
  bool alive = true;  // false once the object has been freed
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Entities and components of one size are allocated side by side (object_arena.h), so
  // the frame loop walks components made one after another through memory in order.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

  // Unique for the run, never reused.
  uint64_t instanceId() const { return id_; }
  // True from the destroy request on: no longer found, hit by physics or resumed.
  bool isDestroying() const { return destroying_; }
  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  friend class detail::ObjectRegistry;
  std::shared_ptr<detail::Life> life_;
  uint64_t id_;
  bool destroying_ = false;
};

// A generation-checked handle: empty by default, empty again once the target is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : life_(o.lifeBlock()), ptr_(o.raw()) {}

  // Null once the target is freed.
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  // Also null while the target waits for its end-of-frame destroy.
  T* getLive() const {
    T* p = get();
    return p && !static_cast<const Object*>(p)->isDestroying() ? p : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  const std::shared_ptr<detail::Life>& lifeBlock() const { return life_; }
  T* raw() const { return ptr_; }

 private:
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
