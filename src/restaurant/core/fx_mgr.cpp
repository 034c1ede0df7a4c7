#include "restaurant/core/fx_mgr.h"

#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

FxList ParticlesUnder(engine::Entity& root, bool includeInactive) {
  std::vector<engine::ParticleSystem*> found;
  root.GetComponentsInChildren(found, includeInactive);
  return FxList(found.begin(), found.end());
}

void FxControl::Collect() {
  if (collected_) return;
  collected_ = true;
  psList = ParticlesUnder(entity());
}

void FxControl::PlayParticle() {
  Collect();  // a play before the first frame finds the systems now
  FxMGR::Instance().PlayFx(psList);
}

FxMGR& FxMGR::Instance() { return Instances::Get<FxMGR>(); }

void FxMGR::PlayFx(const FxList& list) {
  for (const auto& ps : list)
    if (engine::ParticleSystem* p = ps.getLive()) p->Play();
}

void FxMGR::StopFx(const FxList& list) {
  for (const auto& ps : list)
    if (engine::ParticleSystem* p = ps.getLive()) p->Stop();
}

}  // namespace Tovu::Restaurant
