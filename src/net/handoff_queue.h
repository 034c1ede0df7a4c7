#pragma once
// HandoffQueue<T>: first in, first out, from one producer thread to one consumer thread,
// without a lock: a push and a take are a store and a load each. The nodes the consumer
// has passed go back to the producer, so a steady stream allocates nothing; as many
// nodes as the queue once held at its longest stay allocated until it is destroyed.
//
//   HandoffQueue<Packet> queue;
//   queue.Push(std::move(packet));                 // the producer only
//   while (queue.Ready()) use(queue.Take());       // the consumer only
//
// T must be default-constructible and movable; a taken node keeps the moved-from value
// until the producer fills it again.
#include <atomic>
#include <utility>

namespace Tovu {

template <class T>
class HandoffQueue {
 public:
  HandoffQueue() {
    Node* first = new Node;
    taken_.store(first, std::memory_order_relaxed);
    last_ = first_ = takenSeen_ = first;
  }
  ~HandoffQueue() {
    for (Node* n = first_; n;) delete std::exchange(n, n->next.load(std::memory_order_relaxed));
  }
  HandoffQueue(const HandoffQueue&) = delete;
  HandoffQueue& operator=(const HandoffQueue&) = delete;

  // Producer.
  void Push(T value) {
    Node* n = Spare();
    n->value = std::move(value);
    n->next.store(nullptr, std::memory_order_relaxed);
    last_->next.store(n, std::memory_order_release);
    last_ = n;
  }

  // Consumer: whether a value is there to take.
  bool Ready() const {
    return taken_.load(std::memory_order_relaxed)->next.load(std::memory_order_acquire) != nullptr;
  }
  // Consumer: the oldest value; only when Ready.
  T Take() {
    Node* n = taken_.load(std::memory_order_relaxed)->next.load(std::memory_order_acquire);
    T value = std::move(n->value);
    taken_.store(n, std::memory_order_release);
    return value;
  }

 private:
  struct Node {
    std::atomic<Node*> next{nullptr};
    T value{};
  };

  // A node the consumer is done with, else a new one.
  Node* Spare() {
    if (first_ == takenSeen_) takenSeen_ = taken_.load(std::memory_order_acquire);
    if (first_ == takenSeen_) return new Node;
    return std::exchange(first_, first_->next.load(std::memory_order_relaxed));
  }

  // The consumer's: the node whose value was taken last (at first, an empty one).
  std::atomic<Node*> taken_;
  // The producer's: the node pushed last, the oldest node still allocated (the nodes
  // before takenSeen_ are free to fill again), and taken_ as it last read it.
  Node* last_;
  Node* first_;
  Node* takenSeen_;
};

}  // namespace Tovu
