/*
 * Turns six stats into a filled hexagon mesh and a line around it. Start builds the materials, two
 * child objects and the mesh. Update then recomputes the corners from the current stats each frame
 * and pushes them to both. ComputeArrays is the shared step: it fills LinePos first and derives
 * the mesh vertices from it, while the line gets the same points divided by del.
 */
#include "platform/toolkit/Polygon.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace platform::toolkit {

namespace {

// A flat colour. Without the game's shader the material still carries the
// colour, so the chart keeps its look for whoever reads it.
std::shared_ptr<render::Material> ColorMaterial(const char* name, Color color) {
  render::Shader* shader = render::Shader::Find("Unlit/Color");
  auto m = shader != nullptr ? render::Material::Create(name, shader)
                             : render::Material::Create(name, std::vector<std::string>{}, {"_Color"});
  m->set_color(color);
  return m;
}

}  // namespace

// This order goes round the hexagon and differs from the order the fields are declared in. An
// index outside 0 to 5 gives 0.
float Polygon::StatOfCorner(int k) const {
  switch (k) {
    case 0: return hp;
    case 1: return spcAtk;
    case 2: return spcDef;
    case 3: return speed;
    case 4: return phyDef;
    case 5: return phyAtk;
    default: return 0;
  }
}

GameObject* Polygon::MakeChild(const char* name, float z) {
  GameObject* child = gameObject()->CreateChild(name);
  Transform* t = child->transform();
  t->set_localScale(Vector3::one());
  // Read once when the child is made, so a later change to rotate does not turn it.
  t->set_localEulerAngles(rotate);
  t->set_localPosition({0, 0, z});
  child->set_layer(gameObject()->layer());
  return child;
}

void Polygon::Start() {
  lineMat_ = ColorMaterial("PolygonLine", lineMat);
  meshMat_ = ColorMaterial("PolygonMesh", meshMat);

  GameObject* lineObject = MakeChild("_LineObject", -200);
  auto* line = lineObject->AddComponent<render::LineRenderer>();
  line->set_sharedMaterials({lineMat_.get()});
  line->set_positionCount(PointCout);
  line->startWidth = 0.006f;
  line->endWidth = 0.006f;
  line->useWorldSpace = false;
  lineRender_ = line;

  // 100 times the sine of 60 degrees, the height of the upper corners on a circle of radius 100.
  constexpr float h = 86.60254f;
  pointsPos_ = {Vector3(50, h, 1),   Vector3(100, 0, 1), Vector3(50, -h, 1), Vector3(-50, -h, 1),
                Vector3(-100, 0, 1), Vector3(-50, h, 1), Vector3(50, h, 1)};
  // Needs pointsPos_ filled, and has to run before the mesh below takes its first vertices.
  ComputeArrays();

  GameObject* meshObject = MakeChild("_MeshObj", -100);
  mesh_ = render::Mesh::Create("Polygon");
  mesh_->set_vertices(newVertices_);
  mesh_->set_uv(newUV_);
  mesh_->set_triangles(newTriangles_);
  meshObject->AddComponent<render::MeshFilter>()->set_sharedMesh(mesh_);
  meshObject->AddComponent<render::MeshRenderer>()->set_sharedMaterials({meshMat_.get()});
  // The fill takes its queue here, once; the outline's is set in Update.
  meshMat_->set_renderQueue(renderQueue);
}

void Polygon::ComputeArrays() {
  for (int k = 0; k < 6; ++k) {
    const Vector3 p = pointsPos_[static_cast<size_t>(k)];
    const float f = sliderValue_[static_cast<size_t>(k)];
    const float stat = StatOfCorner(k);
    // With a stat of 1 and muti at 1.54, corner 1 lands at x = 100 * 50 / 100 * 1 * 1.54 = 77.
    LinePos[static_cast<size_t>(k)] = {p.x * f / max * stat * muti, p.y * f / max * stat * muti, 0};
  }
  LinePos[6] = LinePos[0];
  // Corner 1 is (100, 0, 1), so this is the centre (0, 0, 1). The rim vertices have z = 0.
  newVertices_[0] = pointsPos_[1] - Vector3(100, 0, 0);
  for (int k = 0; k < 6; ++k) newVertices_[static_cast<size_t>(k) + 1] = LinePos[static_cast<size_t>(k)];
  // A fan around vertex 0; the last triangle goes from vertex 6 back to vertex 1 to close it.
  newTriangles_ = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1};
  // The colour material reads no texture; each vertex maps to its place on
  // the unit square around the centre.
  for (size_t i = 0; i < newVertices_.size(); ++i)
    newUV_[i] = {0.5f + newVertices_[i].x / 200, 0.5f + newVertices_[i].y / 200};
}

void Polygon::Update() {
  // There is no mesh until Start has run.
  if (mesh_ == nullptr) return;
  ComputeArrays();
  mesh_->set_vertices(newVertices_);
  mesh_->set_uv(newUV_);
  mesh_->set_triangles(newTriangles_);
  // The line is held by reference only and may be gone with its child object; the mesh is still
  // updated then.
  if (render::LineRenderer* line = lineRender_.get()) {
    // A del of 0 would throw the outline to infinity: it stays on the fill.
    const float d = del != 0 ? del : 1;
    for (int i = 0; i < PointCout; ++i) line->SetPosition(i, LinePos[static_cast<size_t>(i)] / d);
  }
  lineMat_->set_renderQueue(renderQueue);
}

}  // namespace platform::toolkit
