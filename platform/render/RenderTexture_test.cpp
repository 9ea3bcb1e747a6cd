#include "platform/render/RenderTexture.h"

#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Camera.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::render::Camera;
using platform::render::ReadPixels;
using platform::render::RenderTexture;

class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
};

TEST_F(RenderTextureTest, ACameraRendersIntoItsTargetAndReadsComeFromTheActiveOne) {
  auto target = RenderTexture::Create(4, 3, 1);
  ASSERT_NE(target, nullptr);
  auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
  camera->backgroundColor = Color(1, 0, 0, 1);
  camera->Render();
  EXPECT_EQ(target->renders(), 0) << "no target: nothing to draw into";

  camera->targetTexture = target.get();
  camera->Render();
  EXPECT_EQ(target->renders(), 1);

  auto none = ReadPixels(Rect(0, 0, 2, 2));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetPixel(0, 0), Color::clear()) << "no active target";

  RenderTexture::set_active(target.get());
  // Fractions are cut off; the part beyond the target stays transparent.
  auto read = ReadPixels(Rect(2, 1, 3.9f, 2.5f), "thumb");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name(), "thumb");
  EXPECT_EQ(read->width(), 3);
  EXPECT_EQ(read->height(), 2);
  EXPECT_EQ(read->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(read->GetPixel(1, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(read->GetPixel(2, 0), Color::clear());
  EXPECT_EQ(ReadPixels(Rect(0, 0, 0.5f, 4)), nullptr);

  platform::GlobalState::Reset();
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(RenderTextureTest, AnEmptySizeIsRefused) {
  platform::LogCapture log;
  EXPECT_EQ(RenderTexture::Create(0, 5, 1), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "RenderTexture: size 0 x 5 is empty"));
}

}  // namespace
