#include "framework/extensions.h"

#include "platform/engine/log.h"
#include "platform/engine/per_run.h"

namespace Tovu {

void detail::LogNotEquatable() { engine::log::Error("not IEquatable<T>", "framework"); }

namespace {
engine::PerRun<std::string> g_sharedStringBuilder;
}  // namespace

std::string& detail::SharedStringBuilder() { return *g_sharedStringBuilder; }

namespace TransformExtention {

void RecurTraverseTransform(engine::Transform* tf, const TraverseAct& act, int& travserCount, bool isIncludeRoot,
                            int maxTraverseLevel, int curLevel) {
  if (!tf) return;
  if (!act) throw ArgumentNull("act");
  const engine::Ref<engine::Entity> self(&tf->entity());
  if (isIncludeRoot) {
    ++travserCount;
    act(tf, tf->parent());
    if (!self) return;
  }
  ++curLevel;
  if (maxTraverseLevel != -1 && curLevel > maxTraverseLevel) return;
  const int count = tf->childCount();
  for (int i = 0; i < count && self; ++i) {
    engine::Transform* child = tf->GetChild(i);
    if (!child) break;
    const engine::Ref<engine::Entity> alive(&child->entity());
    ++travserCount;
    act(child, tf);
    if (alive) RecurTraverseTransform(child, act, travserCount, false, maxTraverseLevel, curLevel);
  }
}

int RecurTraverse(engine::Transform* tf, const TraverseAct& act, bool isIncludeRoot, int maxTraverseLevel) {
  int count = 0;
  RecurTraverseTransform(tf, act, count, isIncludeRoot, maxTraverseLevel, 0);
  return count;
}

}  // namespace TransformExtention

int SceneNodeExtention::RecurTraverse(const engine::Ref<engine::Entity>& go, const TraverseAct& act, bool isIncludeRoot,
                                      int maxTraverseLevel) {
  engine::Entity* e = go.getLive();
  if (!e) return -1;
  return TransformExtention::RecurTraverse(&e->transform(), act, isIncludeRoot, maxTraverseLevel);
}

void EngineObjectExtention::DestroySelf(const engine::Ref<engine::Entity>& obj) {
  if (engine::Entity* e = obj.getLive()) engine::Destroy(e);
}

void EngineObjectExtention::DestroySelf(const engine::Ref<engine::Component>& obj) {
  if (engine::Component* c = obj.getLive()) engine::Destroy(c);
}

}  // namespace Tovu
