#pragma once
// Registers the component types of the economy and of rewarded advertising, so scene and
// template data (the logic object) can name them.
namespace Tovu::Restaurant {
void RegisterEconomyComponents();
}
