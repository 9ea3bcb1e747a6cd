#include "platform/render/Mesh.h"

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

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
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
