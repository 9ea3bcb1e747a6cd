/*
 * Checks the helpers in two groups, then their Lua face. Text, number and frame rate cases are
 * plain tests, mostly tables of inputs and expected results. Cases that need objects, cameras or
 * touches use a fixture that resets the platform's global state around each test and owns a
 * driver; stepping it lets deferred destruction and queued touches take effect. The last test
 * registers the bindings, opens a Lua state and checks the names and the conversion of nil, lists
 * and errors.
 */
#include "engine_utils/Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_utils/LuaBindings.h"
#include "platform/anim/Animation.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Camera.h"

using com::engine::Tools;
using platform::GameObject;
using platform::Vector3;
using Opt = std::optional<std::string>;

namespace {

// The units disagree on this text: 8 bytes, 4 characters, 6 display columns. A helper that counts
// in the wrong one gives a different result.
constexpr const char* kCn = "中文ab";  // two wide characters, then two narrow ones

TEST(EngineTools, SetFrameRateMapsQualityLevelsToFrameRates) {
  // The rate is a static shared by the whole process and this test has no fixture to reset it, so
  // it is put back by hand. The checks are EXPECT, which does not return early, so the restore
  // below is reached after a failed case too.
  const int saved = platform::Application::targetFrameRate;
  struct Case {
    int level, rate;
  } cases[] = {{3, 60}, {2, 45}, {1, 30}, {0, 30}, {4, 30}, {-1, 30}};
  // Level 4 is not clamped to the best rate; like -1 it falls to the default of 30.
  for (const auto& c : cases) {
    com::engine::Tools::SetFrameRate(c.level);
    EXPECT_EQ(platform::Application::targetFrameRate, c.rate) << c.level;
  }
  platform::Application::targetFrameRate = saved;
}

TEST(EngineTools, SubStringCountsDisplayColumnsAndTakesAWideCharacterWhole) {
  struct Case {
    Opt str;
    // Columns of a half-open range, tested against where a character begins. In kCn the characters
    // begin at 0, 2, 4 and 5, so 2..5 takes the second and third, while 3..4 takes none. An end
    // beyond the text just stops at its end.
    int start, end;
    Opt expected;
  } cases[] = {
      {kCn, 0, 4, "中文"},   {kCn, 2, 5, "文a"}, {kCn, 1, 2, ""},  // 中 spans columns 0-1 and 文 begins at 2: nothing
                                                                   // begins in [1, 2)
      {kCn, 3, 4, ""},       {kCn, 0, 1, "中"},  // a wide character that begins at end - 1 is taken whole
      {"abc", 0, 10, "abc"}, {"abc", 1, 1, ""},  {"", 0, 3, ""},  {std::nullopt, 0, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::SubString(c.str, c.start, c.end), c.expected)
        << c.str.value_or("<none>") << " " << c.start << ".." << c.end;
  }
  // Only a reversed range is an error; the equal bounds 1..1 above give an empty text.
  EXPECT_THROW(Tools::SubString("abc", 3, 2), std::invalid_argument);
}

TEST(EngineTools, TextHelpersFollowTheRuntimesRules) {
  // StrReplace: the first occurrence only.
  EXPECT_EQ(Tools::StrReplace("a-b-c", "-", "+"), Opt("a+b-c"));
  // Without a match the text comes back unchanged.
  EXPECT_EQ(Tools::StrReplace("abc", "x", "+"), Opt("abc"));
  EXPECT_EQ(Tools::StrReplace("x", "x", "yz"), Opt("yz"));
  // An empty search text matches at position 0, so the replacement lands in front. InfoReplace
  // refuses the same argument.
  EXPECT_EQ(Tools::StrReplace("abc", "", ">"), Opt(">abc"));
  EXPECT_EQ(Tools::StrReplace("", "a", "b"), Opt(""));
  // None stays none and is kept apart from the empty text of the case before.
  EXPECT_EQ(Tools::StrReplace(std::nullopt, "a", "b"), std::nullopt);
  // InfoReplace: every occurrence.
  EXPECT_EQ(Tools::InfoReplace("a-b-c", "-", "+"), Opt("a+b+c"));
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // single "a" left over is too short to match.
  EXPECT_EQ(Tools::InfoReplace("aaa", "aa", "b"), Opt("ba"));
  EXPECT_EQ(Tools::InfoReplace("", "a", "b"), Opt(""));
  EXPECT_EQ(Tools::InfoReplace(std::nullopt, "a", "b"), std::nullopt);
  EXPECT_THROW(Tools::InfoReplace("abc", "", "b"), std::invalid_argument);
  // Trimming removes the runtime's white space, wide spaces included.
  EXPECT_EQ(Tools::GetTrimString("  \t机甲 \n"), "机甲");
  // U+3000 and U+00A0 take three and two bytes in UTF-8, so a trim that tests single bytes for
  // ASCII space would leave them in.
  EXPECT_EQ(Tools::GetTrimString("\u3000x\u00a0"), "x");
  EXPECT_EQ(Tools::GetTrimString("   "), "");
  // Unlike the replace helpers, trimming turns none into an empty text.
  EXPECT_EQ(Tools::GetTrimString(std::nullopt), "");
  // Lengths count UTF-8 bytes.
  EXPECT_EQ(Tools::GetStrLen(kCn), 8);
  EXPECT_EQ(Tools::GetStrLen(std::nullopt), 0);
  // SubStringCSharp: a start and a length in characters.
  EXPECT_EQ(Tools::SubStringCSharp(kCn, 1, 2), "文a");
  // A start equal to the character count is still inside the text when the length is 0.
  EXPECT_EQ(Tools::SubStringCSharp(kCn, 4, 0), "");
  // 3 + 2 passes the 4 characters, and that throws instead of being cut short as SubString does.
  EXPECT_THROW(Tools::SubStringCSharp(kCn, 3, 2), std::out_of_range);
  EXPECT_THROW(Tools::SubStringCSharp(kCn, -1, 1), std::out_of_range);
  EXPECT_TRUE(Tools::StringContains("hangar", "nga"));
  // The search respects case.
  EXPECT_FALSE(Tools::StringContains("hangar", "NGA"));
}

TEST(EngineTools, CompareStringSortsNoneFirstThenWithoutCaseThenLowerFirst) {
  struct Case {
    Opt a, b;
    // Only the sign is part of the contract, so the loop reduces the result to -1, 0 or 1 before
    // comparing.
    int sign;
  } cases[] = {
      {std::nullopt, "", -1}, {"", std::nullopt, 1}, {std::nullopt, std::nullopt, 0},
      {"a", "B", -1},         {"b", "A", 1},         {"a", "A", -1},
      {"A", "a", 1},          {"abc", "abc", 0},     {"ab", "abc", -1},
      {"乙", "甲", -1},  // other characters by code point
  };
  // "a" before "B" shows that case is ignored first, since plain code points would put "B" (66)
  // ahead of "a" (97). Case then settles the tie between "a" and "A", with lower first, the
  // reverse of ASCII order.
  for (const auto& c : cases) {
    const int got = Tools::CompareString(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a.value_or("<none>") << " vs " << c.b.value_or("<none>");
  }
}

TEST(EngineTools, ShortFloatsAndGridCells) {
  struct Case {
    // The results fit a value taken to seven significant digits first, then rounded with halves
    // away from zero. 2.675f is stored as about 2.67499995, which reads as 2.675 and gives 2.68;
    // rounding the stored value directly would give 2.67. With six digits before the point only
    // one decimal is left: 123456.8.
    float in, out;
  } floats[] = {{3.14159f, 3.14f}, {2.675f, 2.68f}, {0.125f, 0.13f},         {-1.005f, -1.01f},
                {1e-5f, 0.0f},     {-0.5f, -0.5f},  {123456.789f, 123456.8f}};
  for (const auto& c : floats) EXPECT_EQ(Tools::GetShortFloat(c.in), c.out) << c.in;
  EXPECT_EQ(Tools::GetShortVector3({1.234f, -5.678f, 0.001f}), (Vector3{1.23f, -5.68f, 0.0f}));

  // The first index comes from -z and the second from x. First case: 10 + floor(-2.5) = 7 and 20 +
  // floor(1) = 21. In the second, floor(-0.5) is -1, where truncation would give 0. In the third,
  // 3.999 becomes 4.0 and 4.0 / 2 gives 2; uncut, 1.9995 would floor to 1.
  struct Cell {
    Vector3 pos;
    int offsetX, offsetZ;
    float size;
    std::vector<int32_t> cell;
  } cells[] = {
      {{1.0f, 0, 2.5f}, 10, 20, 1, {7, 21}},
      {{-0.5f, 0, 0}, 0, 0, 1, {0, -1}},
      {{3.999f, 0, -4.001f}, 0, 0, 2, {2, 2}},  // cut to two decimals first: 4.0 and -4.0
  };
  for (const auto& c : cells) EXPECT_EQ(Tools::ToGridPos(c.pos, c.offsetX, c.offsetZ, c.size), c.cell);
  EXPECT_EQ(Tools::To3D({1, 2}), (Vector3{1, 0, 2}));
  // The height is dropped and z moves into y.
  const platform::Vector2 flat = Tools::To2D({1, 2, 3});
  EXPECT_EQ(flat.x, 1);
  EXPECT_EQ(flat.y, 3);
}

// Gives each scene test an empty world and a driver with a step of 0.1. The driver is created
// after the first reset and released before the last one, so it does not outlive the state it was
// made on.
class EngineToolsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
  }
  void TearDown() override {
    driver.reset();
    platform::GlobalState::Reset();
  }
  std::unique_ptr<platform::FixedStepDriver> driver;
};

