#pragma once
// The module event bus: module name -> message key -> handlers, called in bind order.
//
//   auto& bus = EventManagerHandle::Instance();
//   bus.InitModule("RESTAURANT_MODULE");
//   bus.BindEventHandle("RESTAURANT_MODULE", "LAUNCH_INIT_GAME",
//                       BroadCastEventHandle::Bind<&GameLauncher::Initialize>(this));
//   bus.BroadcastMessage("RESTAURANT_MODULE", "LAUNCH_INIT_GAME");        // no array
//   std::vector<Obj> args{Obj("Restaurant")};
//   bus.BroadcastMessage("RESTAURANT_MODULE", "LAUNCH_START_GMAE", &args);
//   bus.UnBindEventHandle("RESTAURANT_MODULE", "LAUNCH_INIT_GAME",
//                         BroadCastEventHandle::Bind<&GameLauncher::Initialize>(this));
//
// - A module must exist (InitModule) before anything binds to it; binds to an unknown
//   module are dropped. InitModule on an existing module drops all of its bindings.
// - Unbinding removes the last handler equal to the given one: same receiver and member,
//   or same free function, or a copy of the same lambda delegate (see Delegate).
// - A broadcast is synchronous on the caller's thread and calls the handlers bound when
//   it starts: binds and unbinds made meanwhile apply from the next broadcast. A handler
//   may broadcast again. Handlers get the caller's array itself, or null for no array.
//   An error from a handler ends the broadcast and reaches the caller.
// - Unknown modules and keys are silently ignored. Main thread only; no lock.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/delegate.h"
#include "framework/obj.h"
#include "framework/singleton.h"

namespace Tovu {

using BroadCastEventHandle = Delegate<void(const std::vector<Obj>*)>;

class EventManagerHandle : public SingletonLite<EventManagerHandle> {
 public:
  void InitModule(std::string_view module);
  void BindEventHandle(std::string_view module, std::string_view messageKey, BroadCastEventHandle handle);
  void UnBindEventHandle(std::string_view module, std::string_view messageKey, const BroadCastEventHandle& handle);
  void BroadcastMessage(std::string_view module, std::string_view messageKey, const std::vector<Obj>* aurgs = nullptr);
  void BroadcastMessage(std::string_view module, std::string_view messageKey, const std::vector<Obj>& aurgs) {
    BroadcastMessage(module, messageKey, &aurgs);
  }

 private:
  using KeyMap = std::map<std::string, MulticastDelegate<void(const std::vector<Obj>*)>, std::less<>>;
  using ModuleMap = std::map<std::string, KeyMap, std::less<>>;
  // Created empty on first use; emptied when the engine shuts down.
  static ModuleMap& broadcastDic();
};

}  // namespace Tovu
