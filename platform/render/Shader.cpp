#include "platform/render/Shader.h"

#include "platform/render/RenderState.h"

namespace platform::render {

Shader* Shader::Find(std::string_view name) {
  auto& shaders = detail::State().shaders;
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Add(std::string name, std::vector<ShaderProperty> properties, ShaderProgram program) {
  std::shared_ptr<Shader> shader(new Shader());
  shader->set_name(name);
  shader->properties_ = std::move(properties);
  shader->program_ = std::move(program);
  auto& state = detail::State();
  auto& slot = state.shaders[std::move(name)];
  if (slot) state.retiredShaders.push_back(std::move(slot));
  slot = std::move(shader);
  return slot.get();
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace platform::render
