#include "platform/engine/layers.h"

#include <array>

namespace engine::layers {

namespace {
constexpr std::array<std::string_view, kCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "ModelPreview", "EditUI", "Agents",
};
}  // namespace

int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (kNames[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return std::string(kNames[layer]);
}

int MaskOf(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) mask |= Mask(NameToLayer(n));
  return mask;
}

}  // namespace engine::layers
