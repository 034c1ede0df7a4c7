#pragma once
// The interface-drawing pass: immediate-mode drawing callbacks of components, run once
// per frame after the late-frame callbacks, and again whenever input events ask for a
// redraw (headless: whenever RunPass is called), so a callback may run several times in
// one frame.
//
//   token_ = gui::Subscribe(this, [this] { DrawLine(); });   // in OnCreate
//   gui::Unsubscribe(token_);                                // in OnDestroyed
//
// Callbacks run in subscription order over a snapshot: one subscribed during a pass waits
// for the next pass, one unsubscribed during it is not called any more. The callback of an
// owner that is disabled, inactive or being destroyed is skipped; once the owner is freed
// its entry goes. An exception from a callback is logged and the pass goes on.
// Main thread only.
#include <cstdint>
#include <functional>

#include "platform/engine/entity.h"

namespace engine::gui {

using Token = uint64_t;

// Returns a token for Unsubscribe (never 0).
Token Subscribe(Component* owner, std::function<void()> draw);
// An unknown or spent token does nothing.
void Unsubscribe(Token token);
// One pass, now.
void RunPass();
// Passes run since the engine started.
int64_t PassCount();

}  // namespace engine::gui
