/*
 * Checks the animators by running them through a fixed-step player loop and reading back what they
 * wrote to materials and widgets. The fixture resets the global state, registers small test
 * shaders and owns one shared material that most renderers use, so a test can tell a change on the
 * shared material from one on a copy. Expected values come from frame counts: eight steps are one
 * second. Weak references show when a copy or component was destroyed, and a log capture shows
 * which cases warn and which stay quiet. The last two tests drive the components from Lua.
 */
#include "effects/Animators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/Effects.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/lua/LuaState.h"
#include "platform/toolkit/Atlas.h"
#include "platform/toolkit/Texture.h"

using namespace platform;
using namespace platform::render;

namespace {

// Frames and physics steps of 1/8 s, so every time below is exact.
constexpr double kFrame = 0.125;

// Starts each test from a clean world with its own clock, shaders and shared material. Tests that
// need several independent runs rebuild part or all of this themselves.
class AnimatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    // Equal to the frame length, so one driver step brings one physics step and one frame, and
    // counts mean the same for FixedUpdate and Update.
    Time::set_fixedDeltaTime(kFrame);
    driver = std::make_unique<FixedStepDriver>(kFrame);
    using T = ShaderPropertyType;
    // One shader with all the properties the animators write, apart from the float rotation of the
    // skybox.
    Shader::Add("Test/Animated", {{"_Color", T::Color},
                                  {"_TintColor", T::Color},
                                  {"_MainTex", T::Texture},
                                  {"_OutlineColor", T::Color},
                                  {"_Outline", T::Float},
                                  {"_Rotation", T::Matrix},
                                  {"_Height", T::Float},
                                  {"_FlowColor", T::Color}});
    // The same property name as above but a float, because RotateSkybox writes an angle where
    // RotateUV writes a matrix.
    Shader::Add("Test/Skybox", {{"_Rotation", T::Float}});
    // Has no colour at all, which makes it the material for the cases that must be skipped.
    Shader::Add("Test/Plain", {{"_MainTex", T::Texture}});
    mat = Material::Create("body", Shader::Find("Test/Animated"));
  }
  void TearDown() override {
    driver.reset();
    GlobalState::Reset();
  }
  // Adds a renderer of the wanted kind. Without a material argument it draws with the fixture's,
  // so two calls give two renderers sharing one material.
  template <class R = MeshRenderer>
  R* Draw(GameObject* go, Material* m = nullptr) {
    auto* r = go->AddComponent<R>();
    r->set_sharedMaterials({m ? m : mat.get()});
    return r;
  }
  std::unique_ptr<FixedStepDriver> driver;
  std::shared_ptr<Material> mat;
};

// Compares per channel with a tolerance, since the ramps are computed in float; `where` names the
// moment that failed.
void ExpectColor(Color got, Color want, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, 1e-4) << where;
  EXPECT_NEAR(got.g, want.g, 1e-4) << where;
  EXPECT_NEAR(got.b, want.b, 1e-4) << where;
  EXPECT_NEAR(got.a, want.a, 1e-4) << where;
}

// ---- sprite sheets

TEST_F(AnimatorsTest, SpriteSheetCellsRunRowByRowFromTheTopRow) {
  GameObject* go = GameObject::Create("sheet");
  Draw(go);
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->divisionCountX = 4;
  anim->divisionCountY = 2;
  anim->speed = 0;  // driven from outside
  driver->Step();
  // Four columns and two rows show a quarter by a half of the texture.
  EXPECT_EQ(mat->mainTextureScale(), (Vector2{0.25f, 0.5f}));
  // Offsets count from the bottom, so the top row has y 0.5. The value 4.95 lands on cell 5
  // because the component adds 0.1 before rounding down, and the final 2 shows that the index may
  // also go backwards.
  struct Case {
    float index;
    Vector2 offset;
  } cases[] = {{0, {0, 0.5f}},  {1, {0.25f, 0.5f}}, {3, {0.75f, 0.5f}},  {4, {0, 0}},
               {5, {0.25f, 0}}, {7, {0.75f, 0}},    {4.95f, {0.25f, 0}}, {2, {0.5f, 0.5f}}};
  for (const Case& c : cases) {
    anim->index = c.index;
    driver->Step();
    EXPECT_EQ(mat->mainTextureOffset(), c.offset) << "cell " << c.index;
  }
  // The index still equals the shown cell, so further frames must not touch the material.
  const uint64_t writes = mat->writeCount();
  driver->Step(3);
  EXPECT_EQ(mat->writeCount(), writes) << "an unchanged index is not written again";
}

