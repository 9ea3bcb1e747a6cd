/*
 * Drives the effects through a simulated player loop and checks what they leave behind: recorded
 * image operations, screen bytes, use counts, callbacks, files and log lines. The fixture resets
 * global state around its cases and moves time in quarter seconds, so the expected timings can be
 * worked out by hand. A typical case adds components to the camera's object, empties the operation
 * record, steps the driver and reads the new record. Shader cases compare against figures
 * calculated apart from the effect code. The fade envelope is plain arithmetic and is tested
 * without the fixture.
 */
#include "effects/PostEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effects/CameraEffects.h"
#include "effects/CatchScreenTexture.h"
#include "effects/Effects.h"
#include "effects/ScenePostEffect.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/SystemInfo.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Graphics.h"
#include "platform/testing/TempDir.h"

using namespace platform;
using namespace platform::render;

namespace {

// Gives the cases an 8 by 4 screen and one camera that clears to white, so a tint shows up on
// screen as its own factor. go and camera are plain pointers that the fixture does not delete.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    Screen::width = 8;
    Screen::height = 4;
    effects::InstallEffectShaders();
    // 0.25 is exact in binary, so four steps make one second with no rounding drift.
    driver = std::make_unique<FixedStepDriver>(0.25);
    go = GameObject::Create("battle camera");
    camera = go->AddComponent<Camera>();
    camera->backgroundColor = Color(1, 1, 1, 1);
  }
  void TearDown() override {
    // The driver goes before the global state it was created on, the reverse of the order in
    // SetUp.
    driver.reset();
    GlobalState::Reset();
  }
  // Returns a copy of the recorded operations and empties the record, so the next call reports
  // just what happened in between. Tests call it and drop the result to start from a clean record.
  std::vector<ImageOperation> Ops() {
    auto ops = Graphics::operations();
    Graphics::ClearOperations();
    return ops;
  }
  std::unique_ptr<FixedStepDriver> driver;
  GameObject* go = nullptr;
  Camera* camera = nullptr;
};

TEST(FadeEnvelopeTest, LevelsFollowTheRampsWithTheRampInFirst) {
  // at counts from the start of the fade. The expected levels put the end at fadeIn + duration +
  // fadeOut: with 1, 1, 1 the end is 3, so at 2.5 the ramp out gives (3 - 2.5) / 1 = 0.5. With 0,
  // 1, 1 the end is 2 and the same formula at 2.5 gives -0.5, which shows that Step does not
  // clamp.
  struct Case {
    const char* name;
    float fadeIn, duration, fadeOut, at, level;
  } cases[] = {
      {"no fades: full level", 0, 1, 0, 0.5f, 1},
      {"half way up the ramp in", 1, 1, 1, 0.5f, 0.5f},
      {"held", 1, 1, 1, 1.5f, 1},
      {"half way down the ramp out", 1, 1, 1, 2.5f, 0.5f},
      {"overlapping ramps favour the ramp in", 2, 0, 2, 1, 0.5f},
      {"past the end the level goes below 0", 0, 1, 1, 2.5f, -0.5f},
  };
  for (const Case& c : cases) {
    effects::FadeEnvelope e;
    // Starting at 10 instead of 0 catches an envelope that takes the clock for the elapsed time.
    e.Start(10, c.fadeIn, c.duration, c.fadeOut);
    EXPECT_FLOAT_EQ(e.Step(10 + c.at, c.fadeIn, c.fadeOut), c.level) << c.name;
  }
  // With both ramps and the duration at 0 there is nothing to divide by, yet the first step must
  // give the full level and also end the fade.
  effects::FadeEnvelope zero;
  zero.Start(3, 0, 0, 0);
  EXPECT_FLOAT_EQ(zero.Step(3, 0, 0), 1);
  EXPECT_TRUE(zero.Ended()) << "duration 0 ends at the first step";
  effects::FadeEnvelope oneRamp;
  oneRamp.StartOneRamp(0, 1);
  EXPECT_FLOAT_EQ(oneRamp.StepOneRamp(0.5f, 0), 1) << "a fade time of 0 gives the full level";
  // 0.1 s into a 0.5 s ramp is 0.1 / 0.5 = 0.2.
  EXPECT_FLOAT_EQ(oneRamp.StepOneRamp(0.1f, 0.5f), 0.2f);
}

