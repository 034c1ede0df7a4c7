#include "restaurant/world/world_context.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Tovu::Restaurant {

World::World() = default;

World::~World() {
  // Reverse creation order: later managers may refer to earlier ones.
  while (!slots_.empty()) slots_.pop_back();
}

World& World::Current() {
  if (World* w = instance_.Peek()) return *w;
  return instance_.Set(std::unique_ptr<World>(new World()));
}

void World::Enter(std::type_index type) {
  if (std::find(building_.begin(), building_.end(), type) != building_.end())
    throw std::logic_error(std::string("world manager built re-entrantly: ") + type.name());
  building_.push_back(type);
}

void World::ResetForTests() { instance_.Reset(); }

}  // namespace Tovu::Restaurant
