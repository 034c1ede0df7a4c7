#pragma once
// Particle effects: FxControl plays the systems of one effect copy; FxMGR plays or stops
// a list of systems (the lists that screens get for the effects lent to them).
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/render.h"

namespace Tovu::Restaurant {

// Particle systems of an effect copy; a system destroyed meanwhile reads as empty.
using FxList = std::vector<engine::Ref<engine::ParticleSystem>>;

// Every particle system on `root` and below it, depth first (also on inactive children
// unless told otherwise).
FxList ParticlesUnder(engine::Entity& root, bool includeInactive = true);

// On an effect copy: plays every particle system of its object and its children.
class FxControl : public engine::Component {
  ENGINE_COMPONENT(FxControl)

 public:
  FxList psList;  // filled on the first frame

  void PlayParticle();
  void OnFirstFrame() override { Collect(); }

 private:
  void Collect();
  bool collected_ = false;
};

class FxMGR {
 public:
  static FxMGR& Instance();
  // Plays / stops every system of the list, in list order.
  void PlayFx(const FxList& list);
  void StopFx(const FxList& list);
};

}  // namespace Tovu::Restaurant
