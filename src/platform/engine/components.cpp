#include "platform/engine/animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/gesture.h"
#include "platform/engine/physics.h"
#include "platform/engine/registry.h"
#include "platform/engine/render.h"

namespace engine {

// The engine's own component types, available to scene and template data.
void RegisterEngineComponents() {
  registry::Register<BoxCollider>();
  registry::Register<Camera>();
  registry::Register<Light>();
  registry::Register<Animator>();
  registry::Register<AnimationPlayer>();
  registry::Register<ParticleSystem>();
  registry::Register<AudioSource>();
  registry::Register<LineRenderer>();
  registry::Register<MeshRenderer>();
  registry::Register<TextElement>();
  registry::Register<GestureSettings>();
}

}  // namespace engine
