/*
 * Tests the render layer through real pixels and recorded calls: temporary textures, the camera's
 * effect chain, pixel reads, screenshots, the operation log, mesh combining and particle calls.
 * The fixture resets the global state around each test and makes the screen 8 by 4, small enough
 * to compare whole images. MarkEffect stands in for an image effect: it adds a known amount to red
 * and notes its turn, so both the result and the order of a chain can be checked.
 */
#include "platform/render/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Files.h"
#include "platform/testing/TempDir.h"

using namespace platform;
using namespace platform::render;

namespace {

// An effect that tints every pixel's red channel to its mark and records
// the order effects ran in.
class MarkEffect : public MonoBehaviour, public ImageEffect {
 public:
  uint8_t mark = 0;
  std::vector<int>* order = nullptr;
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    // The pointer must be set before the camera renders, as it is used without a test for null.
    order->push_back(mark);
    Graphics::Blit(source, destination);
    RenderTexture* out = destination != nullptr ? destination : Graphics::screen();
    // The mark is added to what the blit brought over, so the marks of chained effects sum up.
    // Past 255 the byte wraps.
    for (int y = 0; y < out->height(); ++y)
      for (int x = 0; x < out->width(); ++x)
        out->view().At(x, y)[0] = static_cast<uint8_t>(out->view().At(x, y)[0] + mark);
  }
};

class RenderLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    Screen::width = 8;
    Screen::height = 4;
  }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(RenderLayerTest, TemporariesAreCountedAndAReleasedOneReadsAsGone) {
  RenderTexture* a = RenderTexture::GetTemporary(4, 2);
  RenderTexture* b = RenderTexture::GetTemporary(0, -3);
  EXPECT_EQ(RenderTexture::temporaryCount(), 2);
  EXPECT_EQ(b->width(), 1) << "sizes below 1 are raised to 1";
  // This handle does not own the texture. It shows whether the release really ended the texture's
  // life.
  Ref<RenderTexture> held(a);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice: ignored
  RenderTexture::ReleaseTemporary(nullptr);
  // Neither the second release nor the null one may lower the count, or it would drop below the
  // one texture still out.
  EXPECT_EQ(RenderTexture::temporaryCount(), 1);
  EXPECT_EQ(held.get(), nullptr);
  RenderTexture::ReleaseTemporary(b);
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

TEST_F(RenderLayerTest, ACameraClearsItsTargetAndRunsItsEnabledEffectsInOrder) {
  FixedStepDriver driver;
  std::vector<int> order;
  GameObject* go = GameObject::Create("cam");
  auto* camera = go->AddComponent<Camera>();
  camera->backgroundColor = Color(0, 0.5f, 1, 1);
  auto target = RenderTexture::Create(4, 2);
  camera->targetTexture = target.get();
  // The effects are expected to run in the order they are added here, with the disabled one in the
  // middle left out.
  auto* first = go->AddComponent<MarkEffect>();
  auto* skipped = go->AddComponent<MarkEffect>();
  auto* last = go->AddComponent<MarkEffect>();
  first->mark = 10, skipped->mark = 20, last->mark = 30;
  first->order = skipped->order = last->order = &order;
  skipped->set_enabled(false);
  std::vector<std::string> callbacks;
  Camera::onPreCull = [&](Camera*) { callbacks.push_back("cull"); };
  Camera::onPreRender = [&](Camera*) { callbacks.push_back("pre"); };
  Camera::onPostRender = [&](Camera*) { callbacks.push_back("post"); };

  // One step renders the enabled camera once, which the count of 1 below confirms.
  driver.Step();
  EXPECT_EQ(order, (std::vector<int>{10, 30}));
  EXPECT_EQ(callbacks, (std::vector<std::string>{"cull", "pre", "post"}));
  EXPECT_EQ(camera->renderCount(), 1);
  const uint8_t* px = target->view().At(3, 1);
  // The background's red of 0 gains 10 and then 30. Had the disabled effect run, this would be 60.
  EXPECT_EQ(px[0], 40);
  // Green is 0.5 * 255 + 0.5 = 128 after rounding, and the effects leave it alone.
  EXPECT_EQ(px[1], 128);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(RenderTexture::temporaryCount(), 0) << "the chain gives its intermediates back";

  camera->set_enabled(false);
  driver.Step();
  // A disabled camera is not rendered, so the count stays where it was.
  EXPECT_EQ(camera->renderCount(), 1);
}

TEST_F(RenderLayerTest, ReadPixelsCopiesATruncatedRectOfTheActiveTarget) {
  auto rt = RenderTexture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = rt->view().At(x, y);
      // Red and green hold the pixel's own coordinates, so each copied pixel tells where it came
      // from.
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = 200;
    }
  // With an active target set, the read takes its pixels from there and not from the screen.
  RenderTexture::set_active(rt.get());
  auto tex = Texture2D::Create("shot", 2, 2, TextureFormat::RGB24, false);
  ASSERT_TRUE(Graphics::ReadPixels(tex.get(), Rect(1.9f, 2.2f, 2.8f, 5), 0, 0));
  // x 1..2, y 2..3 (y 4.. lies outside the image and is skipped).
  EXPECT_EQ(tex->pixels(), (std::vector<uint8_t>{1, 2, 7, 2, 2, 7, 1, 3, 7, 2, 3, 7}));
  EXPECT_FALSE(Graphics::ReadPixels(nullptr, Rect(0, 0, 1, 1), 0, 0));
}

