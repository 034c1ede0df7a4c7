#pragma once
// Reuses scene objects made from built-in templates. Released objects wait, inactive,
// under the persistent object "PoolManager", in one child per template path, and are
// handed out again oldest first.
//
//   auto* pools = SceneNodePoolManager::Instance();
//   engine::Entity* coin = pools->Spawn("Prefabs/Coin", "coin", parent, position);  // "coin_<id>"
//   pools->Desapwn(coin);
//
// Releasing an object the manager did not hand out, or marking one twice, is a
// programming error (KeyNotFound, DuplicateKey). A path with no built-in template gives
// no object (one error line). Main thread.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/bundle/bundle.h"
#include "platform/engine/entity.h"
#include "platform/engine/object.h"

namespace Tovu {

class SceneNodePoolManager : public engine::Component {
  ENGINE_COMPONENT(SceneNodePoolManager)

 public:
  struct Node {
    engine::Ref<engine::bundle::TemplateAsset> poolTemplate;  // none when the path has none
    engine::Ref<engine::Entity> node;                         // where released objects wait
  };

  // Makes the object "PoolManager" (kept across scene loads) with the manager on first use.
  static SceneNodePoolManager* Instance();

  // An object of the template at `resPath`, active, under `parent`, at the world position
  // `pos`, named `name` + "_" + its instance number; none when there is no such template.
  engine::Entity* Spawn(const std::string& resPath, const std::string& name, engine::Transform* parent,
                        const engine::Vector3& pos);
  void Desapwn(engine::Entity* go);
  bool IsSpawn(const engine::Entity* go) const;
  void MarkTagAsOut(engine::Entity* go, const std::string& resPath);
  void RemoveOutTag(engine::Entity* go);

  std::map<std::string, Node> nodeMap;
  std::map<std::string, std::deque<engine::Ref<engine::Entity>>> poolMap;
  std::unordered_map<uint64_t, std::string> tagMap;  // handed-out object (instance id) -> path
  engine::Ref<engine::Entity> node;                  // the object "PoolManager"

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  static inline engine::Ref<SceneNodePoolManager> _instance;
};

}  // namespace Tovu
