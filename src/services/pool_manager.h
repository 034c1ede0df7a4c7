#pragma once
// Reuse pools of plain objects: one Pool per element type, handed out by PoolManager.
//
//   auto& pool = PoolManager::Instance()->GetPool<PathQuery>();
//   std::shared_ptr<PathQuery> q = pool.Spwan();    // a released one, or a new one
//   pool.Despwan(q);
//
// First in, first out. Despwan does not check where an object came from or whether it is
// queued already. Main thread; dropped when the engine shuts down.
#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Tovu {

class IPool {
 public:
  virtual ~IPool() = default;
};

template <class T>
class Pool : public IPool {
 public:
  std::deque<std::shared_ptr<T>> pool;

  std::shared_ptr<T> Spwan() {
    if (pool.empty()) return std::make_shared<T>();
    std::shared_ptr<T> t = std::move(pool.front());
    pool.pop_front();
    return t;
  }
  void Despwan(std::shared_ptr<T> t) { pool.push_back(std::move(t)); }
};

class PoolManager {
 public:
  // Made on first use.
  static PoolManager* Instance();

  template <class T>
  Pool<T>& GetPool() {
    std::unique_ptr<IPool>& slot = map[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Pool<T>>();
    return static_cast<Pool<T>&>(*slot);
  }

  std::unordered_map<std::type_index, std::unique_ptr<IPool>> map;
};

}  // namespace Tovu
