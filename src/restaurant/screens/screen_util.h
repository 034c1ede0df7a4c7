#pragma once
// Small steps the screens share: the guide's state, effects placed in a screen's graphs,
// and a transition that runs its follow-up when it ends. (Guide messages go through
// SendGuideAction, world/agent_util.h.)
#include <functional>
#include <memory>

#include "platform/ui/toolkit.h"
#include "restaurant/core/fx_mgr.h"
#include "restaurant/core/fx_type.h"

namespace Tovu::Restaurant {

// The first guide (the tutorial) has ended; false while the guides are not built.
bool FirstGuideFinished();
// A copy of the effect of `type` hosted by `placeHolder` (it dies with the graph); its
// particle systems. None without the graph.
FxList PlaceFx(FxType type, const std::shared_ptr<ui::Graph>& placeHolder);
// Plays `transition` and runs `done` when it has ended (never once its view is
// disposed); without the transition, runs `done` at once.
void PlayThen(const std::shared_ptr<ui::Transition>& transition, std::function<void()> done);

}  // namespace Tovu::Restaurant
