#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/render/RenderState.h"

namespace platform::render {

namespace {
void Refuse(const Material& m, const char* call, const char* kind, std::string_view property) {
  LogSink::Write(LogType::Warning,
                 std::string("Material.") + call + ": " + m.name() + " has no " + kind + " property '" +
                     std::string(property) + "'.",
                 &m);
}
}  // namespace

std::shared_ptr<Material> Material::Create(std::string name, Shader* shader) {
  std::shared_ptr<Material> m(new Material());
  m->set_name(std::move(name));
  if (shader != nullptr) m->set_shader(shader);
  return m;
}

std::shared_ptr<Material> Material::Create(std::string name, const std::vector<std::string>& textureProperties,
                                           const std::vector<std::string>& colorProperties) {
  std::shared_ptr<Material> m(new Material());
  m->set_name(std::move(name));
  for (const std::string& p : textureProperties) m->slots_.emplace(p, nullptr);
  for (const std::string& p : colorProperties) m->colors_.emplace(p, Color::white());
  return m;
}

std::shared_ptr<Material> Material::Create(const Material& original) {
  std::shared_ptr<Material> m(new Material());
  m->set_name(original.name());
  m->shader_ = original.shader_;
  m->slots_ = original.slots_;
  m->colors_ = original.colors_;
  m->floats_ = original.floats_;
  return m;
}

std::shared_ptr<Material> Material::Instantiate(const Material& original) {
  auto m = Create(original);
  m->set_name(original.name() + " (Instance)");
  return m;
}

void Material::set_shader(Shader* shader) {
  if (shader == nullptr) {
    LogSink::Write(LogType::Error, "Material.shader: " + name() + " cannot take a null shader.", this);
    return;
  }
  decltype(slots_) slots;
  decltype(colors_) colors;
  decltype(floats_) floats;
  for (const ShaderProperty& p : shader->properties()) {
    switch (p.type) {
      case ShaderPropertyType::Texture: {
        auto it = slots_.find(p.name);
        slots.emplace(p.name, it == slots_.end() ? Ref<Texture2D>() : it->second);
        break;
      }
      case ShaderPropertyType::Color: {
        auto it = colors_.find(p.name);
        colors.emplace(p.name, it == colors_.end() ? Color::white() : it->second);
        break;
      }
      case ShaderPropertyType::Float: {
        auto it = floats_.find(p.name);
        floats.emplace(p.name, it == floats_.end() ? 0.0f : it->second);
        break;
      }
    }
  }
  shader_ = shader;
  slots_ = std::move(slots);
  colors_ = std::move(colors);
  floats_ = std::move(floats);
}

void Material::SetTexture(std::string_view property, Texture2D* texture) {
  auto it = slots_.find(property);
  if (it == slots_.end()) return Refuse(*this, "SetTexture", "texture", property);
  it->second = texture;
}

Texture2D* Material::GetTexture(std::string_view property) const {
  auto it = slots_.find(property);
  return it == slots_.end() ? nullptr : it->second.get();
}

void Material::SetColor(std::string_view property, Color color) {
  auto it = colors_.find(property);
  if (it == colors_.end()) return Refuse(*this, "SetColor", "colour", property);
  it->second = color;
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::black() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) return Refuse(*this, "SetFloat", "float", property);
  it->second = value;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

Material* MaterialLibrary::Find(std::string_view name) {
  auto& materials = detail::State().materials;
  auto it = materials.find(name);
  return it == materials.end() ? nullptr : it->second.get();
}

Material* MaterialLibrary::Add(std::shared_ptr<Material> material) {
  if (!material) return nullptr;
  auto& slot = detail::State().materials[material->name()];
  slot = std::move(material);
  return slot.get();
}

Material* MaterialLibrary::FindOrCreate(std::string_view name) {
  if (Material* m = Find(name)) return m;
  return Add(Material::Create(std::string(name), Shader::Find("Standard")));
}

}  // namespace platform::render
