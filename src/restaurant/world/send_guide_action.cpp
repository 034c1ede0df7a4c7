#include "restaurant/world/send_guide_action.h"

#include <vector>

#include "framework/obj.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"

namespace Tovu::Restaurant {

void SendGuideAction(GuideMessage message) {
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, std::vector<Obj>{Obj(message)});
}

}  // namespace Tovu::Restaurant
