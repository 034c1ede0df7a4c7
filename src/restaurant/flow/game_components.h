#pragma once
// Makes every component type of the game available to scene and template data: the
// launcher and the game manager of the boot scene, the logic object's world and economy
// components, the models' and panels' behaviours. Call once per run of the engine, before
// the boot scene loads: the registry lives for one run.
namespace Tovu::Restaurant {
void RegisterGameComponents();
}
