#include "platform/engine/material.h"

#include <map>

#include "platform/engine/per_run.h"

namespace engine {

namespace {
// Starts with the built-in shaders.
struct Table {
  Table() {
    for (const char* name : {"Standard", "Unlit/Texture", "Particles/Additive", "UI/Default"})
      byName[name] = std::make_shared<Shader>(name);
  }
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> byName;
};

PerRun<Table> g_table;
Table& T() { return *g_table; }
}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  const Table& t = T();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second;
}

namespace shaders {

void Add(std::string_view name) {
  auto& byName = T().byName;
  if (byName.find(name) == byName.end())
    byName.emplace(std::string(name), std::make_shared<Shader>(std::string(name)));
}

void Remove(std::string_view name) {
  auto& byName = T().byName;
  if (auto it = byName.find(name); it != byName.end()) byName.erase(it);
}

}  // namespace shaders

}  // namespace engine
