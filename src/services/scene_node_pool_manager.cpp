#include "services/scene_node_pool_manager.h"

#include "framework/exceptions.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Tovu {

SceneNodePoolManager* SceneNodePoolManager::Instance() {
  if (SceneNodePoolManager* live = _instance.getLive()) return live;
  engine::Entity* e = engine::Entity::Create("PoolManager");
  engine::scenes::KeepAcrossLoads(e);
  e->AddComponent<SceneNodePoolManager>();
  return _instance.getLive();
}

void SceneNodePoolManager::OnCreate() {
  if (SceneNodePoolManager* other = _instance.getLive(); other && other != this) {
    engine::Destroy(&entity());  // one manager only
    return;
  }
  _instance = engine::Ref<SceneNodePoolManager>(this);
  node = engine::Ref<engine::Entity>(&entity());
}

void SceneNodePoolManager::OnDestroyed() {
  if (_instance.get() == this) _instance.reset();
}

engine::Entity* SceneNodePoolManager::Spawn(const std::string& resPath, const std::string& name,
                                            engine::Transform* parent, const engine::Vector3& pos) {
  auto it = nodeMap.find(resPath);
  if (it == nodeMap.end()) {
    engine::Entity* holder = engine::Entity::Create(resPath);
    holder->transform().SetParent(&entity().transform(), false);
    it = nodeMap
             .emplace(resPath, Node{engine::bundle::LoadBuiltIn<engine::bundle::TemplateAsset>(resPath),
                                    engine::Ref<engine::Entity>(holder)})
             .first;
  }
  auto& queue = poolMap[resPath];
  engine::Entity* go = nullptr;
  while (!go && !queue.empty()) {
    go = queue.front().getLive();  // a released object destroyed meanwhile is skipped
    queue.pop_front();
  }
  if (!go) {
    const engine::bundle::TemplateAsset* t = it->second.poolTemplate.get();
    if (!t) {
      engine::log::Error("SceneNodePoolManager: there is no template at '" + resPath + "'", "pool");
      return nullptr;
    }
    go = t->Instantiate();
  }
  go->SetActive(true);
  go->transform().SetParent(parent);
  go->transform().setPosition(pos);
  MarkTagAsOut(go, resPath);
  go->setName(name + "_" + std::to_string(go->instanceId()));
  return go;
}

void SceneNodePoolManager::Desapwn(engine::Entity* go) {
  auto it = go ? tagMap.find(go->instanceId()) : tagMap.end();
  if (it == tagMap.end()) throw KeyNotFound(go ? go->name() : std::string("(none)"));
  const std::string path = it->second;
  poolMap[path].push_back(engine::Ref<engine::Entity>(go));
  RemoveOutTag(go);
  if (engine::Entity* holder = nodeMap[path].node.getLive()) go->transform().SetParent(&holder->transform());
  go->SetActive(false);
}

bool SceneNodePoolManager::IsSpawn(const engine::Entity* go) const { return go && tagMap.count(go->instanceId()); }

void SceneNodePoolManager::MarkTagAsOut(engine::Entity* go, const std::string& resPath) {
  if (!tagMap.emplace(go->instanceId(), resPath).second) throw DuplicateKey(go->name());
}

void SceneNodePoolManager::RemoveOutTag(engine::Entity* go) {
  if (!go || tagMap.erase(go->instanceId()) == 0)
    engine::log::Error("remove out mark error, gameObject has not been marked", "pool");
}

}  // namespace Tovu
