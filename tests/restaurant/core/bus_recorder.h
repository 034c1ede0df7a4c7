#pragma once
// Listens on the game event bus and records what arrives, in order.
#include <string>
#include <vector>

#include "framework/obj.h"
#include "restaurant/core/event_manager.h"

namespace hmtest {

class BusRecorder {
 public:
  struct Event {
    std::string name;
    std::vector<Tovu::Obj> args;
    bool hadArray = false;
  };

  // Initialises the bus when nobody has yet, then listens to `names`.
  explicit BusRecorder(std::initializer_list<const char*> names) {
    auto* bus = Tovu::Restaurant::EventManager::Instance();
    if (!bus->IsInitialized()) bus->Initialize();
    for (const char* n : names) {
      std::string name = n;
      bus->RegisterEvent(n, owner_, Tovu::Restaurant::EventHandler([this, name](const std::vector<Tovu::Obj>* a) {
                           events.push_back({name, a ? *a : std::vector<Tovu::Obj>{}, a != nullptr});
                         }));
    }
  }

  std::vector<Event> events;

  // The single argument of the last event of that name.
  template <class T>
  T Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return it->args.at(0).As<T>();
    throw std::runtime_error("no event " + name);
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
  }

 private:
  Tovu::Restaurant::EventOwner owner_;
};

}  // namespace hmtest
