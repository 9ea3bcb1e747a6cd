#include "scenes/AreaMapGridMaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
namespace render = platform::render;

namespace {

class AreaMapGridMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    for (auto** f : {&main, &extra, &up}) {
      GameObject* go = GameObject::Create("layer");
      *f = go->AddComponent<render::MeshFilter>();
      auto material = render::Material::Create("line", render::Shader::Find("Standard"));
      material->set_color({1, 1, 1, 0.25f});
      go->AddComponent<render::MeshRenderer>()->set_sharedMaterials({material.get()});
      materials.push_back(std::move(material));
    }
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  void Make(const std::vector<Vector3>& m, const std::vector<Vector3>& e, const std::vector<Vector3>& u) {
    AreaMapGridMaker::Make(main, extra, up, m, e, u, kRed, kGreen, kBlue);
  }
  static int Lines(render::MeshFilter* f) { return f->sharedMesh()->vertexCount() / 4; }

  static constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 0.5f}, kBlue{0, 0, 1, 0};
  render::MeshFilter *main = nullptr, *extra = nullptr, *up = nullptr;
  std::vector<std::shared_ptr<render::Material>> materials;
  platform::LogCapture log;
};

}  // namespace

TEST_F(AreaMapGridMakerTest, SharedEdgesAreDrawnOnceAndByTheLayerAbove) {
  struct Case {
    const char* name;
    std::vector<Vector3> main, extra, up;
    int mainLines, extraLines, upLines;
  } cases[] = {
      {"one upper cell", {}, {}, {{0, 0, 0}}, 0, 0, 4},
      {"two main cells side by side", {{0, 0, 0}, {2, 0, 0}}, {}, {}, 7, 0, 0},
      {"a main cell beside an upper cell", {{0, 0, 0}}, {}, {{2, 0, 0}}, 3, 0, 4},
      {"an extra cell under an upper cell, no main cell", {}, {{0, 0, 0}}, {{0, 0, 0}}, 0, 4, 4},
      {"an extra cell beside a main cell", {{0, 0, 0}}, {{0, 0, 2}}, {}, 4, 3, 0},
      {"an extra cell beside an upper cell only", {}, {{0, 0, 0}}, {{2, 0, 0}}, 0, 4, 4},
      {"same x and z at two heights", {{0, 0, 0}, {0, 1, 0}}, {}, {}, 8, 0, 0},
      {"the same cell twice", {{4, 0, 4}, {4, 0, 4}}, {}, {}, 4, 0, 0},
      {"a row of three", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, {}, {}, 10, 0, 0},
  };
  for (const auto& c : cases) {
    Make(c.main, c.extra, c.up);
    EXPECT_EQ(Lines(main), c.mainLines) << c.name;
    EXPECT_EQ(Lines(extra), c.extraLines) << c.name;
    EXPECT_EQ(Lines(up), c.upLines) << c.name;
    EXPECT_EQ(main->sharedMesh()->triangles().size(), size_t(c.mainLines) * 6) << c.name;
  }
}

TEST_F(AreaMapGridMakerTest, EachLineIsFourVerticesAndTwoTrianglesInTheGivenOrder) {
  Make({{10, 0, 20}}, {}, {{0, 5, 0}});
  const render::Mesh& m = *main->sharedMesh();
  ASSERT_EQ(m.vertexCount(), 16);
  // Line 0: the left edge, middle (9, 0, 20), half sizes (0.03, 1.03), lifted 0.002.
  const float h = 0.002f;
  const std::vector<Vector3> left = {
      {9 + 0.03f, h, 20 + 1.03f}, {9 - 0.03f, h, 20 - 1.03f}, {9 - 0.03f, h, 20 + 1.03f}, {9 + 0.03f, h, 20 - 1.03f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.vertices()[i].x, left[i].x, 1e-5) << i;
    EXPECT_FLOAT_EQ(m.vertices()[i].y, left[i].y) << i;
    EXPECT_NEAR(m.vertices()[i].z, left[i].z, 1e-5) << i;
  }
  // Line 1: the far edge, middle (10, 0, 21), half sizes (0.97, 0.03).
  EXPECT_NEAR(m.vertices()[4].x, 10.97f, 1e-5);
  EXPECT_NEAR(m.vertices()[4].z, 21.03f, 1e-5);
  const std::vector<Vector2> uv = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.uv()[i], uv[i % 4]) << i;
  EXPECT_EQ(std::vector<int32_t>(m.triangles().begin(), m.triangles().begin() + 12),
            (std::vector<int32_t>{0, 1, 2, 1, 0, 3, 4, 5, 6, 5, 4, 7}));
  // The lines go left, far, right, near.
  EXPECT_NEAR(m.vertices()[8].x, 11.03f, 1e-5);
  EXPECT_NEAR(m.vertices()[12].z, 19.03f, 1e-5);

  EXPECT_FLOAT_EQ(up->sharedMesh()->vertices()[0].y, 5.004f) << "the upper layer is lifted 0.004";
  EXPECT_EQ(extra->sharedMesh()->vertexCount(), 0) << "an empty layer gets an empty mesh";
}

TEST_F(AreaMapGridMakerTest, ColoursKeepTheMaterialsAlphaAndAMissingFilterBuildsNothing) {
  Make({{0, 0, 0}}, {{4, 0, 0}}, {{8, 0, 0}});
  auto colorOf = [](render::MeshFilter* f) {
    return f->gameObject()->GetComponent<render::MeshRenderer>()->sharedMaterial()->color();
  };
  EXPECT_EQ(colorOf(main), (Color{1, 0, 0, 0.25f}));
  EXPECT_EQ(colorOf(extra), (Color{0, 1, 0, 0.25f}));
  EXPECT_EQ(colorOf(up), (Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(materials[0]->color(), (Color{1, 1, 1, 0.25f})) << "the renderer's own copy takes the colour";

  render::Mesh* before = main->sharedMesh();
  AreaMapGridMaker::Make(main, extra, nullptr, {{0, 0, 0}, {2, 0, 0}}, {}, {}, kRed, kGreen, kBlue);
  EXPECT_EQ(main->sharedMesh(), before) << "no upper filter: not even the main layer is built";

  // A filter without a renderer still gets its mesh.
  auto* bare = GameObject::Create("bare")->AddComponent<render::MeshFilter>();
  AreaMapGridMaker::Make(bare, extra, up, {{0, 0, 0}}, {}, {}, kRed, kGreen, kBlue);
  EXPECT_EQ(Lines(bare), 4);
}
