#include "platform/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using platform::render::LineRenderer;

TEST(LineRendererTest, PointsGrowAndShrinkAndAnIndexOutsideThemIsRefused) {
  platform::GlobalState::Reset();
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 0);
  line->set_positionCount(3);
  line->SetPosition(2, {1, 2, 3});
  EXPECT_EQ(line->GetPosition(2), Vector3(1, 2, 3));
  EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0)) << "new points start at the origin";
  platform::LogCapture log;
  line->SetPosition(3, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "index 3 is outside the 3 positions"));
  EXPECT_EQ(line->GetPosition(3), Vector3(0, 0, 0));
  line->set_positionCount(2);
  EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}}));
  line->set_positionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
  platform::GlobalState::Reset();
}

}  // namespace
