#include "restaurant/world/cached_objects_manager.h"

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

void CachedObjectsManager::Initialize() {
  RegisterByName(SCENE_CUSTOM_OBJECTS_ROOT);
  RegisterByName(SCENE_ROTATE_HELPER);
}

void CachedObjectsManager::RegisterByName(const std::string& name) {
  engine::Entity* e = engine::find::ByName(name);
  if (e && !cachaeBjectsDic.count(name)) cachaeBjectsDic.emplace(name, engine::Ref<engine::Entity>(e));
}

void CachedObjectsManager::RegisterByTag(const std::string& tag) {
  engine::Entity* e = engine::find::ByTag(tag);
  if (e && !cachaeBjectsDic.count(tag)) cachaeBjectsDic.emplace(tag, engine::Ref<engine::Entity>(e));
}

void CachedObjectsManager::RegisterByTag(const std::string& tag, bool active) {
  engine::Entity* e = engine::find::ByTag(tag);
  if (!e) return;
  if (e->activeSelf() != active) e->SetActive(active);
  if (!cachaeBjectsDic.count(tag)) cachaeBjectsDic.emplace(tag, engine::Ref<engine::Entity>(e));
}

engine::Entity* CachedObjectsManager::Get(const std::string& tag) const {
  const auto it = cachaeBjectsDic.find(tag);
  return it == cachaeBjectsDic.end() ? nullptr : it->second.getLive();
}

}  // namespace Tovu::Restaurant
