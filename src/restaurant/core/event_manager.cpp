#include "restaurant/core/event_manager.h"

#include <atomic>

#include "platform/engine/log.h"
#include "platform/engine/timer.h"

namespace Tovu::Restaurant {

namespace {
std::atomic<EventOwner::Id> g_nextOwnerId{1};
}

EventOwner::EventOwner() : id_(g_nextOwnerId.fetch_add(1, std::memory_order_relaxed)) {}
EventOwner::EventOwner(const EventOwner&) : EventOwner() {}

void EventManager::Initialize() {
  EventList.emplace();
  ++generation_;
}

void EventManager::Clear() {
  if (!EventList) return;
  EventList->clear();
  ++generation_;
}

void EventManager::RegisterEvent(std::string_view messageName, const EventOwner& t, EventHandler f) {
  if (!EventList) {
    engine::log::Error("EventManager is not initialized; RegisterEvent(" + std::string(messageName) + ") ignored",
                       "EventManager");
    return;
  }
  auto it = EventList->find(messageName);
  if (it == EventList->end()) it = EventList->emplace(std::string(messageName), OwnerMap{}).first;
  OwnerMap& map = it->second;
  if (auto found = map.index.find(t.id()); found != map.index.end()) {
    map.slots[found->second].handlers.emplace_back(std::move(f));
    return;
  }
  size_t slot;
  if (!map.freed.empty()) {
    slot = map.freed.back();
    map.freed.pop_back();
  } else {
    slot = map.slots.size();
    map.slots.emplace_back();
  }
  OwnerSlot& s = map.slots[slot];
  s.owner = t.id();
  s.serial = ++serial_;
  s.handlers.clear();
  s.handlers.emplace_back(std::move(f));
  map.index.emplace(t.id(), slot);
}

void EventManager::UnRegisterEvent(std::string_view messageName, const EventOwner& t) {
  engine::timers::NextFrame(
      [self = engine::Ref<EventManager>(this), name = std::string(messageName), owner = t.id()] {
        if (EventManager* m = self.get()) m->RemoveOwner(name, owner);
      });
}

void EventManager::RemoveOwner(const std::string& messageName, EventOwner::Id owner) {
  if (!EventList) return;
  auto it = EventList->find(messageName);
  if (it == EventList->end()) return;
  OwnerMap& map = it->second;
  auto found = map.index.find(owner);
  if (found == map.index.end()) return;
  OwnerSlot& s = map.slots[found->second];
  s.owner = 0;
  s.handlers.clear();
  map.freed.push_back(found->second);
  map.index.erase(found);
}

bool EventManager::HasListeners(std::string_view messageName) const {
  if (!EventList) return false;
  auto it = EventList->find(messageName);
  if (it == EventList->end()) return false;
  for (const OwnerSlot& s : it->second.slots)
    if (s.owner != 0) return true;
  return false;
}

void EventManager::SendEventMessage(std::string_view messageName, const std::vector<Obj>* p) {
  if (!EventList) return;
  auto it = EventList->find(messageName);
  if (it == EventList->end()) return;
  // Map nodes stay put when other names are added; a Clear or Initialize is caught by
  // the generation check before the map is touched again.
  OwnerMap* map = &it->second;
  const uint64_t generation = generation_;
  const uint64_t serialAtStart = serial_;
  for (size_t slot = 0; generation_ == generation && slot < map->slots.size(); ++slot) {
    const EventOwner::Id owner = map->slots[slot].owner;
    if (owner == 0 || map->slots[slot].serial > serialAtStart) continue;
    for (size_t i = 0; generation_ == generation; ++i) {
      const OwnerSlot& s = map->slots[slot];
      if (s.owner != owner || i >= s.handlers.size()) break;
      const EventHandler f = s.handlers[i].Func;  // the handler may append to this list
      f(p);
    }
  }
}

}  // namespace Tovu::Restaurant
