#pragma once
namespace Tovu::Restaurant {
// Makes the world's component types available to scene and template data (the logic
// object's spawners, the staff and the editing markers).
void RegisterWorldComponents();
}  // namespace Tovu::Restaurant
