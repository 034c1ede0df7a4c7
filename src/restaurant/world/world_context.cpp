#include "restaurant/world/world_context.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

namespace {
bool g_hooked = false;
}  // namespace

World::World() = default;

World::~World() {
  // Reverse creation order: later managers may refer to earlier ones.
  while (!slots_.empty()) slots_.pop_back();
}

World& World::Current() {
  if (!instance_) {
    instance_.reset(new World());
    if (!g_hooked && engine::Engine::IsStarted()) {
      g_hooked = true;
      engine::Engine::AddResetHook([] {
        g_hooked = false;
        instance_.reset();
      });
    }
  }
  return *instance_;
}

void World::Enter(std::type_index type) {
  if (std::find(building_.begin(), building_.end(), type) != building_.end())
    throw std::logic_error(std::string("world manager built re-entrantly: ") + type.name());
  building_.push_back(type);
}

void World::ResetForTests() { instance_.reset(); }

}  // namespace Tovu::Restaurant
