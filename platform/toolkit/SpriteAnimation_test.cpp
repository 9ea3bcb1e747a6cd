/*
 * Checks when an animation changes its image, reports the end of its list and rebuilds that list
 * from an atlas. The driver is stepped by hand, and the tests then read the sprite's name, the
 * frame index and the recorded events.
 */
#include "platform/toolkit/SpriteAnimation.h"

#include <gtest/gtest.h>

#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

class SpriteAnimationTest : public uitest::UIStage {};

TEST_F(SpriteAnimationTest, ReportsEachPassOfTheLastFrameBeforeTheFirstShows) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    GameObject* go = root->CreateChild("anim");
    auto* sprite = go->AddComponent<Sprite>();
    auto* a = go->AddComponent<SpriteAnimation>();
    a->framesPerSecond = 10;  // 0.1 s a frame, one frame each two 0.05 s steps
    a->frames = {"f0", "f1", "f2"};
    a->loop = loop;
    a->evtKey = "LAST";
    a->arg = "z";
    a->ResetToBeginning();
    EXPECT_EQ(sprite->spriteName, "f0");
    driver->Step(3);
    EXPECT_EQ(a->frameIndex(), 1);
    EXPECT_EQ(sprite->spriteName, "f1");
    // Seven steps make 0.35 s, enough for three changes of 0.1 s: f1, f2, then the wrap to index 0
    // that sends the event.
    driver->Step(4);
    EXPECT_EQ(Take(), (V{"event LAST z anim"}));
    EXPECT_EQ(a->frameIndex(), 0);
    EXPECT_EQ(a->isPlaying(), loop);
    EXPECT_EQ(sprite->spriteName, loop ? "f0" : "f2") << "a stopped animation keeps its last frame";
    // Removed before the next pass, which builds its own "anim" object on the same stage.
    GameObject::Destroy(go);
    driver->Step();
  }
}

TEST_F(SpriteAnimationTest, APrefixTakesTheFramesFromTheAtlasInNameOrderOnceTheAtlasIsThere) {
  auto* atlas = root->CreateChild("atlas_fx")->AddComponent<Atlas>();
  // The names are unsorted, and "xrun_03" holds the prefix only in its middle, where it does not
  // count.
  atlas->spriteNames = {"run_02", "idle", "run_10", "run_01", "xrun_03"};
  GameObject* go = root->CreateChild("anim");
  auto* sprite = go->AddComponent<Sprite>();
  auto* a = go->AddComponent<SpriteAnimation>();
  a->framesPerSecond = 10;
  a->frames = {"coded"};
  a->namePrefix = "run_";
  driver->Step();
  EXPECT_EQ(a->frames, (V{"coded"})) << "no atlas yet: the frames stay";
  sprite->set_atlas(atlas);
  driver->Step();
  EXPECT_EQ(a->frames, (V{"run_01", "run_02", "run_10"}));
  EXPECT_EQ(sprite->spriteName, "run_01");
  // The step that rebuilt the list already counted 0.05 s, so two more pass the 0.1 s mark once.
  driver->Step(2);
  EXPECT_EQ(sprite->spriteName, "run_02");

  a->namePrefix = "idle";
  driver->Step();
  EXPECT_EQ(a->frames, (V{"idle"}));
  EXPECT_EQ(a->frameIndex(), 0);
  EXPECT_EQ(sprite->spriteName, "idle");
  a->namePrefix = "none_";
  driver->Step();
  EXPECT_TRUE(a->frames.empty()) << "a prefix no sprite has plays nothing";
  EXPECT_EQ(sprite->spriteName, "idle");
  a->namePrefix = "";
  a->frames = {"f0", "f1"};
  driver->Step();
  EXPECT_EQ(a->frames, (V{"f0", "f1"})) << "without a prefix the code's frames play";
}

}  // namespace
