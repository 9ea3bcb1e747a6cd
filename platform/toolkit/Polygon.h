#pragma once
// A six-stat chart: a filled hexagon with an outline, one corner a stat.
// Corner k sits on the circle of radius 100 at 60, 0, -60, -120, 180, 120
// degrees and is drawn at stat x muti x 50% of that; the outline is drawn at
// 1/del of the filled area's size. The chart builds its two children
// ("_LineObject", "_MeshObj") when it starts and redraws every frame.
//
// The corners are offsets from the chart's own centre, so the chart draws
// the same shape wherever it stands.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform::toolkit {

class Polygon : public MonoBehaviour {
 public:
  // The six corners and the first again, closing the outline.
  static constexpr int PointCout = 7;
  // The divisor of the axis factors.
  static constexpr float max = 100;

  // Local rotation (degrees) of the two children.
  Vector3 rotate{0, 0, 30};
  float muti = 1.54f;
  float hp = 1, phyAtk = 1, phyDef = 1, spcAtk = 1, spcDef = 1, speed = 1;
  float del = 0.96f;
  int32_t renderQueue = 3002;
  Color lineMat{91 / 255.0f, 226 / 255.0f, 237 / 255.0f, 0.8f};
  Color meshMat{140 / 255.0f, 196 / 255.0f, 197 / 255.0f, 0.8f};
  // The outline's corners as last computed: s0..s5, s0.
  std::vector<Vector3> LinePos = std::vector<Vector3>(PointCout);

  // The stat of corner k (0..5): hp, spcAtk, spcDef, speed, phyDef, phyAtk.
  float StatOfCorner(int k) const;

  render::LineRenderer* lineRender() const { return lineRender_.get(); }
  render::Mesh* mesh() const { return mesh_.get(); }
  render::Material* lineMaterial() const { return lineMat_.get(); }
  render::Material* meshMaterial() const { return meshMat_.get(); }

  void Start() override;
  void Update() override;

 private:
  void ComputeArrays();
  GameObject* MakeChild(const char* name, float z);

  Ref<render::LineRenderer> lineRender_;
  std::shared_ptr<render::Material> lineMat_;
  std::shared_ptr<render::Material> meshMat_;
  std::shared_ptr<render::Mesh> mesh_;
  std::array<Vector3, PointCout> pointsPos_{};
  std::vector<Vector3> newVertices_ = std::vector<Vector3>(PointCout);
  std::vector<Vector2> newUV_ = std::vector<Vector2>(PointCout);
  std::vector<int32_t> newTriangles_;
  // A percentage of each axis; nothing changes them.
  std::array<float, 6> sliderValue_{50, 50, 50, 50, 50, 50};
};

}  // namespace platform::toolkit
