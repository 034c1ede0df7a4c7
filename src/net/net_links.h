#pragma once
// Calls from the server client into the game built on top of it. The owner installs its
// link when it is created; a link that is not installed gives the neutral result beside
// it. Links are cleared when the engine shuts down.
#include <functional>

namespace Tovu::Restaurant {

struct NetLinks {
  // Writes the save file when a restaurant is running (DatabaseMGR::SaveSceneInfo); called
  // right before a login reply replaces the loaded scenes. Absent: nothing is saved.
  std::function<void()> saveRunningGame;
};

NetLinks& NetCalls();

}  // namespace Tovu::Restaurant