// Two drivers on one object raise the count of the same BlurAndColorEffect. The test follows the
// count from 2 to 0 and checks that the effect keeps rendering until the last use is gone.
TEST_F(EffectsTest, CameraColorDriversShareTheUseCountAndEndWithLuaThenTheAction) {
  auto* effect = go->AddComponent<BlurAndColorEffect>();
  auto* first = go->AddComponent<CameraColor>();
  auto* second = go->AddComponent<CameraColor>();
  lua::LuaState lua;
  lua.DoString("calls = {} function onEnd() calls[#calls + 1] = 'lua' end");
  std::vector<std::string> order;
  first->color = Color(1, 0, 0, 0.8f);
  first->fadeIn = 1;
  first->duration = 0;
  first->luaCallback = lua.GetFunction("onEnd");
  // Records how many Lua calls had been made when the action ran. "action:1" therefore proves that
  // Lua went first; the other order would record "action:0".
  first->callback = [&] { order.push_back("action:" + std::to_string(lua.GetTable("calls").Length())); };
  second->duration = 2;
  first->Play();
  second->Play();
  EXPECT_EQ(effect->count, 2);

  driver->Step();  // 0.25 s after the start
  // A quarter of the one second ramp times the alpha of 0.8 is 0.2.
  EXPECT_FLOAT_EQ(first->fadeValue.a, 0.2f) << "a quarter of the colour's alpha";
  // 1.25 s have now passed: beyond the first driver's fade in of 1 s, still within the second
  // one's duration of 2 s.
  driver->RunFor(1.0);  // the first has ended
  EXPECT_EQ(order, std::vector<std::string>{"action:1"}) << "Lua first, then the action, once each";
  EXPECT_EQ(effect->count, 1);
  Ops();
  driver->Step();
  auto ops = Ops();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, ImageOperation::Kind::Material) << "still rendering with one use left";
  // Brings the clock to 3.5 s, well beyond the second driver's end.
  driver->RunFor(2.0);
  EXPECT_EQ(effect->count, 0);
  Ops();
  driver->Step();
  ops = Ops();
  ASSERT_EQ(ops.size(), 1u);
  // With no use left the picture is copied without the effect's material.
  EXPECT_EQ(ops[0].kind, ImageOperation::Kind::Copy);
  EXPECT_EQ(effect->_color, Color::white()) << "neutral again";
  EXPECT_EQ(order.size(), 1u);
}

