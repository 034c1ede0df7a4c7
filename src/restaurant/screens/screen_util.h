#pragma once
// Small steps the screens share: the guide's state, effects placed in a screen's graphs,
// a transition that runs its follow-up when it ends, text variables, pages and URLs. (Guide messages go through
// SendGuideAction, world/send_guide_action.h.)
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
// Sets the variable `var` of `text` and renders the text at once; nothing without it.
void SetTextVar(const std::shared_ptr<ui::TextField>& text, std::string_view var, std::string value);
// Switches `controller` to `page`; nothing without it.
void SelectPage(const std::shared_ptr<ui::Controller>& controller, int page);
// "ui://Hollowmere/<item>": an item of the game's package, for loaders.
std::string ItemURL(std::string_view item);

}  // namespace Tovu::Restaurant
