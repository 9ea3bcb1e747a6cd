#pragma once
// A material: the named properties of its shader and their values, textures
// ("_MainTex", ...) and colours ("_Color", "_TintColor", ...). An engine
// object owned by whoever created it (an asset, a renderer's own copy, a
// test), held by others through Ref<Material>.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform::render {

class Material final : public Object {
 public:
  // A material whose shader has the given texture and colour properties
  // (colours start white).
  static std::shared_ptr<Material> Create(std::string name, const std::vector<std::string>& textureProperties,
                                          const std::vector<std::string>& colorProperties = {});
  // A copy with the same properties and values, named "<name> (Instance)",
  // as a renderer's own material is.
  static std::shared_ptr<Material> Instantiate(const Material& original);

  bool HasProperty(std::string_view property) const {
    return slots_.find(property) != slots_.end() || colors_.find(property) != colors_.end();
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

 private:
  Material() = default;
  std::map<std::string, Ref<Texture2D>, std::less<>> slots_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace platform::render
