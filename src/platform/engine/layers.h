#pragma once
// Named layers (0..31) of entities, used by physics masks, cameras and lights.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::layers {

constexpr int kCount = 32;
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;
constexpr int kModelPreview = 6;
constexpr int kEditUI = 7;
constexpr int kAgents = 8;  // moving agents and their colliders

// Every layer; the mask queries default to.
constexpr int kAllLayers = -1;

// The layer's number, or -1 for a name no layer carries.
int NameToLayer(std::string_view name);
// The layer's name, or empty for an unnamed or out-of-range layer.
std::string LayerToName(int layer);

// The bit of one layer (0 for an out-of-range layer).
constexpr int Mask(int layer) {
  return layer >= 0 && layer < kCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
}
// The mask of named layers; unknown names add nothing.
int MaskOf(std::initializer_list<std::string_view> names);
constexpr bool InMask(int layer, int mask) {
  return layer >= 0 && layer < kCount && ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

}  // namespace engine::layers
