#pragma once
// A material: the named properties of its shader and their values, textures
// ("_MainTex", ...), colours ("_Color", "_TintColor", ...) and floats. An
// engine object owned by whoever created it (an asset, a renderer's own
// copy, the library of the scenes' materials, a test), held by others
// through Ref<Material>.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Shader.h"

namespace platform::render {

class Material final : public Object {
 public:
  // A material with the shader's properties at their defaults (colours
  // white, floats 0, no textures).
  static std::shared_ptr<Material> Create(std::string name, Shader* shader);
  // A material without a declared shader, with the given texture and colour
  // properties (colours start white).
  static std::shared_ptr<Material> Create(std::string name, const std::vector<std::string>& textureProperties,
                                          const std::vector<std::string>& colorProperties = {});
  // A copy with the same name, shader, properties and values.
  static std::shared_ptr<Material> Create(const Material& original);
  // The same copy, named "<name> (Instance)", as a renderer's own material is.
  static std::shared_ptr<Material> Instantiate(const Material& original);

  // nullptr for a material made from property lists (or whose shader is gone).
  Shader* shader() const { return shader_.get(); }
  // Takes the properties the shader declares: a value of the same name and
  // kind is kept, the others start at their defaults, and properties the
  // shader does not declare are dropped. nullptr is refused with an error.
  void set_shader(Shader* shader);

  bool HasProperty(std::string_view property) const {
    return slots_.find(property) != slots_.end() || colors_.find(property) != colors_.end() ||
           floats_.find(property) != floats_.end();
  }
  // Binds a texture (nullptr unbinds); a property the shader lacks is
  // refused with a warning.
  void SetTexture(std::string_view property, Texture2D* texture);
  // nullptr when nothing (or a destroyed texture) is bound, or no such property.
  Texture2D* GetTexture(std::string_view property) const;
  // A colour property the shader lacks is refused with a warning.
  void SetColor(std::string_view property, Color color);
  // Black for a property the shader lacks.
  Color GetColor(std::string_view property) const;
  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void set_color(Color c) { SetColor("_Color", c); }
  // A float property the shader lacks is refused with a warning; reading one gives 0.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;

  // The queue the material draws in; -1 keeps its shader's. Panels that
  // show models between UI panels set it.
  int32_t renderQueue = -1;

 private:
  Material() = default;
  Ref<Shader> shader_;
  std::map<std::string, Ref<Texture2D>, std::less<>> slots_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

// The materials the renderers of bundled scenes and templates name, shared
// by name: two renderers naming "wall" share one material, which is what
// static batching groups by. A name nobody added gets a "Standard" material
// of that name, made on first use. Emptied by GlobalState::Reset.
class MaterialLibrary {
 public:
  static Material* Find(std::string_view name);
  // Adds (or replaces) the material under its name.
  static Material* Add(std::shared_ptr<Material> material);
  static Material* FindOrCreate(std::string_view name);
};

}  // namespace platform::render