TEST_F(AnimatorsTest, SpriteSheetPlayModesAtTheEndOfTheSheet) {
  struct Case {
    SimpleSpriteAnimation::PlayMode mode;
    bool stopped, active;
  } cases[] = {
      {SimpleSpriteAnimation::PlayMode::Loop, false, true},
      {SimpleSpriteAnimation::PlayMode::Once, true, true},
      {SimpleSpriteAnimation::PlayMode::OnceAndHide, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A new world per case, because the component compares game time with an elapsedTime that
    // starts at 0.
    TearDown();
    SetUp();  // each sheet starts at game time 0
    GameObject* go = GameObject::Create("sheet");
    // A separate copy for this sheet, so its offset starts from the fixture's untouched material.
    // It outlives the object, which is destroyed at the end of the case.
    auto keep = Material::Create(*mat);
    Material* m = keep.get();
    Draw(go, m);
    auto* anim = go->AddComponent<SimpleSpriteAnimation>();
    anim->playMode = c.mode;
    anim->divisionCountX = 3;
    // A cell lasts more than 0.2 s. One frame of 0.125 s is too short and two are enough, so the
    // sheet moves on every second frame.
    anim->speed = 5;  // one cell per two frames
    driver->Step();   // starts on cell 0
    EXPECT_EQ(m->mainTextureOffset(), (Vector2{0, 0}));
    driver->Step(4);  // cells 1, 2
    EXPECT_FLOAT_EQ(m->mainTextureOffset().x, 2.0f / 3);
    // At 0.75 s the index would become 3, which equals the number of cells, so the wrap and the
    // play mode take effect here.
    driver->Step(2);  // past the last cell
    EXPECT_EQ(anim->index, 0);
    EXPECT_EQ(m->mainTextureOffset(), (Vector2{0, 0})) << "cell 0 shows after the wrap in every mode";
    EXPECT_EQ(anim->stop, c.stopped);
    EXPECT_EQ(go->activeSelf(), c.active);
    driver->Step(2);
    // A looping sheet has moved on to cell 1, while a stopped or hidden one still has cell 0.
    EXPECT_FLOAT_EQ(m->mainTextureOffset().x, c.stopped || !c.active ? 0.0f : 1.0f / 3);

    // Enabling again plays from the cell it holds.
    go->SetActive(true);
    // Switching off and on runs OnEnable, which clears `stop`. The object is activated first
    // because OnceAndHide had switched it off.
    anim->set_enabled(false);
    anim->set_enabled(true);
    EXPECT_FALSE(anim->stop);
    driver->Step(2);
    EXPECT_GT(anim->index, 0) << "plays again";
    Object::DestroyImmediate(go);
  }
}

TEST_F(AnimatorsTest, SpriteSheetMaterialPaths) {
  // A shared sheet moves every renderer using it; a private one moves only
  // its own, and goes with the component, giving the slot back.
  for (bool share : {true, false}) {
    SCOPED_TRACE(share ? "shared" : "private");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto keep = Material::Create(*mat);
    Material* sheet = keep.get();
    auto other = Material::Create("second", Shader::Find("Test/Plain"));
    auto* ra = a->AddComponent<MeshRenderer>();
    // The sheet sits in slot 1 so the test also shows that matIndex is respected and slot 0 is not
    // disturbed.
    ra->set_sharedMaterials({other.get(), sheet});
    Draw(b, sheet);
    auto* anim = a->AddComponent<SimpleSpriteAnimation>();
    anim->isShareMat = share;
    anim->matIndex = 1;
    anim->divisionCountX = 2;
    anim->divisionCountY = 2;
    // On a 2 by 2 sheet, cell 3 is row 1, column 1, which gives the offset (0.5, 0).
    anim->index = 3;
    anim->speed = 0;
    driver->Step();
    Material* animated = ra->sharedMaterials()[1];
    // Sharing leaves the sheet itself in the slot; otherwise a different material, the private
    // copy, is there.
    EXPECT_EQ(animated == sheet, share);
    EXPECT_EQ(ra->sharedMaterials()[0], other.get()) << "other slots stay";
    EXPECT_EQ(animated->mainTextureOffset(), (Vector2{0.5f, 0}));
    EXPECT_EQ(sheet->mainTextureOffset(), (share ? Vector2{0.5f, 0} : Vector2{0, 0})) << "seen by the second renderer";

    // This reference does not keep the material alive, so it turns null if the copy is destroyed
    // with the component.
    Ref<Material> copy(animated);
    Object::DestroyImmediate(anim);
    // Holds in both cases: a shared sheet was never replaced, and a private copy gives the slot
    // back.
    EXPECT_EQ(ra->sharedMaterials()[1], sheet);
    EXPECT_EQ(copy.get() == nullptr, !share) << "a private copy is destroyed with its component";
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
  }
}

TEST_F(AnimatorsTest, SpriteSheetGuardsItsCountsAndMissingMaterials) {
  GameObject* go = GameObject::Create("sheet");
  Draw(go);
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  // Both counts read as 1, leaving a single cell. The index 6 is clamped when first shown and
  // wraps to 0 at the first step.
  anim->divisionCountX = 0;
  anim->divisionCountY = -3;
  anim->index = 6;
  driver->Step(4);
  EXPECT_EQ(mat->mainTextureScale(), (Vector2{1, 1}));
  EXPECT_EQ(mat->mainTextureOffset(), (Vector2{0, 0}));
  EXPECT_EQ(anim->index, 0);

  LogCapture log;
  GameObject* bare = GameObject::Create("bare");
  // An object without a renderer ends Start early and has no warning; the missing slot below has
  // one.
  bare->AddComponent<SimpleSpriteAnimation>();
  GameObject* noSlot = GameObject::Create("no slot");
  Draw(noSlot);
  noSlot->AddComponent<SimpleSpriteAnimation>()->matIndex = 2;
  driver->Step(4);
  EXPECT_TRUE(log.Contains("SimpleSpriteAnimation: no slot has no material at slot 2"));
}

// ---- sprite names

class FrameAnimationTest : public AnimatorsTest {
 protected:
  // Puts the atlas on an object of its own and hands back a sprite that uses it but has no name
  // set yet.
  toolkit::Sprite* MakeSprite(std::vector<std::string> names) {
    GameObject* atlasGo = GameObject::Create("fx_atlas");
    auto* atlas = atlasGo->AddComponent<toolkit::Atlas>();
    atlas->spriteNames = std::move(names);
    GameObject* go = GameObject::Create("flipbook");
    auto* sprite = go->AddComponent<toolkit::Sprite>();
    sprite->set_atlas(atlas);
    return sprite;
  }
};

TEST_F(FrameAnimationTest, StepsThroughThePrefixedNamesInOrderAtMostOncePerFrame) {
  // Speed 30 needs more than 1/30 s, about 0.033. Four frames of 1/128 s are 0.031 and five are
  // 0.039, so 40 frames give 8 changes. Frames of 0.25 s are each long enough, but still give just
  // one change each.
  struct Case {
    const char* name;
    double frame;
    int frames;
    float speed;
    int changes;
  } cases[] = {
      {"fast frames: one change per 5 frames of 1/128 s", 1.0 / 128, 40, 30, 8},
      {"slow frames: one change a frame, never more", 0.25, 6, 30, 6},
      {"speed 0: never", kFrame, 8, 0, 0},
      {"negative speed: never", kFrame, 8, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalState::Reset();
    // Replaces the fixture's driver, because each case has its own frame length.
    driver = std::make_unique<FixedStepDriver>(c.frame);
    // Unsorted and with a foreign name, to show both the prefix filter and the sort.
    toolkit::Sprite* sprite = MakeSprite({"fx_10", "other", "fx_01", "fx_02"});
    auto* anim = sprite->gameObject()->AddComponent<FrameAnimation>();
    anim->PrixName = "fx_";
    anim->speed = c.speed;
    std::vector<std::string> shown;
    for (int i = 0; i < c.frames; ++i) {
      // A change is recognised by comparing the name before and after a single step, so two
      // changes within one step would show up as a skipped entry in the cycle below.
      const std::string before = sprite->spriteName;
      driver->Step();
      if (sprite->spriteName != before) shown.push_back(sprite->spriteName);
    }
    EXPECT_EQ(anim->spriteNames(), (std::vector<std::string>{"fx_01", "fx_02", "fx_10"}));
    EXPECT_EQ(static_cast<int>(shown.size()), c.changes);
    // Begins with the second name, because the index is advanced before the name is shown.
    const std::vector<std::string> cycle{"fx_02", "fx_10", "fx_01"};
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cycle[i % 3]) << i;
  }
}

TEST_F(FrameAnimationTest, EmptyPrefixTakesAllAndMissingPartsLeaveTheWidget) {
  toolkit::Sprite* sprite = MakeSprite({"b", "a"});
  auto* all = sprite->gameObject()->AddComponent<FrameAnimation>();
  driver->Step();
  EXPECT_EQ(all->spriteNames(), (std::vector<std::string>{"a", "b"}));

  LogCapture log;
  toolkit::Sprite* none = MakeSprite({"x"});
  // The atlas has no name with this prefix, so the list stays empty and the widget keeps its name.
  none->gameObject()->AddComponent<FrameAnimation>()->PrixName = "fx_";
  GameObject* noAtlas = GameObject::Create("no atlas");
  auto* bare = noAtlas->AddComponent<toolkit::Sprite>();
  // A sprite without an atlas is the case that warns; the object without a widget on the next line
  // returns before that.
  noAtlas->AddComponent<FrameAnimation>();
  GameObject::Create("no widget")->AddComponent<FrameAnimation>();
  driver->Step(4);
  EXPECT_EQ(none->spriteName, "");
  EXPECT_EQ(bare->spriteName, "");
  EXPECT_TRUE(log.Contains("FrameAnimation: the sprite on no atlas has no atlas"));
}

// ---- looping alpha fade

TEST_F(AnimatorsTest, FadeInOutDefaultsOverTime) {
  GameObject* go = GameObject::Create("fading");
  auto* r = Draw(go);
  mat->SetColor("_TintColor", {0.2f, 0.3f, 0.4f, 0.9f});
  auto* fade = go->AddComponent<Script_FadeInOut_new>();
  // The default FadeAlpha of 128 out of 255 is the highest alpha the fade reaches, about 0.502.
  const float full = 128.0f / 255;
  // With the default times, frame 2 is a quarter of the way in, frames 12 and 15 lie in the hold,
  // frame 20 at 2.5 s is half way out, and frame 39 at 4.875 s is the last before the interval
  // ends.
  struct Case {
    int frame;  // timer = frame / 8 s
    float alpha;
  } cases[] = {{2, 0.25f * full}, {4, 0.5f * full}, {12, full}, {15, full},
               {20, 0.5f * full}, {24, 0},          {28, 0},    {39, 0}};
  int at = 0;
  uint64_t holdWrites = 0;
  for (const Case& c : cases) {
    driver->Step(c.frame - at);
    at = c.frame;
    Material* own = r->material();
    // Frames 12 and 15 belong to the same hold, so an equal write count shows that its single
    // write came earlier.
    if (c.frame == 12) holdWrites = own->writeCount();
    if (c.frame == 15) {
      EXPECT_EQ(own->writeCount(), holdWrites) << "a holding phase writes once";
    }
    EXPECT_NEAR(own->GetColor("_Color").a, c.alpha, 1e-4) << "t=" << c.frame * kFrame;
    ExpectColor(own->GetColor("_TintColor"), {0.2f, 0.3f, 0.4f, c.alpha}, "tint keeps its rgb");
  }
  EXPECT_EQ(mat->color(), Color::white()) << "the shared material is left alone";

  // Past the interval the run is over; a pooled fade stays at alpha 0.
  driver->Step(8);
  // The default is pooled, so the end of the run must not request destruction.
  EXPECT_FALSE(fade->IsDestroyRequested());
  EXPECT_EQ(r->material()->GetColor("_Color").a, 0);

  // Enabling a pooled fade again restores the recorded colours and reruns.
  fade->set_enabled(false);
  fade->set_enabled(true);
  EXPECT_EQ(r->material()->GetColor("_Color"), Color::white());
  EXPECT_EQ(fade->timer, 0);
  driver->Step(4);
  EXPECT_NEAR(r->material()->GetColor("_Color").a, 0.5f * full, 1e-4);
}

TEST_F(AnimatorsTest, FadeInOutLoopsAndEnds) {
  struct Case {
    const char* name;
    int loopCount;
    bool pooled;
    bool destroyedAfterTwoRuns;
  } cases[] = {
      {"one loop, not pooled: destroyed", 1, false, true},
      {"two loops, not pooled: ends after the second", 2, false, true},
      {"endless", 0, false, false},
      {"pooled", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("fading");
    auto* r = Draw(go);
    auto* fade = go->AddComponent<Script_FadeInOut_new>();
    fade->FadeLoopCount = c.loopCount;
    fade->useForObjectPool = c.pooled;
    fade->FadeLoopInterval = 1;
    // Turns null when the component destroys itself, so the test can ask without touching a dead
    // object.
    Ref<Script_FadeInOut_new> ref(fade);
    // One loop: 0..4 s; then back to the fade-in at 0.
    driver->Step(33);
    if (c.loopCount == 1) {
      EXPECT_EQ(ref.get() == nullptr, !c.pooled);
    } else {
      ASSERT_NE(ref.get(), nullptr);
      // The timer went back to 0 on frame 32. Frame 36 is therefore 0.5 s into the second loop,
      // half way up.
      driver->Step(3);  // the second loop rises again
      EXPECT_NEAR(r->material()->GetColor("_Color").a, 0.5f * 128 / 255, 1e-4);
      // Frame 69 lies past the end of the second loop at frame 64, where two loops have finished
      // but the endless fade has gone on.
      driver->Step(33);
      EXPECT_EQ(ref.get() == nullptr, c.destroyedAfterTwoRuns);
    }
    Object::DestroyImmediate(go);
  }
}

TEST_F(AnimatorsTest, FadeInOutWithoutTheFadeWritesTheFixedAlpha) {
  GameObject* go = GameObject::Create("fixed");
  auto* r = Draw(go);
  GameObject* child = go->CreateChild("plain");
  // Has neither of the fade colours, so its entry records nothing and no write is tried.
  auto plain = Material::Create("plain", Shader::Find("Test/Plain"));
  Draw(child, plain.get());
  child->SetActive(false);  // inactive renderers are taken too, and skipped quietly
  auto* fade = go->AddComponent<Script_FadeInOut_new>();
  fade->UseFadeInOut = false;
  // 51 of 255 is exactly a fifth.
  fade->FadeAlpha = 51;
  LogCapture log;
  driver->Step(3);
  EXPECT_NEAR(r->material()->GetColor("_Color").a, 0.2f, 1e-5);
  // The inactive child is counted too.
  EXPECT_EQ(fade->rds.size(), 2u);
  fade->UseAlpha = false;
  // With both switches off the component writes back what it reads, so an alpha set from outside
  // has to survive.
  r->material()->SetColor("_Color", {1, 1, 1, 0.7f});
  driver->Step();
  EXPECT_NEAR(r->material()->GetColor("_Color").a, 0.7f, 1e-5) << "the material's own alpha";
  EXPECT_TRUE(log.texts().empty());
}

// ---- timed tints

TEST_F(AnimatorsTest, ChangeMaterialColorRampsFromWhiteAndBackThenCallsBackOnce) {
  GameObject* go = GameObject::Create("mecha");
  auto* r = Draw<SkinnedMeshRenderer>(go);
  // Grey, so that the reset to white on creation can be seen.
  mat->set_color({0.3f, 0.3f, 0.3f, 1});
  auto* tint = go->AddComponent<ChangeMaterialColor>();
  // Awake has already run inside AddComponent, which is why the tint is off and the colour reset
  // before any step.
  EXPECT_FALSE(tint->enabled()) << "waits to be played";
  EXPECT_EQ(r->material()->color(), Color::white()) << "reset to white when created";
  const Color red{1, 0, 0, 0.5f};
  tint->color = red;
  tint->fadeIn = 0.5f;
  tint->duration = 1;
  tint->fadeOut = 0.5f;
  int calls = 0;
  tint->callback = [&] { ++calls; };
  // Enabled after the fields are set, because enabling fixes the end time from them.
  tint->set_enabled(true);
  // Fade in, hold and fade out add up to 2 s, or 16 frames. At 0.25 s and 1.75 s the colour is
  // half way between white and red, alpha included. At 1.5 s the fade out has just begun and still
  // gives full red.
  struct Case {
    int frame;
    Color value;
  } cases[] = {
      {2, {1, 0.5f, 0.5f, 0.75f}}, {4, red}, {8, red}, {12, red}, {14, {1, 0.5f, 0.5f, 0.75f}}, {16, Color::white()},
  };
  int at = 0;
  for (const Case& c : cases) {
    driver->Step(c.frame - at);
    at = c.frame;
    ExpectColor(r->material()->color(), c.value, "t=" + std::to_string(c.frame * kFrame));
    EXPECT_EQ(tint->enabled(), c.frame < 16);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(static_cast<bool>(tint->callback)) << "cleared after its call";
  // The tint has switched itself off, so more frames must not call back again.
  driver->Step(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorsTest, ChangeMaterialColorPaintsChildrenOrItself) {
  for (bool isChild : {false, true}) {
    SCOPED_TRACE(isChild);
    GameObject* go = GameObject::Create("mecha");
    auto* self = Draw<SkinnedMeshRenderer>(go);
    GameObject* arm = go->CreateChild("arm");
    auto* armR = Draw<SkinnedMeshRenderer>(arm);
    // Inactive children are collected as well, so this arm must be tinted when isChild is set.
    arm->SetActive(false);
    auto plain = Material::Create("plain", Shader::Find("Test/Plain"));
    Draw<SkinnedMeshRenderer>(go->CreateChild("no colour"), plain.get());
    auto* tint = go->AddComponent<ChangeMaterialColor>();
    tint->isChild = isChild;
    tint->color = {0, 0, 1, 1};
    tint->set_enabled(true);
    LogCapture log;
    driver->Step(2);
    EXPECT_EQ(self->material()->color(), (Color{0, 0, 1, 1}));
    // Without isChild the arm is white rather than tinted, as left by the reset at creation.
    EXPECT_EQ(armR->material()->color(), (isChild ? Color{0, 0, 1, 1} : Color::white()));
    EXPECT_EQ(plain->writeCount(), 0u);
    EXPECT_TRUE(log.texts().empty()) << "materials without the colour are skipped quietly";
    Object::DestroyImmediate(go);
  }
}

TEST_F(AnimatorsTest, TimedTintsWithoutTheirTargetStopWithoutCallingBack) {
  GameObject* go = GameObject::Create("nothing");
  auto* tint = go->AddComponent<ChangeMaterialColor>();
  auto* flash = go->AddComponent<LumoColorEffect>();
  int calls = 0;
  tint->callback = [&] { ++calls; };
  flash->callback = [&] { ++calls; };
  // Enabling works even with nothing to tint; the first Update finds no target and switches the
  // component off.
  tint->set_enabled(true);
  flash->set_enabled(true);
  driver->Step(20);
  EXPECT_FALSE(tint->enabled());
  EXPECT_FALSE(flash->enabled());
  EXPECT_EQ(calls, 0);

  // A widget destroyed mid-flash.
  GameObject* ui = GameObject::Create("flash");
  auto* sprite = ui->AddComponent<toolkit::Sprite>();
  auto* lumo = ui->AddComponent<LumoColorEffect>();
  lumo->callback = [&] { ++calls; };
  // Long enough that the sprite is destroyed well before the flash could end by itself.
  lumo->duration = 5;
  lumo->set_enabled(true);
  driver->Step(2);
  // Only the widget goes. The flash component stays and has to notice that its reference is empty.
  Object::DestroyImmediate(sprite);
  driver->Step(2);
  EXPECT_FALSE(lumo->enabled());
  EXPECT_EQ(calls, 0);
}

TEST_F(AnimatorsTest, LumoColorFlashesTheWidgetsAlpha) {
  // With the game stopped, a flash on game time makes no progress and stays enabled, while one on
  // unscaled time runs to its end.
  struct Case {
    const char* name;
    bool ignoreScale;
    double timeScale;
    bool endsIn16Frames;
  } cases[] = {
      {"game time", false, 1, true},
      {"game time stopped", false, 0, false},
      {"unscaled time while the game is stopped", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::set_timeScale(c.timeScale);
    GameObject* go = GameObject::Create("flash");
    auto* tex = go->AddComponent<toolkit::Texture>();
    auto* lumo = go->AddComponent<LumoColorEffect>();
    // Awake clears the widget, so nothing shows before the first play.
    EXPECT_EQ(tex->color, Color::clear()) << "invisible until played";
    EXPECT_FALSE(lumo->enabled());
    lumo->color = {0.2f, 0.4f, 0.6f, 0.8f};
    lumo->fadeIn = 0.5f;
    lumo->fadeOut = 0.5f;
    // Chosen before enabling, so the start and the later steps are taken from the same clock.
    lumo->isIgnoreScaledTime = c.ignoreScale;
    int calls = 0;
    lumo->callback = [&] { ++calls; };
    lumo->set_enabled(true);
    // Two frames are half of the 0.5 s fade in, so the alpha is half of 0.8 while the rgb is
    // already complete.
    driver->Step(2);
    if (c.endsIn16Frames) ExpectColor(tex->color, {0.2f, 0.4f, 0.6f, 0.4f}, "half way in");
    driver->Step(6);
    if (c.endsIn16Frames) ExpectColor(tex->color, {0.2f, 0.4f, 0.6f, 0.8f}, "full");
    // Frame 16 is 2 s, the sum of fade in, the default duration of 1 s and fade out.
    driver->Step(8);
    EXPECT_EQ(calls, c.endsIn16Frames ? 1 : 0);
    EXPECT_EQ(lumo->enabled(), !c.endsIn16Frames);
    if (c.endsIn16Frames) {
      EXPECT_EQ(tex->color.a, 0);
    }
    Time::set_timeScale(1);
    Object::DestroyImmediate(go);
  }
}

// ---- shared-material animators

TEST_F(AnimatorsTest, PingPongChangesRunBackAndForthOnTheSharedMaterial) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Draw(a);
  Draw(b);
  auto* outline = a->AddComponent<OutLineChange>();
  outline->duration = 0.5f;
  outline->startColor = {0, 0, 0, 1};
  outline->endColor = {1, 1, 1, 1};
  auto* alpha = b->AddComponent<UnrealChange>();
  alpha->duration = 0.5f;
  // A leg of 0.5 s takes four steps, so the width moves by 0.00125 per step from 0.005 to 0.01 and
  // turns on the fourth. The alpha moves by 0.25 from 1 to 0 in the same rhythm.
  const float widths[] = {0.00625f, 0.0075f, 0.00875f, 0.01f, 0.00875f, 0.0075f, 0.00625f, 0.005f, 0.00625f};
  const float alphas[] = {0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 0.75f};
  // Both components write the one shared material, seen by both renderers.
  for (int step = 0; step < 9; ++step) {
    driver->Step();
    EXPECT_NEAR(mat->GetFloat("_Outline"), widths[step], 1e-6) << "step " << step;
    // Black to white makes the red channel equal to the phase, which is recovered here from the
    // width.
    EXPECT_NEAR(mat->GetColor("_OutlineColor").r, (widths[step] - 0.005f) / 0.005f, 1e-4) << "step " << step;
    EXPECT_NEAR(mat->color().a, alphas[step], 1e-6) << "step " << step;
  }
  // The component works on the shared material itself and must not have given the renderer a copy.
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial(), mat.get());

  // A duration of 0 flips each step instead of dividing by it.
  alpha->duration = 0;
  // Each of these steps completes a whole leg, so the phase reads 1 every time.
  for (int step = 0; step < 4; ++step) {
    driver->Step();
    EXPECT_FALSE(std::isnan(mat->color().a));
    EXPECT_EQ(alpha->ftmep, 1);
  }
}

TEST_F(AnimatorsTest, RotateUVTurnsAboutItsCentreWithGameTime) {
  GameObject* go = GameObject::Create("disc");
  Draw(go);
  auto* rot = go->AddComponent<RotateUV>();
  rot->mfSpeed = 90;
  driver->Step(8);
  // Read after the steps, so it is the time the last Update used for its angle.
  const float t = static_cast<float>(Time::time());
  const float a = t * 90 * 3.14159265f / 180;
  const Matrix4x4 m = mat->GetMatrix("_Rotation");
  // The centre of rotation has to map to itself whatever the angle is.
  const Vector3 centre = m.MultiplyPoint({0.5f, 0.5f, 0});
  EXPECT_NEAR(centre.x, 0.5f, 1e-5);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5);
  // A point half a unit to the right of the centre travels on a circle of radius 0.5, which also
  // shows the direction of the turn.
  const Vector3 edge = m.MultiplyPoint({1, 0.5f, 0});
  EXPECT_NEAR(edge.x, 0.5f + 0.5f * std::cos(a), 1e-4);
  EXPECT_NEAR(edge.y, 0.5f + 0.5f * std::sin(a), 1e-4);

  // A missing renderer must be passed over without failing.
  GameObject::Create("no renderer")->AddComponent<RotateUV>();
  driver->Step();
}

TEST_F(AnimatorsTest, RotateSkyboxWrapsAndPutsTheStartBack) {
  auto sky = Material::Create("sky", Shader::Find("Test/Skybox"));
  sky->SetFloat("_Rotation", 350);
  GameObject* go = GameObject::Create("sky");
  auto* rot = go->AddComponent<RotateSkybox>();
  rot->mat = sky.get();
  rot->speed = 100;
  // One second at 100 degrees per second takes 350 to 450, which wraps to 90.
  driver->Step(8);
  EXPECT_NEAR(sky->GetFloat("_Rotation"), 90, 1e-3);
  EXPECT_EQ(rot->startValue, 350);
  // Destroying the component is what puts the recorded angle back on the material.
  Object::DestroyImmediate(rot);
  EXPECT_EQ(sky->GetFloat("_Rotation"), 350);

  // No material is assigned here, so Start, Update and OnDestroy have nothing to work on.
  GameObject::Create("none")->AddComponent<RotateSkybox>();
  driver->Step();
}

// ---- private copies

TEST_F(AnimatorsTest, ScrollingOffsetWrapsOnACopyTheRendererKeeps) {
  GameObject* go = GameObject::Create("river");
  auto* r = Draw(go);
  auto* uv = go->AddComponent<Vexor::MatUVChange>();
  uv->vct_speed = {0.5f, -0.75f};
  // Available straight after AddComponent, because the copy is made in Awake.
  Material* copy = uv->ChangeMat();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, mat.get());
  EXPECT_EQ(r->sharedMaterial(), copy);
  EXPECT_EQ(uv->s_mat.get(), mat.get());
  // At 1 s the offset is simply the speed. At 2 s it would be (1, -1.5), which wraps to (0, -0.5)
  // because the sign is kept.
  struct Case {
    int frames;
    Vector2 offset;
  } cases[] = {{2, {0.125f, -0.1875f}}, {8, {0.5f, -0.75f}}, {16, {0, -0.5f}}};
  int at = 0;
  for (const Case& c : cases) {
    driver->Step(c.frames - at);
    at = c.frames;
    EXPECT_NEAR(copy->mainTextureOffset().x, c.offset.x, 1e-5) << c.frames;
    EXPECT_NEAR(copy->mainTextureOffset().y, c.offset.y, 1e-5) << c.frames;
  }
  EXPECT_EQ(mat->mainTextureOffset(), (Vector2{0, 0}));
  uv->is_move = false;
  driver->Step(2);
  EXPECT_NEAR(copy->mainTextureOffset().y, -0.5f, 1e-5);

  Ref<Material> kept(copy);
  // Destroying the component must leave the copy in place, since the renderer owns it; destroying
  // the whole object ends it.
  Object::DestroyImmediate(uv);
  EXPECT_EQ(kept.get(), copy) << "the renderer keeps the copy";
  EXPECT_EQ(r->sharedMaterial(), copy);
  Object::DestroyImmediate(go);
  EXPECT_EQ(kept.get(), nullptr) << "and it goes with the renderer";
}

TEST_F(AnimatorsTest, SameTimeColoursStayInPhaseOnCopiesMadePerEnable) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ra = Draw(a);
  auto* rb = Draw(b);
  auto* first = a->AddComponent<MaterialColorSameTime>();
  // The second component starts three frames later, so equal colours show that the phase depends
  // on the clock and not on the moment of enabling.
  driver->Step(3);
  auto* second = b->AddComponent<MaterialColorSameTime>();
  for (int i = 0; i < 12; ++i) {
    driver->Step();
    // The component works in FixedUpdate, so the expected phase is taken from the physics clock.
    const float t = static_cast<float>(Time::fixedTime());
    float p = std::fmod(t, 1.0f);
    if (std::fmod(t, 2.0f) >= 1) p = 1 - p;
    // The default curve has flat ends at (0, 0) and (1, 1), which makes it 3p² - 2p³. At p = 0.25
    // that is 0.15625, so the grey value is 0.84375.
    const float v = 1 - (3 * p * p - 2 * p * p * p);  // white to black along the default ease
    ExpectColor(ra->sharedMaterial()->color(), {v, v, v, 1}, "t=" + std::to_string(t));
    EXPECT_EQ(ra->sharedMaterial()->color(), rb->sharedMaterial()->color());
  }
  EXPECT_EQ(mat->color(), Color::white()) << "the original is not touched";

  // Each enable makes a fresh copy of the original; the old one goes, and
  // so does the last when the component is destroyed.
  Ref<Material> before(first->mat());
  first->set_enabled(false);
  first->set_enabled(true);
  // The copy of the first enable is destroyed when the next one is made.
  EXPECT_EQ(before.get(), nullptr);
  ASSERT_NE(first->mat(), nullptr);
  EXPECT_EQ(ra->sharedMaterial(), first->mat());
  // The name shows that the new copy stems from the original.
  EXPECT_EQ(first->mat()->name(), "body");
  Ref<Material> last(first->mat());
  Object::DestroyImmediate(first);
  EXPECT_EQ(last.get(), nullptr);
  EXPECT_EQ(ra->sharedMaterial(), mat.get());
  (void)second;

  // A named property; no renderer; a property the material lacks.
  GameObject* c = GameObject::Create("tinted");
  auto* rc = Draw(c);
  auto* tinted = c->AddComponent<MaterialColorSameTime>();
  tinted->colorStr = "_TintColor";
  // AddComponent has already enabled it with the default property, so it is switched off and on to
  // read the new name.
  tinted->set_enabled(false);
  tinted->set_enabled(true);
  GameObject::Create("bare")->AddComponent<MaterialColorSameTime>();
  GameObject* d = GameObject::Create("lacking");
  Draw(d)->sharedMaterial();
  auto* lacking = d->AddComponent<MaterialColorSameTime>();
  lacking->colorStr = "_Nope";
  lacking->set_enabled(false);
  lacking->set_enabled(true);
  LogCapture log;
  driver->Step(6);
  EXPECT_NE(rc->sharedMaterial()->GetColor("_TintColor"), Color::white());
  // The copy from the second enable comes from the untouched original, so _Color stays white while
  // _TintColor moves.
  EXPECT_EQ(rc->sharedMaterial()->color(), Color::white());
  EXPECT_TRUE(log.texts().empty());
  // The phase is stored after a successful write, so a property that does not exist leaves it at
  // 0.
  EXPECT_EQ(lacking->pross, 0) << "a material without the property leaves the phase alone";
  EXPECT_GT(tinted->pross, 0);
}

