#pragma once
// Readers shared by the engine's own components for their authored properties.
#include <cmath>
#include <string_view>

#include "platform/engine/entity.h"
#include "platform/engine/json.h"
#include "platform/engine/layers.h"

namespace engine::detail {

// [r, g, b] or [r, g, b, a]; anything else keeps `def`.
inline Color GetColor(const Json& j, std::string_view key, Color def) {
  const Json* v = json::Find(j, key);
  if (!v || !v->is_array() || (v->size() != 3 && v->size() != 4)) return def;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_number()) return def;
    const double d = (*v)[i].get<double>();
    if (!std::isfinite(d)) return def;
    c[i] = static_cast<float>(d);
  }
  return {c[0], c[1], c[2], c[3]};
}

// A layer mask given as a number or as a list of layer names.
inline int GetMask(const Json& j, std::string_view key, int def) {
  const Json* v = json::Find(j, key);
  if (!v) return def;
  if (v->is_number_integer()) return v->get<int>();
  if (!v->is_array()) return def;
  int mask = 0;
  for (const Json& n : *v)
    if (n.is_string()) mask |= layers::Mask(layers::NameToLayer(n.get<std::string>()));
  return mask;
}

inline void LoadEnabled(Component& c, const Json& j) { c.setEnabled(json::GetBool(j, "enabled", c.enabled())); }

}  // namespace engine::detail