// Type 5 has no shader of its own in the table and is expected to behave like type 1. Each round
// looks at the single operation one step records and checks both the shader and the properties set
// for it.
TEST_F(EffectsTest, EachBlurTypeFeedsItsShaderItsProperties) {
  struct Case {
    int type;
    const char* shader;
    std::vector<std::string> written;
  } cases[] = {
      {1, "Custom/Effect/BlurAndColor", {"_fSampleDist", "_fSampleStrength", "_centerX", "_centerY"}},
      {2, "Custom/Effect/GaussianBlur", {"_DownSampleValue"}},
      {3, "Custom/Effect/AverageBlur", {"_BlurRadius"}},
      {5, "Custom/Effect/BlurAndColor", {"_fSampleDist", "_fSampleStrength", "_centerX", "_centerY"}},
  };
  auto* effect = go->AddComponent<BlurAndColorEffect>();
  for (const Case& c : cases) {
    effect->ChangeBlurByIndex(c.type);
    // Set by hand, since no driver is playing here and the effect renders with its material just
    // while it has a use.
    effect->count = 1;
    effect->_color = Color(0.5f, 0.5f, 0.5f, 1);
    effect->_fSampleStrength = 3;
    Ops();
    driver->Step();
    auto ops = Ops();
    ASSERT_EQ(ops.size(), 1u) << c.type;
    EXPECT_EQ(ops[0].material.shader, c.shader);
    EXPECT_EQ(ops[0].material.ColorOf("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    for (const std::string& p : c.written) EXPECT_TRUE(ops[0].material.Has(p)) << c.type << " " << p;
  }
  // The tint reached the screen's bytes: white times a half.
  EXPECT_EQ(Graphics::screen()->view().At(0, 0)[0], 128);
}

// The expected bytes come from background times factor, where the factor is 1 + (tint - 1) *
// alpha. Green in the first row is 153 * 0.3 = 45.9, stored as 46. In the third row the factor is
// 1 - 0.8 * 0.5 = 0.6, so 255 becomes 153 and 153 becomes 92. Alpha 0 makes the factor 1 whatever
// the colour.
TEST_F(EffectsTest, TheTintScalesEachColourChannelByItsBlendedFactor) {
  struct Case {
    Color background, tint;
    uint8_t want[4];
  } cases[] = {
      {{1, 0.6f, 0, 1}, {0.8f, 0.3f, 0.35f, 1}, {204, 46, 0, 255}},
      {{0.2f, 0.8f, 0.4f, 1}, {0.8f, 0.3f, 0.35f, 1}, {41, 61, 36, 255}},
      {{1, 0.6f, 0, 1}, {0.2f, 0.2f, 0.2f, 0.5f}, {153, 92, 0, 255}},  // half blended in: factors 0.6
      {{0.2f, 0.8f, 0.4f, 1}, {0.2f, 0.2f, 0.2f, 0.5f}, {31, 122, 61, 255}},
      {{0.2f, 0.8f, 0.4f, 1}, {0, 0, 0, 0}, {51, 204, 102, 255}},  // clear: the picture as it was
  };
  auto* tint = go->AddComponent<ColorEffect>();
  // Long enough that the effect cannot run out while the rows are checked.
  tint->duration = 100;
  tint->set_enabled(true);
  for (const Case& c : cases) {
    camera->backgroundColor = c.background;
    tint->color = c.tint;
    // Renders directly instead of stepping the driver, so no time passes between rows.
    camera->Render();
    // Two opposite corners and an inner pixel of the 8 by 4 screen; the background is uniform, so
    // all three must match.
    for (auto [x, y] : {std::pair{0, 0}, {7, 3}, {4, 1}}) {
      const uint8_t* px = Graphics::screen()->view().At(x, y);
      EXPECT_EQ(std::vector<uint8_t>(px, px + 4), std::vector<uint8_t>(c.want, c.want + 4))
          << c.tint.r << " " << c.tint.a << " at " << x << "," << y;
    }
  }
}

// The radial blur sample by sample: four nearest samples on the way from each
// pixel's centre towards the blur's centre, averaged.
std::vector<uint8_t> RadialBySample(ImageView src, int w, int h, float spread, float cx, float cy) {
  // Four bytes per pixel, rows packed without padding, sized by the destination rather than the
  // source.
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int i = 0; i < 4; ++i) {
        int sum = 0;
        for (int s = 0; s < 4; ++s) {
          // u and v are the pixel's centre as a fraction of the destination, which is what lets
          // source and destination differ in size. t runs over 0, 1/4, 2/4 and 3/4 of the spread,
          // so the first sample is the pixel itself and the blur's centre is not reached even at
          // spread 1. A spread of 0.2 gives 0, 0.05, 0.1 and 0.15.
          const float u = (x + 0.5f) / w, v = (y + 0.5f) / h, t = spread * s / 4.0f;
          sum += src.Sample(u + (cx - u) * t, v + (cy - v) * t)[i];
        }
        // Integer division drops the remainder: a sum of 41 gives 10. The shader is compared byte
        // for byte, so it has to round down in the same way.
        out[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(i)] = static_cast<uint8_t>(sum / 4);
      }
  return out;
}

// Runs the shader's program directly on byte buffers, without a camera or a driver, and requires
// exact equality with the reference above.
TEST_F(EffectsTest, TheRadialBlurAveragesFourSamplesTowardsItsCentre) {
  struct Case {
    int srcW, srcH, dstW, dstH;
    float dist, strength, cx, cy;
  } cases[] = {
      {8, 4, 8, 4, 1, 2, 0.5f, 0.5f},    // the battle blur's spread of 0.2
      {8, 4, 8, 4, 0, 5, 0.5f, 0.5f},    // no spread: the picture as it was
      {9, 5, 4, 3, 4, 4, 0.25f, 0.75f},  // a reduced picture, spread clamped to 1
      {7, 6, 7, 6, 2, 1, 1.5f, -0.25f},  // a centre outside the picture
  };
  Shader* shader = Shader::Find("Custom/Effect/RadialBlur");
  ASSERT_NE(shader, nullptr);
  auto m = Material::Create("blur", shader);
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(size_t(c.srcW) * size_t(c.srcH) * 4);
    // 251 is prime, so the pattern repeats after 251 bytes at the earliest. The largest source
    // here has 9 * 5 * 4 = 180 bytes, so no two bytes in a picture are equal and a sample taken
    // from the wrong place shows.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 % 251);
    const ImageView src{pixels.data(), c.srcW, c.srcH};
    std::vector<uint8_t> got(size_t(c.dstW) * size_t(c.dstH) * 4);
    m->SetFloat("_fSampleDist", c.dist);
    m->SetFloat("_fSampleStrength", c.strength);
    m->SetFloat("_centerX", c.cx);
    m->SetFloat("_centerY", c.cy);
    shader->program()(src, MutableImageView{got.data(), c.dstW, c.dstH}, *m, {});
    // The first row gives 1 * 2 * 0.1 = 0.2; the third gives 1.6, which is clamped to 1 so that
    // samples do not overshoot the centre.
    const float spread = std::clamp(c.dist * c.strength * 0.1f, 0.0f, 1.0f);
    EXPECT_EQ(got, RadialBySample(src, c.dstW, c.dstH, spread, c.cx, c.cy))
        << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH << " spread " << spread;
    // Without spread the four samples fall on the same pixel and their average is exact. This
    // second check does not depend on RadialBySample, and it needs equal sizes to hold.
    if (c.dist == 0 && c.srcW == c.dstW) {
      EXPECT_EQ(got, pixels);
    }
  }
}

