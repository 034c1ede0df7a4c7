#include "services/pool_manager.h"

#include "platform/engine/per_run.h"

namespace Tovu {

namespace {
engine::PerRun<PoolManager> g_instance;
}  // namespace

PoolManager* PoolManager::Instance() { return &*g_instance; }

}  // namespace Tovu
