#pragma once
// A hexagon mesh set from six values: corner i (at 0, 60, ... 300 degrees,
// radius 45 x scale) is multiplied by its value, so each corner's z equals
// its value and the centre stays at z 1. The mesh is the one of the mesh
// filter on the same object.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

class Radar : public platform::MonoBehaviour {
 public:
  float scale = 1;

  // Rebuilds the mesh from the base hexagon; called again, it starts from
  // the base again.
  void SetRadar(float a, float b, float c, float d, float e, float f);

  // The base hexagon and the fan around its centre.
  const std::vector<platform::Vector3>& Vertices() const { return vertices_; }
  const std::vector<int32_t>& triangles() const { return triangles_; }
  platform::render::Mesh* mesh() const { return mesh_.get(); }

  void Start() override;

 private:
  void Init();
  std::vector<platform::Vector3> vertices_;
  std::vector<int32_t> triangles_;
  platform::Ref<platform::render::MeshFilter> meshFilter_;
  platform::Ref<platform::render::Mesh> mesh_;
  bool isInit_ = false;
};
