/*
 * Lets templates hold render components by registering each class under a name with its saved
 * fields. The two codecs here turn material slots and meshes into JSON and back: materials are
 * saved by name and looked up again in the library, while a mesh is saved whole. Both readers
 * check their input before they assign, so a refused value leaves the component's field as it was.
 */
#include "platform/render/Components.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/PaintedTerrain.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

// A renderer's material slots in a template: the names of the materials.
template <>
struct FieldCodec<std::vector<Ref<render::Material>>> {
  static std::string Kind() { return "list of material names"; }
  static JsonData Write(const std::vector<Ref<render::Material>>& slots) {
    JsonData a = JsonData::array();
    // An empty slot is written as null and not skipped, so the later materials keep their slot
    // numbers.
    for (const auto& m : slots) a.push_back(m ? JsonData(m->name()) : JsonData());
    return a;
  }
  [[nodiscard]] static bool Read(const JsonData& j, std::vector<Ref<render::Material>>& slots) {
    if (!j.is_array()) return false;
    // The whole list is checked before the first lookup, because a lookup can create a material. A
    // list such as ["hull", 3] is refused without creating "hull".
    for (const JsonData& e : j)
      if (!e.is_string() && !e.is_null()) return false;
    std::vector<Ref<render::Material>> out;
    for (const JsonData& e : j)
      out.emplace_back(e.is_null() ? nullptr : render::MaterialLibrary::FindOrCreate(e.get<std::string>()));
    slots = std::move(out);
    return true;
  }
};

// A filter's mesh in a template, inline: {"name", "vertices": [[x, y, z],
// ...], "triangles": [i, ...], "uv": [[u, v], ...]}, every member optional;
// null for none. Indices must lie within the vertices and the coordinates
// be one a vertex, as Mesh itself demands.
template <>
struct FieldCodec<std::shared_ptr<render::Mesh>> {
  static std::string Kind() { return "mesh"; }
  static JsonData Write(const std::shared_ptr<render::Mesh>& mesh) {
    // A missing mesh is saved as null, which Read turns back into no mesh, whereas an empty mesh
    // is saved as an object.
    if (!mesh) return nullptr;
    JsonData j = JsonData::object();
    j["name"] = mesh->name();
    j["vertices"] = FieldCodec<std::vector<Vector3>>::Write(mesh->vertices());
    j["triangles"] = FieldCodec<std::vector<int32_t>>::Write(mesh->triangles());
    j["uv"] = FieldCodec<std::vector<Vector2>>::Write(mesh->uv());
    return j;
  }
  [[nodiscard]] static bool Read(const JsonData& j, std::shared_ptr<render::Mesh>& mesh) {
    if (j.is_null()) {
      mesh = nullptr;
      return true;
    }
    if (!j.is_object()) return false;
    // Members absent from the JSON keep these empty values, so {} reads as a mesh with no name and
    // no vertices.
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    for (const auto& [key, value] : j.items()) {
      // A key outside these four counts as a failure, so a misspelt member is refused and not
      // silently dropped.
      const bool ok = key == "name"        ? FieldCodec<std::string>::Read(value, name)
                      : key == "vertices"  ? FieldCodec<std::vector<Vector3>>::Read(value, vertices)
                      : key == "triangles" ? FieldCodec<std::vector<int32_t>>::Read(value, triangles)
                      : key == "uv"        ? FieldCodec<std::vector<Vector2>>::Read(value, uv)
                                           : false;
      if (!ok) return false;
    }
    // Three indices make a triangle, so 4 indices are refused. An empty uv list is allowed with
    // any number of vertices.
    if (triangles.size() % 3 != 0 || (!uv.empty() && uv.size() != vertices.size())) return false;
    // With 3 vertices the indices 0 to 2 pass. The sign is tested before the cast, which would
    // turn a negative index into a huge one.
    for (int32_t i : triangles)
      if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    auto m = render::Mesh::Create(std::move(name));
    // The vertices go in first, since the triangles and coordinates are measured against them.
    m->set_vertices(std::move(vertices));
    m->set_triangles(std::move(triangles));
    m->set_uv(std::move(uv));
    mesh = std::move(m);
    return true;
  }
};

}  // namespace platform

namespace platform::render {

void RegisterComponents() {
  // Both kinds of mesh renderer save the slots of their shared base, so their templates use the
  // same form.
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer").Field("materials", &Renderer::slots_);
  ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer").Field("materials", &Renderer::slots_);
  ComponentRegistry::Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh_);
  ComponentRegistry::Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
  ComponentRegistry::Register<PaintedTerrain>("PaintedTerrain");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace platform::render