TEST_F(EngineToolsScene, CullingMasksAndClearFlags) {
  // The value fits a shift count that wraps to five bits: -1 & 31 is 31, and bit 31 alone is
  // INT32_MIN. An unknown name therefore yields a mask, not an error.
  EXPECT_EQ(Tools::GetCullingMask("no such layer", false), INT32_MIN) << "layer -1 gives bit 31";
  EXPECT_EQ(Tools::GetCullingMask("UI", false), 1 << 5);
  // With opposite set the mask holds all bits except the layer's own.
  EXPECT_EQ(Tools::GetCullingMask("UI", true), ~(1 << 5));
  auto* cam = GameObject::Create("cam")->AddComponent<platform::render::Camera>();
  cam->cullingMask = 0;
  Tools::SetCullingMask(cam, "UI", true);  // the reverse sense: true adds
  EXPECT_EQ(cam->cullingMask, 1 << 5);
  // The mask goes from 32 to 48 with Water's bit 4, then to 16 once UI is removed, so bits of
  // other layers survive both calls.
  Tools::SetCullingMask(cam, "Water", true);
  Tools::SetCullingMask(cam, "UI", false);
  EXPECT_EQ(cam->cullingMask, 1 << 4);
  // A null camera is accepted and ignored.
  Tools::SetCullingMask(nullptr, "UI", true);
  Tools::SetCameraClearFlags(cam, 3);
  EXPECT_EQ(cam->clearFlags, platform::render::CameraClearFlags::Depth);
}

