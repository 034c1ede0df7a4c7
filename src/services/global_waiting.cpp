#include "services/global_waiting.h"

#include <cmath>

namespace Tovu {

void GlobalWaiting::OnConstructFromPackage() {
  _obj = GetChild("n1");
  SetFrameUpdates(true);
}

void GlobalWaiting::OnUpdate(float) {
  if (!_obj) return;
  float r = _obj->rotation() + kStepDegrees;
  if (r > 360.0f) r = std::fmod(r, 360.0f);
  _obj->setRotation(r);
}

}  // namespace Tovu
