#include "runner.h"

namespace runner {

// The game registers nothing yet; the boot scene runs on the engine alone.
void PrepareGame(const Options&) {}
void FillGameSummary(Summary&) {}

}  // namespace runner
