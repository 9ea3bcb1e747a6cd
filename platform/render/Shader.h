#pragma once
// Shaders by name, each declaring the properties a material made with it
// has. The game's shaders are declared at start-up (the executable, a
// test); "Standard" ("_Color", "_MainTex") is always there. Declarations
// live until GlobalState::Reset, which leaves "Standard" alone.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform::render {

enum class ShaderPropertyType { Color, Float, Texture };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
};

class Shader final : public Object {
 public:
  // The shader declared under the name, or nullptr.
  static Shader* Find(std::string_view name);
  // Declares a shader. Declaring a name again replaces the shader that
  // Find gives; materials made with the old one keep it.
  static Shader* Add(std::string name, std::vector<ShaderProperty> properties);

  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;

 private:
  Shader() = default;
  std::vector<ShaderProperty> properties_;
};

}  // namespace platform::render
