#pragma once
// MonoLifeCycleContainer: the component that ties a LifeCycleWithSceneNode to the
// engine. It initialises the held object on its first frame (IsAutoInitializeCompWhenStart,
// on by default) and disposes it when the application quits or the component is
// destroyed, whichever comes first, once. Without a held object it does nothing.
//
//   auto chef = MonoLifeCycleContainer::CreateLifeComp<ChefNode>(go, Obj(data));
//   auto again = MonoLifeCycleContainer::GetLifeComp<ChefNode>(go);
//
// CreateLifeComp(go, data) constructs the object and gives it its data and scene object;
// it is initialised on the container's first frame. An object still named by the
// engine's default ("New Game Object", or our engine's "New Object") takes the class's
// simple name. CreateLifeComp() makes a new scene object named after the class and does
// not construct the object: until Construct it has no identifier, auto flags or
// permissions (so moving, rotating and scaling do nothing). Main thread only.
#include <memory>
#include <type_traits>

#include "framework/data_holder.h"
#include "framework/type_name.h"
#include "view/life_cycle_with_scene_node.h"
#include "platform/engine/entity.h"
#include "platform/engine/log.h"

namespace Tovu::FGUI {

class MonoLifeCycleContainer : public engine::Component {
  ENGINE_COMPONENT(MonoLifeCycleContainer)

 public:
  static constexpr const char* kDefaultObjectName = "New Game Object";
  static constexpr const char* kEngineDefaultObjectName = "New Object";

  const std::shared_ptr<LifeCycleWithSceneNode>& CompLifeCycle() const {
    return _dhLifeCycle->DataSpecific();
  }
  void CompLifeCycle(std::shared_ptr<LifeCycleWithSceneNode> lifeCycle) {
    _dhLifeCycle->SetDataSpecific(std::move(lifeCycle));
  }
  bool IsAutoInitializeCompWhenStart = false;

  // The held object when it is a T, else none.
  template <class T>
  std::shared_ptr<T> GetLifeCycleSP() const {
    return std::dynamic_pointer_cast<T>(CompLifeCycle());
  }

  template <class T>
  static std::shared_ptr<T> CreateLifeComp(engine::Entity* go, Obj objInit) {
    static_assert(std::is_base_of_v<LifeCycleWithSceneNode, T>);
    if (!go) {
      engine::log::Error("go == null");
      return nullptr;
    }
    if (IsDefaultName(go->name())) go->setName(TypeName<T>::Simple());
    auto* container = go->AddComponent<MonoLifeCycleContainer>();
    auto t = std::make_shared<T>();
    t->Construct();
    t->SetInitializeData(std::move(objInit));
    t->Go = engine::Ref<engine::Entity>(go);
    container->CompLifeCycle(t);
    return t;
  }

  template <class T>
  static engine::Entity* CreateLifeComp() {
    static_assert(std::is_base_of_v<LifeCycleWithSceneNode, T>);
    engine::Entity* go = engine::Entity::Create(TypeName<T>::Simple());
    auto* container = go->AddComponent<MonoLifeCycleContainer>();
    auto t = std::make_shared<T>();
    t->Go = engine::Ref<engine::Entity>(go);
    container->CompLifeCycle(t);
    return go;
  }

  // The T held by the container on `go`; when there is none there, with `isFromChild`
  // the first container below it, then with `isFromParent` the nearest above it.
  template <class T>
  static std::shared_ptr<T> GetLifeComp(engine::Entity* go, bool isFromChild = false,
                                        bool isFromParent = false) {
    if (!go) return nullptr;
    MonoLifeCycleContainer* c = go->GetComponent<MonoLifeCycleContainer>();
    if (!c && isFromChild) c = go->GetComponentInChildren<MonoLifeCycleContainer>();
    if (!c && isFromParent) c = go->GetComponentInParent<MonoLifeCycleContainer>();
    return c ? c->GetLifeCycleSP<T>() : nullptr;
  }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnQuit() override;
  void OnDestroyed() override;

 protected:
  // Creates the empty holder.
  virtual void InnerAwake();

 private:
  static bool IsDefaultName(const std::string& name) {
    return name == kDefaultObjectName || name == kEngineDefaultObjectName;
  }
  void DisposeHeld();

  std::shared_ptr<DataHolder<std::shared_ptr<LifeCycleWithSceneNode>>> _dhLifeCycle =
      std::make_shared<DataHolder<std::shared_ptr<LifeCycleWithSceneNode>>>();
};

}  // namespace Tovu::FGUI
