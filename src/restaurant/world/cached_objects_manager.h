#pragma once
// A cache of scene objects found by name or path ("SceneRoot/Custom") or by tag, on the
// persistent manager root. Cached objects are held by handle: one that has been
// destroyed reads as none.
#include <map>
#include <string>

#include "framework/singleton.h"
#include "platform/engine/object.h"

namespace Tovu::Restaurant {

class CachedObjectsManager : public Singleton<CachedObjectsManager, IDependeniceMode> {
  ENGINE_COMPONENT(CachedObjectsManager)
 public:
  static constexpr const char* SCENE_CUSTOM_OBJECTS_ROOT = "SceneRoot/Custom";
  static constexpr const char* SCENE_ROTATE_HELPER = "SceneRoot/RotateHelper";

  std::map<std::string, engine::Ref<engine::Entity>> cachaeBjectsDic;

  // Registers both scene roots above.
  void Initialize() override;
  // The active object of that name or path, cached under `name` unless cached already.
  void RegisterByName(const std::string& name);
  // The first active object with that tag, cached under `tag` unless cached already.
  void RegisterByTag(const std::string& tag);
  // As above; the found object is first switched on or off to match `active`.
  void RegisterByTag(const std::string& tag, bool active);
  engine::Entity* Get(const std::string& tag) const;
  void Clear() { cachaeBjectsDic.clear(); }

  void OnDestroyed() override { Clear(); }
};

}  // namespace Tovu::Restaurant
