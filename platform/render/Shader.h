#pragma once
// Shaders by name, each declaring the properties a material made with it
// has, whether the platform supports it, its render queue and, optionally,
// its program: what it does to an image when a material renders one through
// it (Graphics::Blit). The game's shaders are declared at start-up (the
// executable, a test); "Standard" ("_Color", "_MainTex") is always there.
// Declarations live until GlobalState::Reset, which leaves "Standard" alone.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Image.h"

namespace platform::render {

class Material;

enum class ShaderPropertyType { Color, Float, Texture, Vector, Matrix };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
};

// Writes every pixel of `destination` from `source` and the material's
// values; `taps` are the offsets of a multi-tap pass (empty for a plain one).
// The two images may differ in size.
using ShaderProgram = std::function<void(ImageView source, MutableImageView destination, const Material& material,
                                         std::span<const Vector2> taps)>;

class Shader final : public Object {
 public:
  // The shader declared under the name, or nullptr.
  static Shader* Find(std::string_view name);
  // Declares a shader. Declaring a name again replaces the shader that
  // Find gives; materials made with the old one keep it.
  static Shader* Add(std::string name, std::vector<ShaderProperty> properties, ShaderProgram program = {});

  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;

  // False for a shader the device cannot run (tests switch it off).
  bool isSupported() const { return supported_; }
  void set_isSupported(bool supported) { supported_ = supported; }
  // Where materials made from it draw unless they say otherwise (2000, the
  // opaque geometry).
  int renderQueue() const { return renderQueue_; }
  void set_renderQueue(int queue) { renderQueue_ = queue; }
  // Empty: rendering through it copies the image unchanged.
  const ShaderProgram& program() const { return program_; }
  void set_program(ShaderProgram program) { program_ = std::move(program); }

 private:
  Shader() = default;
  std::vector<ShaderProperty> properties_;
  ShaderProgram program_;
  bool supported_ = true;
  int renderQueue_ = 2000;
};

}  // namespace platform::render
