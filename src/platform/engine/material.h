#pragma once
// Shaders and materials. Headless there is no GPU: a shader is a name from the engine's
// table of built-in shaders, a material names its shader and keeps a colour.
//
//   auto shader = Shader::Find("Particles/Additive");   // none when there is no such shader
//   auto material = std::make_shared<Material>(shader);
//
// The table starts with the built-in shaders; tests may add or take out names, and the
// table is whole again after the engine shuts down. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {

class Shader {
 public:
  explicit Shader(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The shader of that name, or none.
  static std::shared_ptr<Shader> Find(std::string_view name);

 private:
  std::string name_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}
  const std::shared_ptr<Shader>& shader() const { return shader_; }
  Color color = Color::White();

 private:
  std::shared_ptr<Shader> shader_;
};

namespace shaders {
// The built-in shaders: "Standard", "Unlit/Texture", "Particles/Additive", "UI/Default".
void Add(std::string_view name);
void Remove(std::string_view name);
}  // namespace shaders

}  // namespace engine
