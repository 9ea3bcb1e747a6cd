#pragma once
// A material: the named properties of its shader and their values, textures
// ("_MainTex", ... with an offset and a scale each), colours ("_Color",
// "_TintColor", ...), floats, vectors and matrices, and a render queue. An
// engine object owned by whoever created it (an asset, a renderer's own
// copy, the library of the scenes' materials, an effect, a test), held by
// others through Ref<Material>.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Object.h"
#include "platform/render/Shader.h"

namespace platform::render {

// A texture property's value: the texture (by handle and, for the record,
// name) with its offset and scale.
struct TextureBinding {
  Ref<BaseTexture> texture;
  std::string textureName;  // as it was when bound; "" for none
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
  bool operator==(const TextureBinding& o) const {
    return texture == o.texture && textureName == o.textureName && offset == o.offset && scale == o.scale;
  }
};

using MaterialValue = std::variant<float, Color, Vector4, Matrix4x4, TextureBinding>;

// One property of a material at one moment, as the render log keeps it.
struct MaterialProperty {
  std::string name;
  MaterialValue value;
};

// Every property of a material at one moment, sorted by name.
struct MaterialSnapshot {
  std::string material;
  std::string shader;
  int renderQueue = 0;
  std::vector<MaterialProperty> properties;

  const MaterialValue* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // The value when the property is of that kind, else nullopt.
  std::optional<float> Float(std::string_view name) const;
  std::optional<Color> ColorOf(std::string_view name) const;
};

class Material final : public Object {
 public:
  // A material with the shader's properties at their defaults (colours
  // white, floats 0, vectors zero, matrices identity, no textures).
  static std::shared_ptr<Material> Create(std::string name, Shader* shader);
  // A material without a declared shader, with the given texture and colour
  // properties (colours start white).
  static std::shared_ptr<Material> Create(std::string name, const std::vector<std::string>& textureProperties,
                                          const std::vector<std::string>& colorProperties = {});
  // A copy with the same name, shader, properties, values and render queue.
  static std::shared_ptr<Material> Create(const Material& original);
  // The same copy, named "<name> (Instance)", as a renderer's own material is.
  static std::shared_ptr<Material> Instantiate(const Material& original);

  // nullptr for a material made from property lists (or whose shader is gone).
  Shader* shader() const { return shader_.get(); }
  // Takes the properties the shader declares: a value of the same name and
  // kind is kept, the others start at their defaults, and properties the
  // shader does not declare are dropped. nullptr is refused with an error.
  void set_shader(Shader* shader);

  // Answers from the properties the material has (its shader's list).
  bool HasProperty(std::string_view property) const {
    return slots_.find(property) != slots_.end() || colors_.find(property) != colors_.end() ||
           floats_.find(property) != floats_.end() || vectors_.find(property) != vectors_.end() ||
           matrices_.find(property) != matrices_.end();
  }
  // Whether it has the property as that kind: what a write of that kind needs.
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  // Setting a property the material lacks changes nothing and logs a
  // warning; reading one gives the kind's empty value.
  // Binds a texture (nullptr unbinds); the offset and scale stay.
  void SetTexture(std::string_view property, BaseTexture* texture);
  // nullptr when nothing (or a destroyed texture) is bound, or no such property.
  BaseTexture* GetTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);
  // (1, 1) for a property the material lacks.
  Vector2 GetTextureScale(std::string_view property) const;
  // "_MainTex".
  BaseTexture* mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(BaseTexture* texture) { SetTexture("_MainTex", texture); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void set_mainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void set_mainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

  void SetColor(std::string_view property, Color color);
  // Writes the value when the material has the property as that kind and
  // says whether it did, without a warning: one lookup for the animators
  // that skip materials lacking it.
  bool TrySetColor(std::string_view property, Color color);
  bool TrySetFloat(std::string_view property, float value);
  // Black for a property the material lacks.
  Color GetColor(std::string_view property) const;
  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void set_color(Color c) { SetColor("_Color", c); }
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  // Integers are float properties, as in the engine.
  void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
  int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
  void SetVector(std::string_view property, Vector4 value);
  Vector4 GetVector(std::string_view property) const;
  void SetMatrix(std::string_view property, const Matrix4x4& value);
  // Identity for a property the material lacks.
  Matrix4x4 GetMatrix(std::string_view property) const;

  // The shader's queue until one is set; -1 gives it back to the shader.
  int renderQueue() const;
  void set_renderQueue(int queue) { renderQueue_ = queue; }

  // Every property with its value now.
  MaterialSnapshot Snapshot() const;
  // How many property writes the material took (refused ones not counted).
  uint64_t writeCount() const { return writes_; }

 private:
  Material() = default;
  bool Refused(const char* call, const char* kind, std::string_view property) const;
  Ref<Shader> shader_;
  std::map<std::string, TextureBinding, std::less<>> slots_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, Matrix4x4, std::less<>> matrices_;
  int renderQueue_ = -1;
  uint64_t writes_ = 0;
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
