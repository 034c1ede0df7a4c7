#pragma once
// Toolkit-wide state of one engine run (private to the toolkit's sources).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/gesture.h"
#include "platform/ui/package.h"
#include "platform/engine/camera.h"
#include "platform/ui/root.h"

namespace ui::detail {

constexpr const char* kTag = "ui";

struct State {
  std::shared_ptr<Root> root;
  std::vector<std::shared_ptr<Package>> packages;
  std::unordered_map<std::string, ItemCreator> extensions;  // by item URL
  std::string defaultFont;
  std::weak_ptr<Object> focus;
  engine::Ref<engine::Camera> stageCamera;

  // Stepped every frame.
  std::vector<std::weak_ptr<Transition>> transitions;
  std::vector<std::weak_ptr<Gesture>> gestures;
  std::vector<std::weak_ptr<Component>> updates;

  // Pointer.
  Vector2 pointer;
  bool pointerKnown = false;
  bool touchDown = false;
  std::weak_ptr<Object> touchTarget;
  std::vector<std::weak_ptr<Gesture>> touchGestures;  // of the touched chain
  uint64_t hookId = 0;
  uint64_t serial = 0;  // frame steps of the toolkit so far
  bool forcedTouch = false;  // the touch began on an element, not at a point
};

// Creates the state (and its frame step and reset) on first use.
State& Get();
// None when nothing of the toolkit was used in this run.
State* Peek();

void Track(std::vector<std::weak_ptr<Transition>>& list, const std::shared_ptr<Transition>& t);

}  // namespace ui::detail