TEST_F(EngineToolsScene, ChildrenAreAddedFoundMovedAndDestroyed) {
  GameObject* parent = GameObject::Create("parent");
  // Layer, position and scale all differ from the defaults, so an inherited layer or a local pose
  // that was not reset shows up in the checks below.
  parent->set_layer(5);
  parent->transform()->set_localPosition({10, 0, 0});
  parent->transform()->set_localScale({2, 2, 2});

  GameObject* loose = Tools::addChild(nullptr);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  GameObject* child = Tools::addChild(parent);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(child->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(child->transform()->localScale(), Vector3::one());
  child->set_name("slot");

  GameObject* prefab = GameObject::Create("prefab");
  // A pose away from zero proves that the clone's position is reset and not carried over from the
  // prefab.
  prefab->transform()->set_localPosition({1, 2, 3});
  GameObject* clone = Tools::addChild(parent, prefab);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->transform()->parent(), parent->transform());
  EXPECT_EQ(clone->layer(), 5);
  EXPECT_EQ(clone->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(Tools::addChild(parent, nullptr), nullptr);

  EXPECT_EQ(Tools::FindChild(parent->transform(), "slot"), child);
  EXPECT_EQ(Tools::FindChild(parent->transform(), "none"), nullptr);
  EXPECT_EQ(Tools::FindChild(nullptr, "slot"), nullptr);
  // An empty path means the parent's own object, so the component found is the parent's transform.
  EXPECT_EQ(Tools::FindInChild<platform::Transform>(parent->transform(), ""), parent->transform());

  // Relation: the world pose the object had becomes its pose under the parent.
  GameObject* mover = GameObject::Create("mover");
  // The mover has no parent yet, so these local values are also its world pose. Under a parent at
  // x 10 with scale 2, keeping the world position would give a local position of (-3, 2.5, 3).
  // Relation keeps (4, 5, 6) as the local one, which moves the object to (18, 10, 12) in the
  // world.
  mover->transform()->set_localPosition({4, 5, 6});
  mover->transform()->set_localScale({3, 3, 3});
  Tools::Relation(mover->transform(), parent->transform());
  EXPECT_EQ(mover->transform()->parent(), parent->transform());
  EXPECT_EQ(mover->transform()->localPosition(), (Vector3{4, 5, 6}));
  EXPECT_EQ(mover->transform()->localScale(), (Vector3{3, 3, 3}));
  Tools::Relation(mover->transform(), nullptr);
  EXPECT_EQ(mover->transform()->parent(), parent->transform()) << "no parent: nothing happens";

  Tools::DestroyAllChilds(parent->transform());
  // Destruction waits for the end of the frame, so the children are counted after a step.
  driver->Step();
  EXPECT_EQ(parent->transform()->childCount(), 0);
  Tools::DestroyAllChilds(nullptr);
}

TEST_F(EngineToolsScene, TheMapRootIsTheRootObjectOfThatNameFirst) {
  EXPECT_EQ(Tools::GetMapRootGo(), nullptr);
  GameObject* holder = GameObject::Create("holder");
  GameObject* nested = holder->CreateChild("MapRoot");
  EXPECT_EQ(Tools::GetMapRootGo(), nested) << "no root of that name: the first anywhere";
  // Created later than the nested object, yet it wins, because root objects are searched first.
  GameObject* root = GameObject::Create("MapRoot");
  EXPECT_EQ(Tools::GetMapRootGo(), root);
  // An inactive root is passed over, and the search falls back to the nested object.
  root->SetActive(false);
  EXPECT_EQ(Tools::GetMapRootGo(), nested);
}

TEST_F(EngineToolsScene, ClipsAreListedAndCopiedByName) {
  using platform::anim::Animation;
  using platform::anim::AnimationClip;
  GameObject* model = GameObject::Create("model");
  auto* ani = model->AddComponent<Animation>();
  // The pointer is kept to tell this clip from the source's clip of the same name, which has
  // length 9 instead of 1.
  auto idle = AnimationClip::Create("idle", 1);
  ani->AddClip(idle, "idle");
  GameObject* source = GameObject::Create("source");
  auto* src = source->AddComponent<Animation>();
  src->AddClip(AnimationClip::Create("idle", 9), "idle");
  src->AddClip(AnimationClip::Create("attack", 2), "attack");
  src->AddClip(AnimationClip::Create("hit", 3), "hit");

  // Taken before the copy, since a raw pointer could not show afterwards that the object is gone.
  const platform::Ref<GameObject> sourceRef(source);
  Tools::ExtraCopyClips(ani, src, true);
  const auto clips = Tools::GetAnimationClips(ani);
  // The model's own clip comes first and the two new ones follow in the source's order; the second
  // "idle" is not added.
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0], idle.get()) << "a name the model has keeps its own clip";
  EXPECT_EQ(clips[1]->name(), "attack");
  EXPECT_EQ(clips[2]->name(), "hit");
  const auto states = Tools::GetAnimationStates(ani);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[2]->name(), "hit");
  driver->Step();
  EXPECT_FALSE(sourceRef) << "the source's object is destroyed";
  EXPECT_EQ(Tools::GetAnimationClips(ani)[1]->name(), "attack") << "copied clips outlive their source";
  EXPECT_TRUE(Tools::GetAnimationClips(nullptr).empty());
  EXPECT_TRUE(Tools::GetAnimationStates(nullptr).empty());
}

