/*
 * Builds a fan of six triangles around a centre and reshapes it from six values. Init sets up the
 * base hexagon and looks up the mesh once, from Start or the first SetRadar; SetRadar then scales
 * a copy and leaves the base unchanged.
 */
#include "ui/Radar.h"

#include "platform/core/GameObject.h"

void Radar::Start() { Init(); }

void Radar::Init() {
  // The mesh filter is looked up only once, so it has to be on the object before the first call.
  if (isInit_) return;
  isInit_ = true;
  // 39 is 45 times the sine of 60 degrees, rounded.
  vertices_ = {{0, 0, 0}, {45, 0, 0}, {22.5f, 39, 0}, {-22.5f, 39, 0}, {-45, 0, 0}, {-22.5f, -39, 0}, {22.5f, -39, 0}};
  constexpr int kCorners = 6;
  triangles_.clear();
  triangles_.reserve(7 * 3 - 3);
  for (int i = 1; i <= kCorners; ++i) {
    triangles_.push_back(0);
    triangles_.push_back(i);
    // The last triangle wraps round to corner 1, giving 0, 6, 1.
    triangles_.push_back(i == kCorners ? 1 : i + 1);
  }
  meshFilter_ = GetComponent<platform::render::MeshFilter>();
  if (platform::render::MeshFilter* filter = meshFilter_.get()) {
    if (filter->mesh() == nullptr) filter->set_mesh(platform::render::Mesh::Create("Radar"));
    mesh_ = filter->mesh();
  }
}

void Radar::SetRadar(float a, float b, float c, float d, float e, float f) {
  Init();
  const float values[] = {a, b, c, d, e, f};
  std::vector<platform::Vector3> shaped(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    platform::Vector3 v = vertices_[i] * scale;
    v.z = 1;
    // Index 0 is the centre and has no value, so corner i reads value i - 1.
    shaped[i] = i == 0 ? v : v * values[i - 1];
  }
  // Without a mesh filter there is nowhere to show the shape.
  platform::render::Mesh* m = mesh_.get();
  if (m == nullptr) return;
  m->Clear();
  m->set_vertices(std::move(shaped));
  m->set_triangles(triangles_);
}
