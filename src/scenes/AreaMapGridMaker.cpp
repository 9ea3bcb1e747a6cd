#include "scenes/AreaMapGridMaker.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// Middle points compare exactly, as the float values they are: 0 and -0 are
// one point (and so are NaNs), whatever their bits.
struct PointKey {
  uint32_t x, y, z;
  bool operator==(const PointKey&) const = default;
};
uint32_t Bits(float f) {
  if (f == 0) f = 0;
  if (std::isnan(f)) f = std::nanf("");
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
struct PointHash {
  size_t operator()(const PointKey& k) const {
    return (size_t{k.x} * 0x9E3779B1u) ^ (size_t{k.y} * 0x85EBCA77u) ^ (size_t{k.z} * 0xC2B2AE3Du);
  }
};

// One layer's lines in the order they were added, and their middle points.
struct Lines {
  std::vector<AreaMapGridMaker::LineSection> order;
  std::unordered_set<PointKey, PointHash> at;
  bool Has(const PointKey& k) const { return at.count(k) != 0; }
};

struct Edge {
  Vector3 offset;
  Vector2 size;
};
// Left, far, right, near: the lines along z cover the corners, the lines
// along x end at their inner sides.
constexpr Edge kEdges[] = {
    {{-1, 0, 0}, {0.06f, 2.06f}},
    {{0, 0, 1}, {1.94f, 0.06f}},
    {{1, 0, 0}, {0.06f, 2.06f}},
    {{0, 0, -1}, {1.94f, 0.06f}},
};

void AddCells(Lines& lines, const std::vector<Vector3>& centres, const Lines* above) {
  for (const Vector3& c : centres) {
    for (const Edge& e : kEdges) {
      const Vector3 middle = c + e.offset;
      const PointKey key{Bits(middle.x), Bits(middle.y), Bits(middle.z)};
      if (lines.Has(key) || (above != nullptr && above->Has(key))) continue;
      lines.at.insert(key);
      lines.order.emplace_back(middle, e.size);
    }
  }
}

void BuildMesh(platform::render::MeshFilter* filter, const Lines& lines, platform::Color color, float height) {
  if (filter == nullptr) return;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int32_t> triangles;
  vertices.reserve(lines.order.size() * 4);
  uv.reserve(lines.order.size() * 4);
  triangles.reserve(lines.order.size() * 6);
  for (const AreaMapGridMaker::LineSection& line : lines.order) {
    const Vector3 p = line.pos;
    const float a = line.lineSize.x / 2, b = line.lineSize.y / 2;
    const auto k = static_cast<int32_t>(vertices.size());
    vertices.push_back(p + Vector3{a, height, b});
    vertices.push_back(p + Vector3{-a, height, -b});
    vertices.push_back(p + Vector3{-a, height, b});
    vertices.push_back(p + Vector3{a, height, -b});
    uv.insert(uv.end(), {{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    triangles.insert(triangles.end(), {k, k + 1, k + 2, k + 1, k, k + 3});
  }
  auto mesh = platform::render::Mesh::Create();
  mesh->set_vertices(std::move(vertices));
  mesh->set_triangles(std::move(triangles));
  mesh->set_uv(std::move(uv));
  filter->set_mesh(std::move(mesh));

  auto* renderer =
      filter->gameObject() ? filter->gameObject()->GetComponent<platform::render::MeshRenderer>() : nullptr;
  if (renderer == nullptr || renderer->sharedMaterial() == nullptr) return;
  platform::render::Material* material = renderer->material();
  const float alpha = material->GetColor("_Color").a;
  material->SetColor("_Color", {color.r, color.g, color.b, alpha});
}

}  // namespace

void AreaMapGridMaker::Make(platform::render::MeshFilter* mfMain, platform::render::MeshFilter* mfExtra,
                            platform::render::MeshFilter* mfUp, const std::vector<Vector3>& gridPossMain,
                            const std::vector<Vector3>& gridPossExta, const std::vector<Vector3>& gridPossUp,
                            platform::Color colorMain, platform::Color colorExta, platform::Color colorUp) {
  if (mfMain == nullptr || mfExtra == nullptr || mfUp == nullptr) return;
  Lines up, main, extra;
  AddCells(up, gridPossUp, nullptr);
  AddCells(main, gridPossMain, &up);
  AddCells(extra, gridPossExta, &main);  // the upper lines are not consulted here
  BuildMesh(mfUp, up, colorUp, 0.004f);
  BuildMesh(mfMain, main, colorMain, 0.002f);
  BuildMesh(mfExtra, extra, colorExta, 0.0f);
}
