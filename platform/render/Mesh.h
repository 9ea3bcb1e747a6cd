#pragma once
// Meshes: vertices, triangle indices and texture coordinates, and the mesh
// filters that hold them for a renderer. Nothing is drawn; the arrays are
// there to be read. A mesh is owned by whoever holds it (filters keep theirs).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"

namespace platform::render {

// An axis-aligned box by its centre and its full size.
struct Bounds {
  Vector3 center;
  Vector3 size;
  bool operator==(const Bounds&) const = default;
};

class Mesh;
// One part of a combine: a mesh and the matrix its vertices go through.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  Matrix4x4 transform = Matrix4x4::identity();
};

class Mesh final : public Object {
 public:
  static std::shared_ptr<Mesh> Create(std::string name = "");
  // A copy of the arrays, named "<name> Instance", as a filter's own mesh is.
  static std::shared_ptr<Mesh> Instantiate(const Mesh& original);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void set_vertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  // Three indices a triangle. A count that is no multiple of 3, or an index
  // outside the vertices, is refused with an error and changes nothing.
  // The triangles of every sub-mesh in order; setting them makes one.
  const std::vector<int32_t>& triangles() const { return triangles_; }
  void set_triangles(std::vector<int32_t> triangles);
  // Sub-meshes: index ranges of the triangles, one a material slot.
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Empty for a sub-mesh that does not exist.
  std::vector<int32_t> GetTriangles(int subMesh) const;
  // The box around the vertices as last recalculated (or combined).
  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  // Replaces the mesh by the parts, their vertices through their matrices
  // when `useMatrices`; one sub-mesh per part unless `mergeSubMeshes`.
  // Parts without a mesh are skipped. The bounds are recalculated.
  void CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true, bool useMatrices = true);
  // One a vertex (or none); another count is refused with an error.
  const std::vector<Vector2>& uv() const { return uv_; }
  void set_uv(std::vector<Vector2> uv);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  void Clear();
  // Takes every array of `other` (the name stays).
  void CopyFrom(const Mesh& other);

 private:
  Mesh() = default;
  std::vector<Vector3> vertices_;
  std::vector<int32_t> triangles_;
  std::vector<Vector2> uv_;
  // (first index, index count) into triangles_.
  std::vector<std::pair<size_t, size_t>> subMeshes_;
  Bounds bounds_;
};

void RegisterComponents();

class MeshFilter final : public Component {
 public:
  // The mesh as assigned, possibly shared with other filters.
  Mesh* sharedMesh() const { return mesh_.get(); }
  void set_sharedMesh(std::shared_ptr<Mesh> mesh);
  // The filter's own mesh: the first read of a shared one replaces it by a
  // copy the filter owns; nullptr when there is no mesh.
  Mesh* mesh();
  // Gives the filter a mesh of its own (the previous one is let go).
  void set_mesh(std::shared_ptr<Mesh> mesh);

 private:
  // Saves the mesh in templates and scenes (Components.h); a copy of the
  // object shares it, as the filter's shared mesh.
  friend void RegisterComponents();
  std::shared_ptr<Mesh> mesh_;
  bool own_ = false;
};

}  // namespace platform::render

namespace platform::render {
// Lua sees Mesh (name, vertexCount) and MeshFilter (sharedMesh, mesh,
// gameObject), each as itself with or without the engine's Component
// classes bound; a second call adds nothing (Mesh_lua.cpp).
void RegisterMeshLua();
}  // namespace platform::render
