#include "platform/render/Components.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/PaintedTerrain.h"
#include "platform/render/Renderer.h"

namespace platform {

// A renderer's material slots in a template: the names of the materials.
template <>
struct FieldCodec<std::vector<Ref<render::Material>>> {
  static std::string Kind() { return "list of material names"; }
  static JsonData Write(const std::vector<Ref<render::Material>>& slots) {
    JsonData a = JsonData::array();
    for (const auto& m : slots) a.push_back(m ? JsonData(m->name()) : JsonData());
    return a;
  }
  [[nodiscard]] static bool Read(const JsonData& j, std::vector<Ref<render::Material>>& slots) {
    if (!j.is_array()) return false;
    for (const JsonData& e : j)
      if (!e.is_string() && !e.is_null()) return false;
    std::vector<Ref<render::Material>> out;
    for (const JsonData& e : j)
      out.emplace_back(e.is_null() ? nullptr : render::MaterialLibrary::FindOrCreate(e.get<std::string>()));
    slots = std::move(out);
    return true;
  }
};

}  // namespace platform

namespace platform::render {

void RegisterComponents() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer").Field("materials", &Renderer::slots_);
  ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer").Field("materials", &Renderer::slots_);
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
  ComponentRegistry::Register<PaintedTerrain>("PaintedTerrain");
}

}  // namespace platform::render
