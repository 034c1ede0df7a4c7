#pragma once
namespace Tovu::Restaurant {
// Makes the world's component types available to scene and template data (the logic
// object's spawners, the staff, the editing markers, the scene objects and the second
// camera controller).
void RegisterWorldComponents();
}  // namespace Tovu::Restaurant
