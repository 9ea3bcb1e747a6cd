/*
 * Gives a material a set of named texture slots at creation and reads or writes them by name.
 * Setting an unknown name logs a warning and changes nothing, so no slot is added later.
 */
#include "platform/toolkit/Material.h"

#include "platform/toolkit/Services.h"

namespace platform::toolkit {

std::shared_ptr<Material> Material::Create(std::string name, const std::vector<std::string>& textureProperties) {
  std::shared_ptr<Material> m(new Material());
  m->set_name(std::move(name));
  for (const std::string& p : textureProperties) m->slots_.emplace(p, nullptr);
  return m;
}

void Material::SetTexture(std::string_view property, Texture2D* texture) {
  auto it = slots_.find(property);
  if (it == slots_.end()) {
    Log(LogType::Warning,
        "Material.SetTexture: " + name() + " has no texture property '" + std::string(property) + "'.", this);
    return;
  }
  it->second = texture;
}

Texture2D* Material::GetTexture(std::string_view property) const {
  auto it = slots_.find(property);
  // Null means either an unknown property or a slot with no texture.
  return it == slots_.end() ? nullptr : it->second.get();
}

}  // namespace platform::toolkit