// Covers two ways an effect can be unusable: its shader is unsupported, or the platform has no
// image effects. Either way the component switches itself off; the first half also checks that the
// picture still gets through and that the end callback stays silent.
TEST_F(EffectsTest, WithoutAShaderOrSupportTimedEffectsPassTheImageAndStopSilently) {
  auto* color = go->AddComponent<ColorEffect>();
  bool called = false;
  color->callback = [&] { called = true; };
  Shader::Find("Custom/Effect/TextureColor")->set_isSupported(false);
  color->set_enabled(true);
  driver->Step();
  EXPECT_FALSE(color->enabled());
  EXPECT_FALSE(called);
  EXPECT_EQ(Ops().back().kind, ImageOperation::Kind::Copy);

  // Opened before the second effect exists, so the warning is caught whether it comes on enabling
  // or on the step.
  LogCapture log;
  SystemInfo::supportsImageEffects = false;
  auto* blur = go->AddComponent<BattleRadialBlurEffect>();
  blur->set_enabled(true);
  driver->Step();
  EXPECT_FALSE(blur->enabled());
  EXPECT_TRUE(log.Contains("This platform does not support image effects or render textures."));
}

// A driver holds a use of the effect from Play on, even while it waits to start. Both ways of
// cutting it short, deactivating its object and destroying it, must return that use, or the effect
// would go on rendering for nobody.
TEST_F(EffectsTest, ACutOffDriverGivesItsUseBack) {
  GameObject* child = go->CreateChild("shake");
  auto* effect = child->AddComponent<BlurAndColorEffect>();
  auto* blur = child->AddComponent<CameraBlur>();
  blur->duration = 10;
  blur->Play();
  EXPECT_EQ(effect->count, 1);
  EXPECT_EQ(effect->shaderName, "Custom/Effect/BlurAndColor");
  child->SetActive(false);
  EXPECT_EQ(effect->count, 0);
  // The child is still inactive, so Play cannot begin and the driver is left waiting.
  auto* other = child->AddComponent<CameraBlur>();
  other->Play();
  EXPECT_TRUE(other->isWaitPlay);
  Object::Destroy(other);
  // The step lets the loop carry out the destruction before the count is read.
  driver->Step();
  EXPECT_EQ(effect->count, 0) << "a destroyed driver waiting to play gives its use back";
}

