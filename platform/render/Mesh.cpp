#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::render {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  std::shared_ptr<Mesh> m(new Mesh());
  m->set_name(std::move(name));
  return m;
}

std::shared_ptr<Mesh> Mesh::Instantiate(const Mesh& original) {
  auto m = Create(original.name() + " Instance");
  m->vertices_ = original.vertices_;
  m->triangles_ = original.triangles_;
  m->uv_ = original.uv_;
  m->subMeshes_ = original.subMeshes_;
  m->bounds_ = original.bounds_;
  return m;
}

void Mesh::set_triangles(std::vector<int32_t> triangles) {
  if (triangles.size() % 3 != 0) {
    LogSink::Write(LogType::Error,
                   "Mesh.triangles: the index count " + std::to_string(triangles.size()) + " is no multiple of 3 (" +
                       name() + ").",
                   this);
    return;
  }
  for (int32_t i : triangles) {
    if (i < 0 || i >= vertexCount()) {
      LogSink::Write(LogType::Error,
                     "Mesh.triangles: index " + std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                         " vertices (" + name() + ").",
                     this);
      return;
    }
  }
  triangles_ = std::move(triangles);
  subMeshes_.assign(1, {0, triangles_.size()});
}

std::vector<int32_t> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const auto [first, count] = subMeshes_[size_t(subMesh)];
  return {triangles_.begin() + std::ptrdiff_t(first), triangles_.begin() + std::ptrdiff_t(first + count)};
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}};
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes, bool useMatrices) {
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;
  std::vector<Vector2> uv;
  std::vector<std::pair<size_t, size_t>> subMeshes;
  bool allUv = true;
  for (const CombineInstance& part : parts) {
    if (part.mesh == nullptr || part.mesh->IsDestroyed()) continue;
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (const Vector3& v : part.mesh->vertices_)
      vertices.push_back(useMatrices ? part.transform.MultiplyPoint3x4(v) : v);
    allUv = allUv && part.mesh->uv_.size() == part.mesh->vertices_.size();
    uv.insert(uv.end(), part.mesh->uv_.begin(), part.mesh->uv_.end());
    const size_t first = triangles.size();
    for (int32_t i : part.mesh->triangles_) triangles.push_back(base + i);
    if (!mergeSubMeshes) subMeshes.emplace_back(first, triangles.size() - first);
  }
  if (mergeSubMeshes) subMeshes.assign(1, {0, triangles.size()});
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  uv_ = allUv ? std::move(uv) : std::vector<Vector2>{};
  subMeshes_ = std::move(subMeshes);
  RecalculateBounds();
}

void Mesh::set_uv(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) {
    LogSink::Write(LogType::Error,
                   "Mesh.uv: " + std::to_string(uv.size()) + " coordinates for " + std::to_string(vertexCount()) +
                       " vertices (" + name() + ").",
                   this);
    return;
  }
  uv_ = std::move(uv);
}

void Mesh::CopyFrom(const Mesh& other) {
  if (&other == this) return;
  vertices_ = other.vertices_;
  triangles_ = other.triangles_;
  uv_ = other.uv_;
  subMeshes_ = other.subMeshes_;
  bounds_ = other.bounds_;
}

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
  subMeshes_.clear();
  bounds_ = {};
}

void MeshFilter::set_sharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  own_ = false;
}

Mesh* MeshFilter::mesh() {
  if (mesh_ && !own_) {
    mesh_ = Mesh::Instantiate(*mesh_);
    own_ = true;
  }
  return mesh_.get();
}

void MeshFilter::set_mesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  own_ = mesh_ != nullptr;
}

}  // namespace platform::render
