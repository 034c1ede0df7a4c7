#pragma once
// What the agents and the screens tell the guide: "GUIDE_ACTION" with the message, on the
// game event bus.
#include "restaurant/core/guide_message.h"

namespace Tovu::Restaurant {

void SendGuideAction(GuideMessage message);

}  // namespace Tovu::Restaurant
