/*
 * Exposes meshes and mesh filters to Lua through read-only properties, by handing one binder
 * function to the Lua registry.
 */
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"
#include "platform/render/Mesh.h"

namespace platform::render {

namespace {

void BindMesh(lua::LuaState& s) {
  lua::Class<Mesh>(s, "Mesh")
      .ReadOnly("name", [](const Mesh& m) { return m.name(); })
      .ReadOnly("vertexCount", &Mesh::vertexCount);
  // Reading `mesh` needs a non-const filter because it can swap a shared mesh for the filter's own
  // copy; `sharedMesh` never copies.
  lua::Class<MeshFilter>(s, "MeshFilter")
      .ReadOnly("sharedMesh", &MeshFilter::sharedMesh)
      .ReadOnly("mesh", [](MeshFilter& f) { return f.mesh(); })
      .ReadOnly("gameObject", [](const MeshFilter& f) { return f.gameObject(); });
}

}  // namespace

void RegisterMeshLua() { lua::Registry::AddOnce({BindMesh}); }

}  // namespace platform::render
