#include "services/pool_manager.h"

#include "platform/engine/engine.h"

namespace Tovu {

PoolManager* PoolManager::Instance() {
  if (!_intance) {
    _intance = std::make_unique<PoolManager>();
    engine::Engine::AddResetHook([] { _intance.reset(); });
  }
  return _intance.get();
}

}  // namespace Tovu