TEST_F(RenderLayerTest, AScreenshotFileReadsBackAsTheScreen) {
  platform::testing::TempDir dir;
  Graphics::screen()->Clear(Color(1, 0, 0, 1));
  // One marked corner makes the image uneven from top to bottom, so a file read back upside down
  // would not match.
  Graphics::screen()->view().At(0, 0)[1] = 99;  // bottom left
  const std::string path = (dir.path() / "shot.pam").string();
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ScreenCapture::ReadScreenshot(path, w, h, rgba));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(rgba, Graphics::screen()->pixels());
  // The missing folder makes the file impossible to open, which must be reported as false.
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot((dir.path() / "no/such/dir/x.pam").string()));
}

TEST_F(RenderLayerTest, AScreenshotWhosePixelsFallShortOfItsHeaderIsRefused) {
  platform::testing::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"one pixel short", std::string("P7\nWIDTH 2\nHEIGHT 2\nENDHDR\n") + std::string(15, '\x01')},
      {"a header promising gigabytes", std::string("P7\nWIDTH 2000000000\nHEIGHT 2000000000\nENDHDR\n") + "abcd"},
  };
  for (const Case& c : cases) {
    const auto path = dir.path() / "bad.pam";
    platform::testing::WriteFile(path, c.bytes);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(ScreenCapture::ReadScreenshot(path.string(), w, h, rgba)) << c.name;
    // The buffer must still be empty, which shows that the size was checked before any memory was
    // set aside.
    EXPECT_TRUE(rgba.empty()) << c.name;
  }
}

TEST_F(RenderLayerTest, TheOperationLogKeepsOnlyTheLatestOperations) {
  RenderTexture* rt = RenderTexture::GetTemporary(2, 2);
  // These are 4106 blits. The 4097th finds the log full and drops the older 2048, so 2058
  // operations remain at the end.
  for (size_t i = 0; i < Graphics::kKeptOperations + 10; ++i) Graphics::Blit(rt, nullptr);
  EXPECT_LE(Graphics::operations().size(), Graphics::kKeptOperations);
  EXPECT_GE(Graphics::operations().size(), Graphics::kKeptOperations / 2);
  EXPECT_TRUE(Graphics::operations().back().toScreen);
  RenderTexture::ReleaseTemporary(rt);
}

TEST_F(RenderLayerTest, CombiningAppliesMatricesAndKeepsOneSubMeshPerPart) {
  auto a = Mesh::Create("a");
  a->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  a->set_triangles({0, 1, 2});
  auto b = Mesh::Create("b");
  b->set_vertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  b->set_triangles({0, 1, 2});
  auto out = Mesh::Create("combined");
  // The entry without a mesh is skipped and gets no submesh of its own, hence two submeshes for
  // three entries.
  out->CombineMeshes({{a.get(), Matrix4x4::Translate({10, 0, 0})}, {nullptr}, {b.get(), Matrix4x4::Scale({2, 2, 2})}},
                     false, true);
  EXPECT_EQ(out->vertexCount(), 6);
  // The part's own x of 1 is moved by 10.
  EXPECT_EQ(out->vertices()[1], Vector3(11, 0, 0));
  // Index 4 is the second vertex of the second part, (0, 0, 1) scaled by 2.
  EXPECT_EQ(out->vertices()[4], Vector3(0, 0, 2));
  ASSERT_EQ(out->subMeshCount(), 2);
  // The second part's indices are shifted by the 3 vertices that came before it.
  EXPECT_EQ(out->GetTriangles(1), (std::vector<int32_t>{3, 4, 5}));
  // x runs from 0 in the second part to 11 in the first, y from 0 to 1 and z from 0 to 2.
  EXPECT_EQ(out->bounds().size, Vector3(11, 1, 2));
  // Now the parts merge into one submesh and the matrices are ignored, so the vertices keep their
  // own positions.
  out->CombineMeshes({{a.get()}, {b.get()}}, true, false);
  EXPECT_EQ(out->subMeshCount(), 1);
  EXPECT_EQ(out->vertices()[1], Vector3(1, 0, 0));
  out->CombineMeshes({});
  EXPECT_EQ(out->vertexCount(), 0);

  auto* skin = GameObject::Create("skin")->AddComponent<SkinnedMeshRenderer>();
  auto baked = Mesh::Create("baked");
  // Baking a renderer that has no mesh yields an empty mesh and is no error.
  skin->BakeMesh(baked.get());
  EXPECT_EQ(baked->vertexCount(), 0);
  skin->set_sharedMesh(a);
  skin->BakeMesh(baked.get());
  EXPECT_EQ(baked->vertices(), a->vertices());
  // The baked mesh has equal vertices but stays a separate object.
  EXPECT_NE(baked.get(), a.get());
}

TEST_F(RenderLayerTest, ParticleCallsReachChildSystemsOnlyWhenAsked) {
  GameObject* root = GameObject::Create("fx");
  GameObject* child = root->CreateChild("spark");
  // The child is inactive, yet calls meant for children must still reach it.
  child->SetActive(false);
  auto* top = root->AddComponent<ParticleSystem>();
  auto* sub = child->AddComponent<ParticleSystem>();
  top->Play();
  top->Simulate(1.5f, true, true);
  // The false keeps this call to the top system, so the child's list below ends without a stop.
  top->Stop(false);
  using K = ParticleSystem::Call::Kind;
  EXPECT_EQ(top->calls(), (std::vector<ParticleSystem::Call>{{K::Play}, {K::Simulate, 1.5f}, {K::Stop}}));
  EXPECT_EQ(sub->calls(), (std::vector<ParticleSystem::Call>{{K::Play}, {K::Simulate, 1.5f}}));
  EXPECT_FALSE(top->isPlaying());
}

}  // namespace
