#include "platform/render/Material.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/RenderState.h"

namespace platform::render {

const MaterialValue* MaterialSnapshot::Find(std::string_view name) const {
  auto it = std::lower_bound(properties.begin(), properties.end(), name,
                             [](const MaterialProperty& p, std::string_view n) { return p.name < n; });
  return it != properties.end() && it->name == name ? &it->value : nullptr;
}

std::optional<float> MaterialSnapshot::Float(std::string_view name) const {
  const MaterialValue* v = Find(name);
  if (v == nullptr || !std::holds_alternative<float>(*v)) return std::nullopt;
  return std::get<float>(*v);
}

std::optional<Color> MaterialSnapshot::ColorOf(std::string_view name) const {
  const MaterialValue* v = Find(name);
  if (v == nullptr || !std::holds_alternative<Color>(*v)) return std::nullopt;
  return std::get<Color>(*v);
}

bool Material::Refused(const char* call, const char* kind, std::string_view property) const {
  LogSink::Write(LogType::Warning,
                 std::string("Material.") + call + ": " + name() + " has no " + kind + " property '" +
                     std::string(property) + "'.",
                 this);
  return true;
}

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
  for (const std::string& p : textureProperties) m->slots_.emplace(p, TextureBinding{});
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
  m->vectors_ = original.vectors_;
  m->matrices_ = original.matrices_;
  m->renderQueue_ = original.renderQueue_;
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
  decltype(vectors_) vectors;
  decltype(matrices_) matrices;
  auto keep = [](auto& from, auto& to, const std::string& name, auto fallback) {
    auto it = from.find(name);
    to.emplace(name, it == from.end() ? fallback : it->second);
  };
  for (const ShaderProperty& p : shader->properties()) {
    switch (p.type) {
      case ShaderPropertyType::Texture: keep(slots_, slots, p.name, TextureBinding{}); break;
      case ShaderPropertyType::Color: keep(colors_, colors, p.name, Color::white()); break;
      case ShaderPropertyType::Float: keep(floats_, floats, p.name, 0.0f); break;
      case ShaderPropertyType::Vector: keep(vectors_, vectors, p.name, Vector4{}); break;
      case ShaderPropertyType::Matrix: keep(matrices_, matrices, p.name, Matrix4x4::identity()); break;
    }
  }
  shader_ = shader;
  slots_ = std::move(slots);
  colors_ = std::move(colors);
  floats_ = std::move(floats);
  vectors_ = std::move(vectors);
  matrices_ = std::move(matrices);
}

void Material::SetTexture(std::string_view property, BaseTexture* texture) {
  auto it = slots_.find(property);
  if (it == slots_.end()) return (void)Refused("SetTexture", "texture", property);
  it->second.texture = texture;
  it->second.textureName = texture != nullptr ? texture->name() : "";
  ++writes_;
}

BaseTexture* Material::GetTexture(std::string_view property) const {
  auto it = slots_.find(property);
  return it == slots_.end() ? nullptr : it->second.texture.get();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  auto it = slots_.find(property);
  if (it == slots_.end()) return (void)Refused("SetTextureOffset", "texture", property);
  it->second.offset = offset;
  ++writes_;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  auto it = slots_.find(property);
  return it == slots_.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  auto it = slots_.find(property);
  if (it == slots_.end()) return (void)Refused("SetTextureScale", "texture", property);
  it->second.scale = scale;
  ++writes_;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  auto it = slots_.find(property);
  return it == slots_.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::SetColor(std::string_view property, Color color) {
  auto it = colors_.find(property);
  if (it == colors_.end()) return (void)Refused("SetColor", "colour", property);
  it->second = color;
  ++writes_;
}

bool Material::TrySetColor(std::string_view property, Color color) {
  auto it = colors_.find(property);
  if (it == colors_.end()) return false;
  it->second = color;
  ++writes_;
  return true;
}

bool Material::TrySetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) return false;
  it->second = value;
  ++writes_;
  return true;
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::black() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) return (void)Refused("SetFloat", "float", property);
  it->second = value;
  ++writes_;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view property, Vector4 value) {
  auto it = vectors_.find(property);
  if (it == vectors_.end()) return (void)Refused("SetVector", "vector", property);
  it->second = value;
  ++writes_;
}

Vector4 Material::GetVector(std::string_view property) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? Vector4{} : it->second;
}

void Material::SetMatrix(std::string_view property, const Matrix4x4& value) {
  auto it = matrices_.find(property);
  if (it == matrices_.end()) return (void)Refused("SetMatrix", "matrix", property);
  it->second = value;
  ++writes_;
}

Matrix4x4 Material::GetMatrix(std::string_view property) const {
  auto it = matrices_.find(property);
  return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

int Material::renderQueue() const {
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* s = shader();
  return s != nullptr ? s->renderQueue() : 2000;
}

MaterialSnapshot Material::Snapshot() const {
  MaterialSnapshot snap;
  snap.material = name();
  snap.shader = shader() != nullptr ? shader()->name() : "";
  snap.renderQueue = renderQueue();
  snap.properties.reserve(slots_.size() + colors_.size() + floats_.size() + vectors_.size() + matrices_.size());
  for (const auto& [k, v] : slots_) snap.properties.push_back({k, v});
  for (const auto& [k, v] : colors_) snap.properties.push_back({k, v});
  for (const auto& [k, v] : floats_) snap.properties.push_back({k, v});
  for (const auto& [k, v] : vectors_) snap.properties.push_back({k, v});
  for (const auto& [k, v] : matrices_) snap.properties.push_back({k, v});
  std::sort(snap.properties.begin(), snap.properties.end(),
            [](const MaterialProperty& a, const MaterialProperty& b) { return a.name < b.name; });
  return snap;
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
