#pragma once
// The one place where the folders above answer what the ones below ask: every table of
// calls (AskEconomy, AskProgress, AskSceneFlow, AskWorld, AskScreens, AskGuideScreens)
// and the scene loaders' camera check. The launcher wires at its creation, before
// anything can ask; a test that builds parts without the launcher wires in its set-up.
// Once per run: a second call changes nothing, so a test's stand-ins stay.
//
// An answer reaches its manager as the manager's own Instance() does and makes nothing
// the game would not have made by then: while the manager behind a question is not there
// yet, the question gets what the game does without it (written beside each question).
namespace Tovu::Restaurant {

void WireLayers();

}  // namespace Tovu::Restaurant
