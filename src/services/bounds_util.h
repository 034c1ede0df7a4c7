#pragma once
// Utils::CalculateBounds: the box around the renderers of an object and its descendants.
//
//   Bounds b = Utils::CalculateBounds(model, true, false, true);   // world space, unrotated
//
// The box starts as a point at the root's position and grows around the world box of
// every renderer on the root or below it (on active objects) that the filter accepts
// (all without a filter). Its centre is then taken relative to the root's position,
// unless `worldSpace`. Without `includeRootRotation` the root is measured unrotated (its
// rotation is put back afterwards); without `includeLossyScale` centre and size are
// divided, axis by axis, by the root's overall scale (an axis of scale 0 is left as it is).
// No root gives a box of centre and size zero.
#include <functional>

#include "platform/engine/entity.h"
#include "platform/engine/math.h"
#include "platform/engine/render.h"

namespace Tovu {

class Utils {
 public:
  // A filter of renderers: true to count one.
  using CaclBoundsCheck = std::function<bool(engine::Renderer* renderer)>;

  static engine::Bounds CalculateBounds(engine::Entity* root, bool worldSpace,
                                        bool includeRootRotation, bool includeLossyScale,
                                        const CaclBoundsCheck& caclBoundsCheck = {});
};

}  // namespace Tovu
