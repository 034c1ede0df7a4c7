#pragma once
// Typed events of the view framework, fronting one shared EventAggregator.
//
//   auto s = FGUI::EventManager::OnEvent<ScreenResized>().Subscribe([](const ScreenResized& e) { ... });
//   FGUI::EventManager::Publish(ScreenResized{720, 1280});
//
// The aggregator is made on first use unless one was set; SetEventAggregator replaces
// it (subscriptions to the old one stay with the old one). Forgotten at engine shutdown.
// Not the game event bus (Tovu::Restaurant::EventManager).
#include <memory>

#include "framework/event_aggregator.h"

namespace Tovu::FGUI {

class EventManager {
 public:
  static std::shared_ptr<Tovu::EventAggregator> GetEventAggregator();
  static void SetEventAggregator(std::shared_ptr<Tovu::EventAggregator> aggregator);

  template <class T>
  static void Publish(const T& eventMessage) {
    GetEventAggregator()->Publish(eventMessage);
  }
  template <class T>
  static EventStream<T> OnEvent() {
    return GetEventAggregator()->GetEvent<T>();
  }
};

}  // namespace Tovu::FGUI
