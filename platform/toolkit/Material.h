#pragma once
// A material: the named texture slots of its shader ("_MainTex", ...) and
// what is bound to them. An engine object owned by whoever created it (a
// widget's code, a test), held by others through Ref<Material>.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/Object.h"

namespace platform::toolkit {

class Material final : public Object {
 public:
  // A material whose shader has the given texture properties.
  static std::shared_ptr<Material> Create(std::string name, const std::vector<std::string>& textureProperties);

  bool HasProperty(std::string_view property) const { return slots_.find(property) != slots_.end(); }
  // Binds a texture (nullptr unbinds); a property the shader lacks is
  // refused with a warning.
  void SetTexture(std::string_view property, Texture2D* texture);
  // nullptr when nothing (or a destroyed texture) is bound, or no such property.
  Texture2D* GetTexture(std::string_view property) const;

 private:
  Material() = default;
  std::map<std::string, Ref<Texture2D>, std::less<>> slots_;
};

}  // namespace platform::toolkit
