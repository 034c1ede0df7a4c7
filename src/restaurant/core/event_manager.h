#pragma once
// The game event bus: event name -> owner -> that owner's handlers, in registration order.
//
//   class ResBarUI {
//     EventOwner owner_;                               // the listener's identity
//     void Create() {
//       EventManager::Instance()->RegisterEvent(MESSAGE_ID::REFRESH_DOLLAR, owner_,
//           EventHandler::Bind<&ResBarUI::OnDollar>(this));
//     }
//     void Destroy() { EventManager::Instance()->UnRegisterEvent(MESSAGE_ID::REFRESH_DOLLAR, owner_); }
//     void OnDollar(const std::vector<Obj>* args) { ... (*args)[0].As<std::string>() ... }
//   };
//   EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, {Obj(GuideMessage::DEPT_UP_LEVEL)});
//
// - A manager singleton on the child "EventManager" of the manager root. Nothing works
//   before Initialize(), which starts an empty map (a registration before it logs an
//   error and is ignored; sends do nothing).
// - Owners are EventOwner tokens with an id unique for the run, so a listener created
//   where an old one lived is never taken for it: the old one's pending removal does
//   not touch the new one. A copied EventOwner is a new owner.
// - UnRegisterEvent takes effect on the next frame (an engine next-frame callback), so a
//   handler may unregister itself or others during a send; the send still reaches them.
//   It removes every handler of that owner under that name, including ones registered
//   again after the call.
// - Sends are synchronous. Owners are visited in slot order: a new owner takes the most
//   recently freed slot, else a new one at the end. A handler appended during a send to
//   the owner being visited runs in the same send; an owner that is new to the name
//   first hears the next send. An error from a handler ends the send and reaches the
//   sender. Clear() or Initialize() from inside a handler ends the send.
// - Handlers get the sender's argument array, or null for "no array".
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/delegate.h"
#include "framework/obj.h"
#include "framework/singleton.h"
#include "restaurant/core/fx_type.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/message_id.h"

namespace Tovu::Restaurant {

class EventOwner {
 public:
  using Id = uint64_t;
  EventOwner();
  // A copy is a different listener, so it gets its own id; assignment keeps the id.
  EventOwner(const EventOwner&);
  EventOwner& operator=(const EventOwner&) noexcept { return *this; }
  Id id() const noexcept { return id_; }

 private:
  Id id_;
};

using EventHandler = Delegate<void(const std::vector<Obj>*)>;

// One registered handler.
class EventMessageObj {
 public:
  explicit EventMessageObj(EventHandler f) : Func(std::move(f)) {}
  void Do(const std::vector<Obj>* param) const { Func(param); }
  EventHandler Func;
};

class EventManager : public Singleton<EventManager, ISeparateMode> {
  ENGINE_COMPONENT(EventManager)

 public:
  // Drops every registration and starts an empty map.
  void Initialize() override;
  bool IsInitialized() const { return EventList.has_value(); }

  void RegisterEvent(std::string_view messageName, const EventOwner& t, EventHandler f);
  // Schedules the removal of t's handlers under the name for the next frame.
  void UnRegisterEvent(std::string_view messageName, const EventOwner& t);
  void SendEventMessage(std::string_view messageName, const std::vector<Obj>* p = nullptr);
  void SendEventMessage(std::string_view messageName, const std::vector<Obj>& p) { SendEventMessage(messageName, &p); }
  // Empties the map at once.
  void Clear();
  // Whether any owner is registered under the name now; lets a sender skip building
  // arguments nobody would read.
  bool HasListeners(std::string_view messageName) const;

 private:
  struct OwnerSlot {
    EventOwner::Id owner = 0;  // 0: free
    uint64_t serial = 0;       // when the owner joined this name
    std::vector<EventMessageObj> handlers;
  };
  struct OwnerMap {
    std::vector<OwnerSlot> slots;
    std::vector<size_t> freed;  // most recently freed last
    std::unordered_map<EventOwner::Id, size_t> index;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using EventMap = std::unordered_map<std::string, OwnerMap, NameHash, std::equal_to<>>;

  void RemoveOwner(const std::string& messageName, EventOwner::Id owner);

  std::optional<EventMap> EventList;
  uint64_t serial_ = 0;      // counts owners joining a name
  uint64_t generation_ = 0;  // changes when the whole map is dropped
};

}  // namespace Tovu::Restaurant
