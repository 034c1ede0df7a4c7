#pragma once
// The updater screen, the first one on the stack: it waits for the network and for the
// asset-bundle manager, then asks the scene flow to load the current restaurant.
//
// It polls at the next frame and then every 0.1 s. Without network reachability it shows
// page 1 ("waiting") of "c1" and goes no further; otherwise page 0, and the first such
// poll creates the bundle manager, which starts its launch. Once the manager reports its
// start-up ended (also after a failure, which is logged with its error code) the bar
// shows 100, the scene flow loads the restaurant and the poll stops, in the same tick. The
// poll outlives the screen: it goes on when the screen was popped, and its updates to a
// disposed view show nothing.
#include <memory>

#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class UpdaterUI : public BaseUI {
 public:
  static constexpr const char* kName = "UpdaterUI";
  static constexpr const char* kComponent = "UI_FullScreen_Updater";
  static constexpr float kPollSeconds = 0.1f;

  UpdaterUI();

  std::shared_ptr<ui::ProgressBar> pb;
  std::shared_ptr<ui::TextField> version;
  std::shared_ptr<ui::Controller> uiController;  // "c1": 0 loading, 1 waiting for the network
  // Not one of the screen's own timers: the poll outlives the screen.
  engine::TimerHandle updateTimer;
  FGUI_BINDINGS(UpdaterUI, FGUI_FIELD(pb, ""), FGUI_FIELD(version, ""), FGUI_FIELD(uiController, "c1"))

 private:
  // What the poll needs, shared with its timer so that it outlives the screen.
  struct Poll {
    std::shared_ptr<ui::ProgressBar> pb;
    std::shared_ptr<ui::Controller> uiController;
    engine::TimerHandle timer;
    void Tick();
  };
  std::shared_ptr<Poll> poll_;
};

}  // namespace Tovu::Restaurant