TEST_F(EffectsTest, RadialBlurFreezesAReducedPictureOntoARenderer) {
  auto* target = GameObject::Create("panel")->AddComponent<MeshRenderer>();
  auto shared = Material::Create("panel", Shader::Find("Standard"));
  // The renderer receives a raw pointer, so shared has to stay alive for the whole test.
  target->set_sharedMaterials({shared.get()});
  auto* blur = go->AddComponent<RadialBlurEffect>();
  blur->renderer = target;
  blur->compress = 0;  // read as 1
  blur->isAutoDestory = true;
  // blur itself may not be read once the component is destroyed; the Ref reads as null from then
  // on and can be checked.
  Ref<RadialBlurEffect> heldBlur(blur);
  driver->Step();
  auto ops = Ops();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, ImageOperation::Kind::MultiTap);
  EXPECT_EQ(ops[0].destinationWidth, 8);
  EXPECT_EQ(ops[0].taps.size(), 4u);
  // The reduced picture is kept in the material, while the temporary targets used to make it must
  // have been returned.
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
  // The renderer now has a material of its own, so other users of the shared one do not get the
  // frozen picture.
  ASSERT_NE(target->sharedMaterial(), shared.get());
  ASSERT_NE(target->sharedMaterial()->mainTexture(), nullptr);
  EXPECT_EQ(target->sharedMaterial()->mainTexture()->width(), 8);
  EXPECT_EQ(heldBlur.get(), nullptr);

  auto* halves = go->AddComponent<RadialBlurEffect>();
  halves->renderer = target;
  // The screen is 8 wide, so a divisor of 2 makes the first operation 4 wide.
  halves->compress = 2;
  driver->Step();
  EXPECT_EQ(Ops()[0].destinationWidth, 4);
  // Without isAutoDestory the component stays and is just disabled, so it can still be read here.
  EXPECT_FALSE(halves->enabled());
}

TEST_F(EffectsTest, CapturesHandOverTheRectsBytesAndPutTheTargetsBack) {
  auto* catcher = GameObject::Create("catch")->AddComponent<CatchScreenTexture>();
  // Keeps the component alive after it has finished, so that enabled() can be read.
  catcher->isAutoDestroy = false;
  catcher->CaptureByRect({}, nullptr);
  EXPECT_FALSE(catcher->enabled()) << "a none callback ends at once";

  camera->backgroundColor = Color(0, 1, 0, 1);
  Texture2D* got = nullptr;
  auto* byRect = GameObject::Create("rect")->AddComponent<CatchScreenTexture>();
  Ref<CatchScreenTexture> heldRect(byRect);
  // The size is cut to whole pixels: 2.9 by 1.5 becomes 2 by 1. At three bytes per pixel that is
  // the six bytes expected below, two green pixels.
  byRect->CaptureByRect(Rect(1, 1, 2.9f, 1.5f), [&](Texture2D* t) { got = t; });
  driver->Step();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->format(), TextureFormat::RGB24);
  EXPECT_EQ(got->pixels(), (std::vector<uint8_t>{0, 255, 0, 0, 255, 0}));
  EXPECT_EQ(heldRect.get(), nullptr);

  auto* other = GameObject::Create("other")->AddComponent<Camera>();
  other->backgroundColor = Color(0, 0, 1, 1);
  // Disabled, so it draws nothing by itself in the step; the blue pixel can come from the capture
  // alone.
  other->set_enabled(false);
  // An active target set beforehand shows that the capture restores what it found instead of
  // clearing it.
  auto previous = RenderTexture::Create(2, 2);
  RenderTexture::set_active(previous.get());
  Texture2D* view = nullptr;
  GameObject::Create("cam")->AddComponent<CatchScreenTexture>()->CaptureByCamera(other, Rect(0, 0, 1, 1),
                                                                                 [&](Texture2D* t) { view = t; });
  driver->Step();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pixels(), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(other->targetTexture.get(), nullptr);
  EXPECT_EQ(RenderTexture::active(), previous.get());

  // A rectangle from Lua never makes a capture larger than the image it reads.
  RenderTexture::set_active(nullptr);
  // The width of 1e12 must come down to the screen's 8 pixels, and the NaN height must end up as
  // 1. Neither converts to a valid int, so they have to be limited while still floats.
  Texture2D* huge = nullptr;
  GameObject::Create("huge")->AddComponent<CatchScreenTexture>()->CaptureByRect(
      Rect(0, 0, 1e12f, std::numeric_limits<float>::quiet_NaN()), [&](Texture2D* t) { huge = t; });
  driver->Step();
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->width(), Graphics::screen()->width());
  EXPECT_EQ(huge->height(), 1);
}

