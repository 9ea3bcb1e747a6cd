/*
 * Tests render targets together with the camera and the pixel reads that use them. The first test
 * follows a colour from a camera into the screen or a target and back out through ReadPixels,
 * which reads the active target or else the screen. The others cover refused sizes and the life of
 * temporaries from request to release.
 */
#include "platform/render/RenderTexture.h"

#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::Texture2D;
using platform::render::Camera;
using platform::render::Graphics;
using platform::render::RenderTexture;

// Resets the global state on both sides of a test, so no active target or temporary leaks into the
// next one, and sets a 6 x 5 screen that differs in size from the targets used.
class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    platform::Screen::width = 6;
    platform::Screen::height = 5;
  }
  void TearDown() override { platform::GlobalState::Reset(); }
};

// Turns the four bytes of a pixel back into a Color; 255 becomes exactly 1 and 0 exactly 0, so
// pure colours compare equal.
Color At(const RenderTexture* t, int x, int y) {
  const uint8_t* p = t->view().At(x, y);
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

TEST_F(RenderTextureTest, ACameraRendersIntoItsTargetAndReadsComeFromTheActiveOne) {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
  auto target = RenderTexture::Create(4, 3, 1);
  ASSERT_NE(target, nullptr);
  auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
  camera->backgroundColor = red;
  camera->Render();
  EXPECT_EQ(camera->renderCount(), 1);
  EXPECT_EQ(At(target.get(), 0, 0), Color::clear()) << "no target: the screen takes the render";
  EXPECT_EQ(At(Graphics::screen(), 0, 0), red);

  camera->targetTexture = target.get();
  camera->backgroundColor = green;
  camera->Render();
  EXPECT_EQ(camera->renderCount(), 2);
  // (3, 2) is the last pixel of the 4 x 3 target, so the render has to reach the far corner.
  EXPECT_EQ(At(target.get(), 3, 2), green);
  EXPECT_EQ(At(Graphics::screen(), 0, 0), red) << "the screen is left alone";

  auto none = Texture2D::Create("none", 2, 2);
  ASSERT_TRUE(Graphics::ReadPixels(none.get(), Rect(0, 0, 2, 2), 0, 0));
  EXPECT_EQ(none->GetPixel(0, 0), red) << "no active target: the screen";

  RenderTexture::set_active(target.get());
  // Fractions are cut off; the part beyond the target stays as it was.
  auto read = Texture2D::Create("thumb", 3, 2);
  // The size 3.9 x 2.5 is cut to 3 x 2. Starting at x = 2 in a target 4 wide, only columns 2 and 3
  // exist, so the third column of `read` keeps its clear colour.
  ASSERT_TRUE(Graphics::ReadPixels(read.get(), Rect(2, 1, 3.9f, 2.5f), 0, 0));
  EXPECT_EQ(read->GetPixel(0, 0), green);
  EXPECT_EQ(read->GetPixel(1, 1), green);
  EXPECT_EQ(read->GetPixel(2, 0), Color::clear());
  auto empty = Texture2D::Create("empty", 1, 1);
  // A width of 0.5 is cut to 0; the call still succeeds but writes no pixel.
  ASSERT_TRUE(Graphics::ReadPixels(empty.get(), Rect(0, 0, 0.5f, 4), 0, 0));
  EXPECT_EQ(empty->GetPixel(0, 0), Color::clear()) << "less than a pixel wide reads nothing";

  platform::GlobalState::Reset();
  EXPECT_EQ(RenderTexture::active(), nullptr);
  // The target is owned by this test, not by the pool, so it outlives the reset and can be made
  // active again.
  RenderTexture::set_active(target.get());
  platform::Object::DestroyImmediate(target.get());
  EXPECT_EQ(RenderTexture::active(), nullptr) << "a destroyed target reads as none";
}

TEST_F(RenderTextureTest, AnEmptySizeIsRefused) {
  platform::LogCapture log;
  EXPECT_EQ(RenderTexture::Create(0, 5, 1), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "RenderTexture: size 0 x 5 is empty"));
}

TEST_F(RenderTextureTest, ATemporaryKeepsTheFormatItWasAskedForUntilReleased) {
  using platform::render::RenderTextureFormat;
  using platform::render::RenderTextureReadWrite;
  RenderTexture* rt =
      RenderTexture::GetTemporary(8, 4, 24, RenderTextureFormat::ARGB32, RenderTextureReadWrite::Default, 4);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->width(), 8);
  EXPECT_EQ(rt->depth(), 24);
  EXPECT_EQ(rt->colorFormat(), RenderTextureFormat::ARGB32);
  EXPECT_EQ(rt->readWrite(), RenderTextureReadWrite::Default);
  EXPECT_EQ(rt->antiAliasing(), 4);
  EXPECT_TRUE(RenderTexture::IsTemporary(rt));
  // Requests below, between, on and above the allowed sample counts; each temporary is released at
  // once so the final count can be zero.
  struct Case {
    int asked, samples;
  } cases[] = {{0, 1}, {1, 1}, {3, 2}, {8, 8}, {16, 8}};
  for (const Case& c : cases) {
    RenderTexture* t =
        RenderTexture::GetTemporary(2, 2, 0, RenderTextureFormat::Default, RenderTextureReadWrite::Linear, c.asked);
    EXPECT_EQ(t->antiAliasing(), c.samples) << c.asked;
    RenderTexture::ReleaseTemporary(t);
  }
  // The Ref is taken before the release because `rt` itself dangles afterwards; only the Ref can
  // tell that the object is gone.
  platform::Ref<RenderTexture> held(rt);
  RenderTexture::ReleaseTemporary(rt);
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_FALSE(RenderTexture::IsTemporary(held.get()));
  auto owned = RenderTexture::Create(2, 2);
  EXPECT_FALSE(RenderTexture::IsTemporary(owned.get())) << "a target made by its owner is no temporary";
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

}  // namespace