TEST_F(AnimatorsTest, TexturesByResolution) {
  auto low = Texture2D::Create("low", 1, 1);
  auto high = Texture2D::Create("high", 2, 2);
  auto lowB = Texture2D::Create("lowB", 1, 1);
  auto highB = Texture2D::Create("highB", 2, 2);
  // The index counts from 1, so 1 and 2 pick the two sets, while 0, 3 and -1 lie outside and leave
  // the texture empty.
  struct Case {
    int index;
    const char* want;
  } cases[] = {{0, nullptr}, {1, "low"}, {2, "high"}, {3, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    GameObject* go = GameObject::Create("panel");
    auto* r = Draw(go);
    GameObject* other = GameObject::Create("plain");
    auto plain = Material::Create("plain", Shader::Find("Test/Plain"));
    auto* rPlain = Draw(other, plain.get());
    // Inactive while the lists are filled, because OnEnable reads them as soon as the component
    // becomes active.
    go->SetActive(false);
    auto* rep = go->AddComponent<ReplayerTxMat>();
    // One usable entry, one whose material lacks the property, and one without a renderer.
    rep->coms = {{r, "_MainTex"}, {rPlain, "_Detail"}, {nullptr, "_MainTex"}};
    rep->resolutions = {{{{low.get()}, {lowB.get()}}}, {{{high.get()}, {highB.get()}}}};
    rep->resolutionIndex = c.index;
    go->SetActive(true);
    BaseTexture* got = r->sharedMaterial()->mainTexture();
    EXPECT_EQ(got ? got->name() : std::string("none"), c.want ? std::string(c.want) : std::string("none"));
    EXPECT_EQ(mat->mainTexture(), nullptr) << "on the renderer's own material";
    EXPECT_EQ(rPlain->sharedMaterial(), plain.get()) << "a renderer without the property is skipped";
    // Enabling again reuses the renderer's own copy.
    Material* own = r->sharedMaterial();
    // The second enable must write to the copy the renderer already has instead of making another.
    rep->set_enabled(false);
    rep->set_enabled(true);
    EXPECT_EQ(r->sharedMaterial(), own);
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(other);
  }
}

TEST_F(AnimatorsTest, FlowBandSweepsDownEveryPhysicsStep) {
  GameObject* go = GameObject::Create("mecha");
  auto* body = Draw<SkinnedMeshRenderer>(go);
  GameObject* arm = go->CreateChild("arm");
  auto* armR = Draw<SkinnedMeshRenderer>(arm);
  arm->SetActive(false);
  // Keeps OnEnable from running before speed and colour are set.
  go->SetActive(false);
  auto* flow = go->AddComponent<FlowEffect>();
  flow->speed = 2;
  flow->color = {0, 1, 0, 1};
  // Runs one frame first, so there is a frame time for the step taken inside OnEnable.
  driver->Step();
  go->SetActive(true);  // the first step runs at once, on the last frame's time
  // The inactive arm is included, so it gets the same height as the body.
  EXPECT_EQ(flow->renders.size(), 2u);
  // A frame of 0.125 s at speed 2 advances the phase by 0.25, and -2 times that is -0.5.
  EXPECT_FLOAT_EQ(flow->curHeight, -0.5f);
  // Each further step lowers the band by 0.5. On reaching a whole phase it starts again at 0, so
  // -2 itself never shows.
  const float heights[] = {-1, -1.5f, 0, -0.5f, -1, -1.5f, 0, -0.5f};
  for (float h : heights) {
    driver->Step();
    EXPECT_FLOAT_EQ(flow->curHeight, h);
    EXPECT_FLOAT_EQ(body->material()->GetFloat("_Height"), h);
    EXPECT_FLOAT_EQ(armR->material()->GetFloat("_Height"), h);
  }
  EXPECT_EQ(body->material()->GetColor("_FlowColor"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(mat->GetFloat("_Height"), 0) << "own materials only";

  // Without any renderer the component does not run, and stepping it must still work.
  GameObject::Create("no renderers")->AddComponent<FlowEffect>();
  driver->Step();
}

// ---- Lua

TEST_F(AnimatorsTest, LuaPlaysATintByItsFieldsAndIsCalledBackFirst) {
  effects::RegisterEffectsLua();
  lua::LuaState lua;
  GameObject* go = GameObject::Create("mecha");
  auto* r = Draw<SkinnedMeshRenderer>(go);
  auto* tint = go->AddComponent<ChangeMaterialColor>();
  auto* outline = go->AddComponent<OutLineChange>();
  lua.Globals().Set("tint", tint);
  lua.Globals().Set("outline", outline);
  std::vector<std::string> order;
  // Set from C++ while the script sets luaCallback, so both kinds of callback are checked on one
  // tint.
  tint->callback = [&] { order.push_back("action"); };
  // The script enables the tint last, after colour and duration. outline.duration goes through the
  // accessors for the inherited field, whereas endLineWidth is bound directly.
  lua.DoString(R"(
    calls = 0
    tint.color = Color.New(0, 1, 0, 1)
    tint.duration = 0.25
    tint.luaCallback = function() calls = calls + 1 end
    tint.enabled = true
    outline.duration = 3
    outline.endLineWidth = 0.5
  )");
  EXPECT_EQ(outline->duration, 3);
  EXPECT_EQ(outline->endLineWidth, 0.5f);
  // With no fades the tint lasts 0.25 s, or two frames, so three steps take it past its end.
  driver->Step(3);
  // Without a fade out the colour is not returned to white; the last value written stays.
  EXPECT_EQ(r->material()->color(), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(tint->enabled());
  lua.DoString("order = calls");
  EXPECT_EQ(lua.Globals().Get<int>("calls"), 1);
  EXPECT_EQ(order, std::vector<std::string>{"action"});
}

TEST_F(AnimatorsTest, LuaFillsTheResolutionListsAndReadsTheScrollingCopy) {
  effects::RegisterEffectsLua();
  lua::LuaState lua;
  auto low = Texture2D::Create("low", 1, 1);
  auto high = Texture2D::Create("high", 2, 2);
  GameObject* go = GameObject::Create("panel");
  auto* r = Draw(go);
  // Keeps the component from applying its textures until Lua has filled the lists.
  go->SetActive(false);
  auto* rep = go->AddComponent<ReplayerTxMat>();
  GameObject* river = GameObject::Create("river");
  auto* riverR = Draw(river);
  auto* uv = river->AddComponent<Vexor::MatUVChange>();
  // Has no renderer, so there is no copy and Lua must see nil.
  auto* bare = GameObject::Create("bare")->AddComponent<Vexor::MatUVChange>();
  for (auto [name, v] : {std::pair<const char*, Object*>{"rep", rep},
                         {"r", r},
                         {"low", low.get()},
                         {"high", high.get()},
                         {"uv", uv},
                         {"bare", bare}})
    lua.Globals().Set(name, v);
  // Builds the records first and assigns whole lists, because they are copied on the way into C++.
  // Index 2 then picks the second resolution.
  lua.DoString(R"(
    local function res(tex)
      local info = ReplayerTxMat.CInfo.New()
      info.tex = tex
      local rs = ReplayerTxMat.Resolution.New()
      rs.infos = { info }
      return rs
    end
    local com = ReplayerTxMat.CCom.New()
    com.render = r
    com.texturePropertyName = "_MainTex"
    rep.coms = { com }
    rep.resolutions = { res(low), res(high) }
    rep.resolutionIndex = 2
  )");
  ASSERT_EQ(rep->coms.size(), 1u);
  EXPECT_EQ(rep->coms[0].render.get(), r);
  EXPECT_EQ(rep->coms[0].texturePropertyName, "_MainTex");
  ASSERT_EQ(rep->resolutions.size(), 2u);
  ASSERT_EQ(rep->resolutions[1].infos.size(), 1u);
  EXPECT_EQ(rep->resolutions[1].infos[0].tex.get(), high.get());
  // Activating runs OnEnable with the lists from Lua, which puts the second texture on the
  // renderer's own material.
  go->SetActive(true);
  ASSERT_NE(r->sharedMaterial()->mainTexture(), nullptr);
  EXPECT_EQ(r->sharedMaterial()->mainTexture()->name(), "high");

  // Lua lists count from 1, so resolutions[2].infos[1] is the entry C++ reaches as
  // resolutions[1].infos[0].
  lua.DoString(R"(
    first = rep.coms[1]
    sameRenderer = first.render == r
    prop = first.texturePropertyName
    highName = rep.resolutions[2].infos[1].tex.name
    count = #rep.resolutions
  )");
  EXPECT_TRUE(lua.Globals().Get<bool>("sameRenderer"));
  EXPECT_EQ(lua.Globals().Get<std::string>("prop"), "_MainTex");
  EXPECT_EQ(lua.Globals().Get<std::string>("highName"), "high");
  EXPECT_EQ(lua.Globals().Get<int>("count"), 2);

  // A wrong element type in a list, a record of the wrong kind, and a write to a read-only
  // property. Each has to raise an error that contains the given part.
  struct Bad {
    const char* code;
    const char* error;  // part of the Lua error
  } bad[] = {
      {"rep.coms = { 1 }", "coms"},
      {"rep.resolutions = { ReplayerTxMat.CCom.New() }", "element #1: ReplayerTxMat.Resolution expected, got ReplayerTxMat.CCom"},
      {"uv.ChangeMat = nil", "read-only"},
  };
  for (const Bad& b : bad) {
    try {
      lua.DoString(b.code);
      // Reached only when the script ran without an error, which is itself a failure.
      ADD_FAILURE() << b.code << " raised nothing";
    } catch (const lua::LuaException& e) {
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << b.code << ": " << e.what();
    }
  }
  EXPECT_EQ(rep->coms.size(), 1u) << "a refused list leaves the old one";
  EXPECT_EQ(rep->resolutions.size(), 2u);

  // Hands Lua the material the renderer draws with now, so the script can compare it with
  // ChangeMat by identity.
  lua.Globals().Set("drawn", riverR->sharedMaterial());
  lua.DoString(R"(
    shown = uv.ChangeMat == drawn and uv.ChangeMat:HasProperty("_Color")
    none = bare.ChangeMat == nil
  )");
  EXPECT_TRUE(lua.Globals().Get<bool>("shown")) << "the copy the renderer draws with";
  EXPECT_TRUE(lua.Globals().Get<bool>("none")) << "no renderer, no copy";
}

}  // namespace
