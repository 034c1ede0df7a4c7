#pragma once
// A manager with nothing to do yet: it keeps its place where scenes put it.
#include "platform/engine/entity.h"

namespace Tovu {

class ControlDataMGR : public engine::Component {
  ENGINE_COMPONENT(ControlDataMGR)
};

}  // namespace Tovu
