#include "framework/event_manager_handle.h"

#include "platform/engine/per_run.h"

namespace Tovu {

EventManagerHandle::ModuleMap& EventManagerHandle::broadcastDic() {
  static engine::PerRun<ModuleMap> map;
  return *map;
}

void EventManagerHandle::InitModule(std::string_view module) {
  auto& dic = broadcastDic();
  if (auto it = dic.find(module); it != dic.end())
    it->second = KeyMap();
  else
    dic.emplace(std::string(module), KeyMap());
}

void EventManagerHandle::BindEventHandle(std::string_view module, std::string_view messageKey,
                                         BroadCastEventHandle handle) {
  auto& dic = broadcastDic();
  auto it = dic.find(module);
  if (it == dic.end()) return;
  auto key = it->second.find(messageKey);
  if (key == it->second.end()) key = it->second.emplace(std::string(messageKey), KeyMap::mapped_type()).first;
  key->second.Add(std::move(handle));
}

void EventManagerHandle::UnBindEventHandle(std::string_view module, std::string_view messageKey,
                                           const BroadCastEventHandle& handle) {
  auto& dic = broadcastDic();
  auto it = dic.find(module);
  if (it == dic.end()) return;
  auto key = it->second.find(messageKey);
  if (key != it->second.end()) key->second.RemoveLast(handle);
}

void EventManagerHandle::BroadcastMessage(std::string_view module, std::string_view messageKey,
                                          const std::vector<Obj>* aurgs) {
  auto& dic = broadcastDic();
  auto it = dic.find(module);
  if (it == dic.end()) return;
  auto key = it->second.find(messageKey);
  if (key == it->second.end() || key->second.Empty()) return;
  // A handler may rebuild the module's map; the list taken here is what this call runs.
  const std::vector<BroadCastEventHandle> handlers = key->second.Handlers();
  for (const auto& h : handlers) h(aurgs);
}

}  // namespace Tovu