// The refused names climb out with "..", start at the root, climb out after entering a folder
// ("x/../../a.pam" comes down to "../a.pam"), or are empty. A refusal returns false and logs a
// line.
TEST_F(EffectsTest, ScreenshotNamesStayInsideThePersistentFolder) {
  platform::testing::TempDir dir;
  Application::UseFolders(dir.path().string());
  struct Case {
    std::string name;
    bool written;
  } cases[] = {
      {"shots/a.pam", true}, {"../a.pam", false}, {"/tmp/a.pam", false}, {"x/../../a.pam", false}, {"", false}};
  for (const Case& c : cases) {
    // A new capture for each name, so an earlier refusal cannot satisfy the check for a later one.
    LogCapture log;
    auto* catcher = GameObject::Create("c")->AddComponent<CatchScreenTexture>();
    Ref<CatchScreenTexture> held(catcher);
    EXPECT_EQ(catcher->CaptureByOrbis(c.name), c.written) << c.name;
    EXPECT_EQ(log.Contains("refused the screenshot name"), !c.written) << c.name;
    driver->Step();
    EXPECT_EQ(held.get(), nullptr) << "the component ends either way";
  }
  // The shots folder did not exist beforehand, so the capture also has to create folders named in
  // the path.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "persistent/shots/a.pam"));
}

// Takes settings from a missing file through saving, reading back and cloning, then tries a null
// entry and broken text. The exact text is compared because a stable key order keeps the saved
// file's differences small.
TEST_F(EffectsTest, BloomSettingsRoundTripInKeyOrderAndBadJsonIsLogged) {
  using namespace Vexor::ScenePostEffect;
  platform::testing::TempDir dir;
  // The folder is static and shared by all settings calls, so it is pointed at the temporary
  // folder first and cleared at the end.
  Define::projectFolder = dir.path().string();
  EXPECT_TRUE(ScenePosteffData::ReadData()->subDatas.empty());
  ScenePosteffData data;
  auto sub = std::make_shared<ScenePosteffSubData>();
  sub->assetId = "map_1";
  sub->bloomIntensity = 0.5f;
  sub->bloomAntiFlicker = true;
  data.subDatas.push_back(sub);
  ASSERT_TRUE(data.SaveData());
  EXPECT_EQ(data.Serialize(),
            R"({"subDatas":[{"assetId":"map_1","bloomIntensity":0.5,"bloomThresholdLinear":0.0,"bloomSoftKnee":0.0,)"
            R"("bloomRedius":0.0,"bloomAntiFlicker":true}]})");
  auto back = ScenePosteffData::ReadData();
  ASSERT_EQ(back->subDatas.size(), 1u);
  EXPECT_EQ(back->subDatas[0]->assetId, "map_1");
  EXPECT_TRUE(back->subDatas[0]->bloomAntiFlicker);
  // The null entry is skipped, not stored as an empty pointer, so one of the two remains.
  EXPECT_EQ(ScenePosteffData::Deserialize(R"({"subDatas":[null,{"assetId":"b"}]})")->subDatas.size(), 1u);
  auto clone = back->Clone();
  // Different pointers show that the clone owns its entries and can be edited on its own.
  EXPECT_NE(clone->subDatas[0].get(), back->subDatas[0].get());
  LogCapture log;
  EXPECT_EQ(ScenePosteffData::Deserialize("{oops"), nullptr);
  EXPECT_TRUE(log.Contains("加载数据出错："));
  Define::projectFolder.clear();
}

}  // namespace