TEST_F(EngineToolsScene, TheInputPositionIsTheFirstTouch) {
  EXPECT_EQ(Tools::GetInputPos().x, -1);
  EXPECT_EQ(Tools::GetInputPos().y, -1);
  platform::Input::TouchDown(3, {100, 200});
  platform::Input::TouchDown(4, {5, 6});
  // Touches are read after a step, which brings the queued events into the current frame.
  driver->Step();
  EXPECT_EQ(Tools::GetInputPos().x, 100);
  EXPECT_EQ(Tools::GetInputPos().y, 200);
  platform::Input::TouchUp(3);
  driver->Step();
  EXPECT_EQ(Tools::GetInputPos().x, 100) << "an ending touch is still the first one in its last frame";
  // One more frame drops the ended touch, and finger 4 moves up to first place.
  driver->Step();
  EXPECT_EQ(Tools::GetInputPos().x, 5) << "the first finger still down";
}

TEST_F(EngineToolsScene, LuaSeesEveryHelperUnderItsOwnName) {
  // The type registrations run before the state is created, and the scripts below rely on them for
  // GameObject, Vector3, the clips and the Tools table itself.
  platform::lua::RegisterEngineTypes();
  platform::anim::RegisterAnimationLua();
  RegisterEngineUtilsLua();
  platform::lua::LuaState lua;
  using platform::lua::testing::ErrorOf;
  using platform::lua::testing::IsTrue;
  using platform::lua::testing::Text;
  for (const char* name : {"FindChild",
                           "addChild",
                           "Relation",
                           "To3D",
                           "To2D",
                           "GetShortFloat",
                           "GetShortVector3",
                           "ToGridPos",
                           "GetAnimationClips",
                           "GetAnimationStates",
                           "ExtraCopyClips",
                           "DestroyAllChilds",
                           "GetStrLen",
                           "StringContains",
                           "GetTrimString",
                           "SubStringCSharp",
                           "SubString",
                           "StrReplace",
                           "InfoReplace",
                           "CompareString",
                           "GetCullingMask",
                           "SetCullingMask",
                           "SetCameraClearFlags",
                           "GetMapRootGo",
                           "GetInputPos",
                           "SetFrameRate",
                           "UnZip"}) {
    // For UnZip this sees the Lua wrapper, which has replaced the native entry by then. The two
    // addChild overloads answer to one name.
    EXPECT_TRUE(IsTrue(lua, std::string("type(com.engine.Tools.") + name + ") == 'function'")) << name;
  }
  // Lists arrive as tables counted from 1, so the cell {7, 21} is read at 1 and 2. Optional texts
  // accept nil, and an absent result comes back as nil.
  lua.DoString(R"lua(
    local T = com.engine.Tools
    local cell = T.ToGridPos(Vector3.New(1, 0, 2.5), 10, 20, 1)
    assert(#cell == 2 and cell[1] == 7 and cell[2] == 21)
    assert(T.SubString("中文ab", 2, 5) == "文a" and T.SubString(nil, 0, 1) == nil)
    assert(T.StrReplace("a-b-c", "-", "+") == "a+b-c" and T.InfoReplace("a-b", "-", nil) == "ab")
    assert(T.GetStrLen(nil) == 0 and T.GetTrimString(nil) == "" and T.CompareString(nil, "a") < 0)
    assert(T.GetCullingMask("UI", false) == 32)
    local p = T.GetInputPos()
    assert(p.x == -1 and p.y == -1)
    local child = T.addChild(GameObject.New("parent"))
    assert(child.transform.parent.gameObject.name == "parent")
    assert(#T.GetAnimationClips(nil) == 0)
  )lua");
  using platform::anim::Animation;
  GameObject* model = GameObject::Create("model");
  auto* ani = model->AddComponent<Animation>();
  // 0.5 is exact in binary, so the script can compare the length with ==.
  ani->AddClip(platform::anim::AnimationClip::Create("run", 0.5f), "run");
  lua.Globals().Set("ani", ani);
  lua.DoString(R"lua(
    local clips = com.engine.Tools.GetAnimationClips(ani)
    local states = com.engine.Tools.GetAnimationStates(ani)
    assert(#clips == 1 and clips[1].name == "run" and clips[1].length == 0.5)
    assert(#states == 1 and states[1].name == "run" and states[1].clip == clips[1])
    assert(ani:GetClipCount() == 1 and ani.enabled)
  )lua");
  // The result is a float: the nearest one to 3.14 is about 3.14000010490417, and Lua prints it as
  // a double with 14 significant digits.
  EXPECT_EQ(Text(lua, "com.engine.Tools.GetShortFloat(3.14159)"), "3.1400001049042");
  // The C++ exception reaches Lua as an error that carries its message.
  EXPECT_NE(ErrorOf(lua, "com.engine.Tools.SubString('abc', 3, 2)").find("end 2 is below start 3"), std::string::npos);
  // This parameter is a plain string, so nil is refused at the binding, before the helper runs.
  EXPECT_NE(ErrorOf(lua, "com.engine.Tools.StringContains('abc', nil)").find("bad argument #2"), std::string::npos);
}

}  // namespace
