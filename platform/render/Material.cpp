#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace platform::render {

std::shared_ptr<Material> Material::Create(std::string name, const std::vector<std::string>& textureProperties,
                                           const std::vector<std::string>& colorProperties) {
  std::shared_ptr<Material> m(new Material());
  m->set_name(std::move(name));
  for (const std::string& p : textureProperties) m->slots_.emplace(p, nullptr);
  for (const std::string& p : colorProperties) m->colors_.emplace(p, Color::white());
  return m;
}

std::shared_ptr<Material> Material::Instantiate(const Material& original) {
  std::shared_ptr<Material> m(new Material());
  m->set_name(original.name() + " (Instance)");
  m->slots_ = original.slots_;
  m->colors_ = original.colors_;
  return m;
}

void Material::SetTexture(std::string_view property, Texture2D* texture) {
  auto it = slots_.find(property);
  if (it == slots_.end()) {
    LogSink::Write(LogType::Warning,
                   "Material.SetTexture: " + name() + " has no texture property '" + std::string(property) + "'.", this);
    return;
  }
  it->second = texture;
}

Texture2D* Material::GetTexture(std::string_view property) const {
  auto it = slots_.find(property);
  return it == slots_.end() ? nullptr : it->second.get();
}

void Material::SetColor(std::string_view property, Color color) {
  auto it = colors_.find(property);
  if (it == colors_.end()) {
    LogSink::Write(LogType::Warning,
                   "Material.SetColor: " + name() + " has no colour property '" + std::string(property) + "'.", this);
    return;
  }
  it->second = color;
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::black() : it->second;
}

}  // namespace platform::render
