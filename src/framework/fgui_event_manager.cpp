#include "framework/fgui_event_manager.h"

#include <mutex>

#include "platform/engine/engine.h"

namespace Tovu::FGUI {
namespace {
// Under a lock of its own, not in a PerRun (the main thread's alone): any thread may reach
// the aggregator first.
std::mutex g_mutex;
std::shared_ptr<Tovu::EventAggregator> g_aggregator;
bool g_hooked = false;

// Call with g_mutex held.
void HookReset() {
  if (g_hooked) return;
  g_hooked = true;
  engine::Engine::AddResetHook([] {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_aggregator.reset();
    g_hooked = false;
  });
}
}  // namespace

std::shared_ptr<Tovu::EventAggregator> EventManager::GetEventAggregator() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_aggregator) {
    g_aggregator = std::make_shared<Tovu::EventAggregator>();
    HookReset();
  }
  return g_aggregator;
}

void EventManager::SetEventAggregator(std::shared_ptr<Tovu::EventAggregator> aggregator) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_aggregator = std::move(aggregator);
  HookReset();
}

}  // namespace Tovu::FGUI
