/*
 * Checks the queues, depths and clip regions panels end up with. Most of the setup is in Make,
 * whose panels cost exactly two draw calls each, so the expected queues can be added up by hand.
 * Panels are made in the order they should be numbered, and one driver step runs the queue pass.
 * The clip region needs no step because it is worked out on each call.
 */
#include "platform/toolkit/Panel.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Panels left in the static list by an earlier test would take queues and shift every number
    // here.
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.05);
  }
  void TearDown() override { GlobalState::Reset(); }
  // A panel with `labels` labels (one draw call between them) and a sprite.
  Panel* Make(const std::string& name, Panel::RenderQueue mode) {
    GameObject* go = GameObject::Create(name);
    auto* p = go->AddComponent<Panel>();
    p->renderQueue = mode;
    // The two labels are neighbours in depth and share a call; the sprite after them starts the
    // second.
    go->CreateChild("text")->AddComponent<Label>()->depth = 1;
    go->CreateChild("text2")->AddComponent<Label>()->depth = 2;
    go->CreateChild("icon")->AddComponent<Sprite>()->depth = 3;
    return p;
  }
  std::unique_ptr<FixedStepDriver> driver;
};

// The plain panel uses 3000 and 3001. Each Model panel then takes three queues, two calls and one
// spare, giving 3002, 3005 and 3008, and the last panel starts at 3011.
TEST_F(PanelTest, ModelPanelsTakeDepthsFrom2400DownAndOneQueueMoreEachFrame) {
  Panel* first = Make("ui", Panel::RenderQueue::Automatic);
  Panel* m1 = Make("m1", Panel::RenderQueue::Model);
  Panel* m2 = Make("m2", Panel::RenderQueue::Model);
  Panel* m3 = Make("m3", Panel::RenderQueue::Model);
  Panel* after = Make("after", Panel::RenderQueue::Automatic);
  // Nonzero x and y show that the pass replaces z alone.
  m2->transform()->set_localPosition({5, 6, 0});
  auto mat = render::Material::Create("mech", std::vector<std::string>{"_MainTex"});
  GameObject* model = m2->gameObject()->CreateChild("mech");
  model->AddComponent<render::Renderer>()->set_sharedMaterials({mat.get()});

  // The second frame must repeat the first, as both the queue and the depth start afresh in every
  // pass.
  for (int frame = 0; frame < 2; ++frame) {
    driver->Step();
    EXPECT_EQ(first->drawCalls(), (std::vector<int32_t>{3000, 3001})) << "the labels batch, the sprite does not";
    EXPECT_EQ(m1->startingRenderQueue, 3002);
    EXPECT_EQ(m2->startingRenderQueue, 3005) << "after m1's two calls plus one";
    EXPECT_EQ(m3->startingRenderQueue, 3008);
    EXPECT_EQ(after->startingRenderQueue, 3011);
    EXPECT_EQ(m1->transform()->localPosition().z, 2400);
    EXPECT_EQ(m2->transform()->localPosition(), Vector3(5, 6, 1800));
    EXPECT_EQ(m3->transform()->localPosition().z, 1200);
    EXPECT_EQ(mat->renderQueue(), 3005) << "the models below a Model panel draw at its queue";
  }

  // m1 still takes 2400, and m3 now gets the second depth, 1800, instead of 1200.
  m2->IgoreZ = true;
  m2->transform()->set_localPosition({0, 0, 7});
  driver->Step();
  EXPECT_EQ(m2->transform()->localPosition().z, 7);
  EXPECT_EQ(m3->transform()->localPosition().z, 1800) << "IgoreZ panels take no depth from the count";
}

// The StartAt panel moves the queue from 3000 to 4002. The Explicit panel puts both calls at 4100
// and moves it to 4101, one past its single queue.
TEST_F(PanelTest, StartAtAndExplicitQueues) {
  Panel* start = Make("s", Panel::RenderQueue::StartAt);
  start->startingRenderQueue = 4000;
  Panel* fixed = Make("e", Panel::RenderQueue::Explicit);
  fixed->startingRenderQueue = 4100;
  Panel* after = Make("a", Panel::RenderQueue::Automatic);
  driver->Step();
  EXPECT_EQ(start->drawCalls(), (std::vector<int32_t>{4000, 4001}));
  EXPECT_EQ(fixed->drawCalls(), (std::vector<int32_t>{4100, 4100}));
  EXPECT_EQ(after->startingRenderQueue, 4101);
}

TEST_F(PanelTest, TheFinalClipRegionIsTheBaseRegionMovedByTheOffsetOrTheScreenWithoutClipping) {
  auto* p = GameObject::Create("clip")->AddComponent<Panel>();
  p->baseClipCenter = {10, -20};
  p->baseClipSize = {400, 200};
  p->clipOffset = {5, 7};
  EXPECT_FALSE(p->hasClipping());
  Screen::width = 1280;
  Screen::height = 720;
  // The base centre (10, -20) plays no part while clipping is off; the offset alone is the centre.
  EXPECT_EQ(p->finalClipRegion(), Vector4(5, 7, 1280, 720)) << "no clipping: the whole screen";
  p->clipping = Panel::Clipping::SoftClip;
  EXPECT_TRUE(p->hasClipping());
  // The centre is 10 + 5 and -20 + 7, and the size is the base size, no longer the screen's.
  EXPECT_EQ(p->finalClipRegion(), Vector4(15, -13, 400, 200));
}

}  // namespace
