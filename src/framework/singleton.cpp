#include "framework/singleton.h"

namespace Tovu::detail {

engine::Entity* ManagerRoot() {
  if (engine::Entity* root = engine::find::ByName(kManagerRootName)) return root;
  engine::Entity* root = engine::Entity::Create(kManagerRootName);
  engine::scenes::KeepAcrossLoads(root);
  return root;
}

engine::Entity* DirectChild(engine::Entity& parent, const std::string& name) {
  for (engine::Transform* child : parent.transform().children())
    if (!child->entity().isDestroying() && child->entity().name() == name) return &child->entity();
  return nullptr;
}

}  // namespace Tovu::detail
