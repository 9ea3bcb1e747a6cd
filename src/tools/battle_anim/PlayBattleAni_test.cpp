// The preview player's staging: the scene config choice, the stage nodes,
// the formation, the mecha row, the map position, the camera rigs, the
// defenders and shadows, a second Play, and the errors that stop a Play.

#include "tools/battle_anim/PlayBattleAni.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/CameraBehaviours.h"
#include "effects/Followers.h"
#include "effects/PostEffects.h"
#include "platform/assets/EditorAssets.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/ProjectedShadow.h"
#include "platform/render/Renderer.h"
#include "tools/battle_anim/testing/PreviewFixture.h"

namespace Vexor::BattleAniEditor::testing {
namespace {

using platform::GameObject;
using platform::Vector3;

// Compares axis by axis within 1e-4, so a failure names the axis that is off and carries the
// caller's text. The tolerance is tight enough to tell a rounded table value from a recomputed
// one: -7.36 against -7.3607 fails.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// An empty string stands for "no dialog", which lets a test check the text and the absence of a
// dialog with one comparison.
std::string LastDialog() {
  const auto& dialogs = platform::EditorAssets::dialogs();
  return dialogs.empty() ? "" : dialogs.back().message;
}

class StageTest : public PreviewTest {};

// ---- Scene config choice.

struct ChoiceCase {
  const char* name;
  const char* configs;  // Lua chunk
  // A scene file path whose base name is matched with a config's path: ".../B01.orbis" looks for
  // "B01". Left empty, it hands the choice to the active scene.
  const char* zdScene;
  // Key into the configs. 99 is a key in none of the cases, so those fall through to the scene
  // path or the active scene; only 5 finds its row directly.
  int32_t zdSceneID;
  const char* dialog;     // "" when the stage is built
  // Not empty just because the Play was refused: a rejected scene path still leaves "B01" here,
  // and a scene that must load first leaves its own name. It is empty when no config fits.
  const char* sceneName;  // chosen scene
};

constexpr const char* kLight = R"(lightpos = { "0,0,0" }, lightang = { "0,0,0" })";

class SceneChoiceTest : public PreviewTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Covers the three ways to a config in turn: by id, where zones are not required, by scene path,
// and by the active scene. The last two need a non-empty list for the attacker's zone and for the
// defender's.
TEST_P(SceneChoiceTest, ChoosesTheConfigOrSaysWhyNot) {
  const ChoiceCase& c = GetParam();
  player->scene_cfg_dic = kit->ConfigMap(c.configs);
  // Attack type 1 means terrain 1 against terrain 3. With the player attacking, GetZWName(1, true)
  // gives "sky" and GetZWName(3, false) gives "enemysea", the two keys that the config rows below
  // supply or leave out.
  auto data = CutScene(/*atkType Sky: sky against sea*/ 1);
  PlayArgs args;
  args.zdScene = c.zdScene;
  args.zdSceneID = c.zdSceneID;
  Play(*player, *data, *kit->Weapon(), args);

  EXPECT_EQ(LastDialog(), c.dialog);
  EXPECT_EQ(Access::sceneName(*player), c.sceneName);
  // A dialog and an armed player exclude each other: the player may be armed only when the
  // expected dialog is empty.
  EXPECT_EQ(player->startPlayState(), std::string(c.dialog).empty());
}

// Sky against sea, the player attacking: the zones "sky" and "enemysea".
INSTANTIATE_TEST_SUITE_P(
    Configs, SceneChoiceTest,
    ::testing::Values(
        ChoiceCase{"IdWithoutZones",
                   R"(return { [5] = { path = "B01", lightpos = { "0,0,0" }, lightang = { "0,0,0" } } })", "", 5, "",
                   "B01"},
        ChoiceCase{
            "OrbisPathQualifies",
            R"(return { [1] = { path = "B01", sky = { "0,1,0" }, enemysea = { "0,2,0" }, lightpos = { "0,0,0" }, lightang = { "0,0,0" } } })",
            "Assets/Scene/Battle/B01.orbis", 99, "", "B01"},
        ChoiceCase{"OrbisPathLacksAZone", R"(return { [1] = { path = "B01", sky = { "0,1,0" } } })",
                   "Assets/Scene/Battle/B01.orbis", 99, "场景:B01不能作为演示", "B01"},
        ChoiceCase{"OrbisPathOtherConfig", R"(return { [1] = { path = "B02", sky = { "1" }, enemysea = { "1" } } })",
                   "Assets/Scene/Battle/B01.orbis", 99, "场景:B01不能作为演示", "B01"},
        ChoiceCase{
            "ActiveSceneQualifies",
            R"(return { [1] = { path = "B01", sky = { "0,1,0" }, enemysea = { "0,2,0" }, lightpos = { "0,0,0" }, lightang = { "0,0,0" } } })",
            "", 99, "", "B01"},
        ChoiceCase{"EmptyZoneListDoesNotCount", R"(return { [1] = { path = "B01", sky = { "1" }, enemysea = {} } })",
                   "", 99, "没有合适场景!!!", ""},
        ChoiceCase{"NoneQualifies", R"(return { [1] = { path = "B01", land = { "1" } }, [2] = { path = "B02" } })", "",
                   99, "没有合适场景!!!", ""},
        ChoiceCase{"OtherSceneLoadsFirst", R"(return { [1] = { path = "B02", sky = { "1" }, enemysea = { "1" } } })",
                   "", 99, "正在切换场景,再试试", "B02"}),
    [](const auto& row) { return std::string(row.param.name); });

// Neither row can be used: B07 has no zones at all and B08 has "sky" but no "enemysea". The
// warnings must name both rejected scenes and the zone pair that was looked for, so that a user
// can see which config to complete.
TEST_F(StageTest, EveryConfigIsLoggedWhenTheActiveSceneHasNone) {
  player->scene_cfg_dic = kit->ConfigMap(R"(return { [1] = { path = "B07" }, [2] = { path = "B08", sky = { "1" } } })");
  Play(*player, *CutScene(1), *kit->Weapon(), PlayArgs{.zdSceneID = 99});
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "B07"));
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "B08"));
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "sky,enemysea"));
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "zwName:1"));
}

// The B02 row has both zones, but B02 is not the active scene. Play asks for the load and returns
// before it builds a stage, so the user has to press play again once the scene is there.
TEST_F(StageTest, AnotherSceneIsLoadedAndNothingIsStaged) {
  StageKit::RegisterScene("B02");
  player->scene_cfg_dic = kit->ConfigMap(R"(return { [1] = { path = "B02", sky = { "1" }, enemysea = { "1" } } })");
  Play(*player, *CutScene(1), *kit->Weapon(), PlayArgs{.zdSceneID = 99});
  EXPECT_FALSE(Access::showGo(*player));
  // The scene change is checked after a frame has run, as Play itself returns before the new scene
  // is needed.
  driver->Step();
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name, "B02");
}

// The two rows differ in "turn" alone, which makes isTurnScene the sign of which one was picked.
TEST_F(StageTest, OfTwoQualifyingConfigsEitherIsTaken) {
  player->scene_cfg_dic = kit->ConfigMap(
      R"(return { [1] = { path = "B01", turn = "1", sky = { "1" }, enemysea = { "1" }, lightpos = { "0,0,0" }, lightang = { "0,0,0" } },
                  [2] = { path = "B01", turn = "0", sky = { "1" }, enemysea = { "1" }, lightpos = { "0,0,0" }, lightang = { "0,0,0" } } })");
  bool seen[2] = {false, false};
  // The pick varies between plays, so the loop repeats until both were seen. Were the two equally
  // likely, 40 plays would miss one of them with a chance of 2 in 2^40, about 2e-12.
  for (int i = 0; i < 40 && !(seen[0] && seen[1]); ++i) {
    Play(*player, *CutScene(1), *kit->Weapon(), PlayArgs{.zdSceneID = 99});
    ASSERT_TRUE(player->startPlayState());
    seen[Access::isTurnScene(*player) ? 0 : 1] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

// ---- Terrains and stand points by attack geometry and side.

struct NodeCase {
  int32_t atkType;
  // Terrain codes as GetZWName reads them: 1 sky, 2 land, 3 sea.
  int32_t atkZW, hurtZW;
  // Local positions of the attack and hurt nodes, first with the player attacking, then with the
  // enemy attacking. In each row the player's side stands at z 15 and the other side at a negative
  // z, whoever attacks.
  Vector3 meAtk, meHurt, otherAtk, otherHurt;
};

// The z values keep the two sides about 30 apart whatever their height gap. A gap of 20 leaves
// sqrt(900 - 400) = 22.36 along z, and 15 - 22.36 = -7.36. A gap of 10 leaves 28.28, giving
// -13.28, and no gap gives -15. Type 3 stands at height 0 although both terrains are sky.
TEST_F(StageTest, NodesStandByAttackGeometryAndSide) {
  const NodeCase cases[] = {
      {1, 1, 3, {0, 10, 15}, {0, -10, -7.36f}, {0, 10, -7.36f}, {0, -10, 15}},
      {2, 1, 2, {0, 10, 15}, {0, 0, -13.28f}, {0, 10, -13.28f}, {0, 0, 15}},
      {3, 1, 1, {0, 0, 15}, {0, 0, -15}, {0, 0, -15}, {0, 0, 15}},
      {4, 2, 1, {0, 0, 15}, {0, 10, -13.28f}, {0, 0, -13.28f}, {0, 10, 15}},
      {5, 3, 1, {0, -10, 15}, {0, 10, -7.36f}, {0, -10, -7.36f}, {0, 10, 15}},
      {6, 3, 2, {0, -10, 15}, {0, 0, -13.28f}, {0, -10, -13.28f}, {0, 0, 15}},
      {7, 2, 3, {0, 0, 15}, {0, -10, -13.28f}, {0, 0, -13.28f}, {0, -10, 15}},
      {8, 3, 3, {0, -10, 15}, {0, -10, -15}, {0, -10, -15}, {0, -10, 15}},
  };
  for (const NodeCase& c : cases) {
    for (bool isMeAtk : {true, false}) {
      const std::string what = "atkType " + std::to_string(c.atkType) + (isMeAtk ? " me" : " other");
      Play(*player, *CutScene(c.atkType, 1, isMeAtk), *kit->Weapon());
      ASSERT_TRUE(player->startPlayState()) << what;
      EXPECT_EQ(Access::atkZW(*player), c.atkZW) << what;
      EXPECT_EQ(Access::hurtZW(*player), c.hurtZW) << what;
      ExpectNear(Access::atkNode(*player)->transform()->localPosition(), isMeAtk ? c.meAtk : c.otherAtk, what);
      ExpectNear(Access::hurtNode(*player)->transform()->localPosition(), isMeAtk ? c.meHurt : c.otherHurt, what);
      // The yaw belongs to the side, not to the role: the player's side is turned by 180 and the
      // enemy's by 0, so the pair swaps when the enemy attacks.
      const float atkYaw = Access::atkNode(*player)->transform()->localEulerAngles().y;
      const float hurtYaw = Access::hurtNode(*player)->transform()->localEulerAngles().y;
      EXPECT_NEAR(atkYaw, isMeAtk ? 180 : 0, 1e-3f) << what;
      EXPECT_NEAR(hurtYaw, isMeAtk ? 0 : 180, 1e-3f) << what;
      EXPECT_EQ(Access::suppyNode(*player)->transform()->localRotation(), platform::Quaternion::identity()) << what;
    }
  }
}

// Types 0 and 9 lie just outside 1 to 8. The terrains live on the player and are left as the last
// known type set them, while the nodes belong to the new stage and get no position.
TEST_F(StageTest, UnknownGeometryKeepsTerrainsAndStandsAtTheOrigin) {
  // Seeds the terrains with 2 and 1, so that the checks in the loop can tell a carried value from
  // one set anew.
  Play(*player, *CutScene(4), *kit->Weapon());
  for (int32_t atkType : {0, 9}) {
    Play(*player, *CutScene(atkType), *kit->Weapon());
    ASSERT_TRUE(player->startPlayState());
    EXPECT_EQ(Access::atkZW(*player), 2);
    EXPECT_EQ(Access::hurtZW(*player), 1);
    ExpectNear(Access::atkNode(*player)->transform()->localPosition(), {}, "atk");
    ExpectNear(Access::hurtNode(*player)->transform()->localPosition(), {}, "hurt");
  }
}

// Type 3 alone gives terrains 1 and 1; the flag turns both into 2. The node stays at height 0,
// where type 3 puts it anyway.
TEST_F(StageTest, SameOnTheGroundChangesTerrainsNotHeights) {
  Play(*player, *CutScene(3), *kit->Weapon(), PlayArgs{.isPlaySameLandLand = true});
  EXPECT_EQ(Access::atkZW(*player), 2);
  EXPECT_EQ(Access::hurtZW(*player), 2);
  ExpectNear(Access::atkNode(*player)->transform()->localPosition(), {0, 0, 15}, "atk");
}

// ---- Formation.

TEST(GetMulTargetPos, FormationTable) {
  // Indices start at 0. A lone target stands at the origin unless mult is set, when the solution
  // picks its place. With two or more, the count and the solution choose the place, and an
  // unlisted solution such as 9 still yields a formation. An index outside the count, a count of 0
  // or a count above 6 gives the origin.
  struct Row {
    int32_t index, count;
    bool mult;
    int32_t solution;
    Vector3 expected;
  };
  const Row rows[] = {
      {0, 1, false, 4, {0, 0, 0}},         {0, 1, true, 3, {3, 0, 3.2f}},
      {0, 1, true, 4, {0.4f, 0, -4.4f}},   {0, 1, true, 5, {-0.5f, 0, 1.2f}},
      {0, 1, true, 0, {4, 0, -7.5f}},      {1, 2, false, 3, {2.8f, 0, -1.3f}},
      {1, 2, false, 4, {-8.5f, 0, -4.7f}}, {1, 2, false, 5, {0.4f, 0, -4.4f}},
      {0, 2, false, 9, {6.4f, 0, -5.6f}},  {1, 2, false, 9, {-1.7f, 0, -12}},
      {0, 3, false, 2, {0, 0.25f, 0}},     {2, 3, false, 2, {-7, 0, -7.5f}},
      {2, 3, false, 3, {-8.5f, 0, -0.5f}}, {2, 3, false, 4, {-4.5f, 0, -15.3f}},
      {2, 3, false, 5, {-8.5f, 0, -4.7f}}, {0, 3, false, 1, {6.4f, 0, -6.2f}},
      {1, 3, false, 1, {3.5f, 0, -11.8f}}, {3, 4, false, 3, {-5.3f, 0, -6.3f}},
      {1, 4, false, 3, {2.8f, 0, -1.3f}},  {1, 4, false, 4, {-11.4f, 0, -18.4f}},
      {3, 4, false, 4, {-4.5f, 0, -7.5f}}, {3, 5, false, 3, {-1.7f, 0, -7.5f}},
      {4, 5, false, 0, {-11, 0, -7.9f}},   {4, 6, false, 0, {-4.5f, 0, -20.5f}},
      {5, 6, true, 2, {-11, 0, -7.9f}},    {1, 1, true, 3, {0, 0, 0}},
      {6, 6, false, 0, {0, 0, 0}},         {0, 7, false, 0, {0, 0, 0}},
      {0, 0, true, 3, {0, 0, 0}},          {-1, 3, false, 3, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    ExpectNear(PlayBattleAni::GetMulTargetPos(r.index, r.count, r.mult, r.solution), r.expected,
               std::to_string(r.index) + " of " + std::to_string(r.count) + " solution " + std::to_string(r.solution));
  }
}

// The staged count is targetNum held between 1 and 6: 0 still stages one defender and 9 stages
// six, the largest count that GetMulTargetPos has places for.
TEST_F(StageTest, DefendersStandInFormationAndOnlyTheFirstIsHidden) {
  struct Row {
    int32_t targetNum;
    bool isMultTarget;
    int32_t zwSolution;
    size_t staged;
    bool mult;
  };
  // The mult column is true when the weapon asks for it or when more than one defender is staged.
  // The second row has one target with the flag set, the third has three targets without it.
  const Row rows[] = {{0, false, 0, 1, false}, {1, true, 4, 1, true}, {3, false, 3, 3, true}, {9, false, 0, 6, true}};
  for (const Row& r : rows) {
    auto weapon = kit->Weapon(7, r.targetNum);
    weapon->isMultTarget = r.isMultTarget;
    weapon->zwSolution = r.zwSolution;
    Play(*player, *CutScene(1), *weapon);
    const std::string what = "targetNum " + std::to_string(r.targetNum);
    const auto& mechs = Access::hurtMechs(*player);
    ASSERT_EQ(mechs.size(), r.staged) << what;
    EXPECT_EQ(Access::hurtMechAnis(*player).size(), r.staged) << what;
    EXPECT_EQ(Access::hurtMechShadows(*player).size(), r.staged) << what;
    EXPECT_EQ(Access::isMutsTarget(*player), r.mult) << what;
    // hurtMech is the same object as the first entry, not a further copy, so a change made through
    // one shows through the other.
    EXPECT_EQ(mechs[0].get(), Access::hurtMech(*player).get()) << what;
    for (size_t i = 0; i < mechs.size(); ++i) {
      // The defenders are children of the hurt node, so the formation is relative to it and turns
      // with it when the sides swap.
      EXPECT_EQ(mechs[i]->transform()->parent(), Access::hurtNode(*player)->transform()) << what;
      EXPECT_EQ(mechs[i]->activeSelf(), i != 0) << what << " defender " << i;
      EXPECT_EQ(mechs[i]->layer(), platform::LayerMask::NameToLayer("OnGrid")) << what;
      EXPECT_EQ(Access::hurtMechAnis(*player)[i]->gameObject(), mechs[i].get()) << what;
      // The comparison uses the staged count and the resulting mult, not the weapon's raw values:
      // targetNum 9 is placed as six. It holds because the kit's own mecha rows add no offset to
      // the formation.
      ExpectNear(
          mechs[i]->transform()->localPosition(),
          PlayBattleAni::GetMulTargetPos(static_cast<int32_t>(i), static_cast<int32_t>(r.staged), r.mult, r.zwSolution),
          what);
    }
  }
}

// The scene config's light text drives the shadows: lightpos becomes the projector's offset from
// the mecha and lightang its rotation.
TEST_F(StageTest, ShadowsFollowTheirMechaAndStayHidden) {
  player->scene_cfg_dic =
      kit->ConfigMap(R"(return { [3] = { path = "B01", lightpos = { "0.5,1,-2" }, lightang = { "90,0,0" } } })");
  Play(*player, *CutScene(1), *kit->Weapon(7, 2));
  ASSERT_TRUE(player->startPlayState());
  const auto& mechs = Access::hurtMechs(*player);
  for (size_t i = 0; i < mechs.size(); ++i) {
    GameObject* shadow = Access::hurtMechShadows(*player)[i].get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->activeSelf());
    // The shadow hangs under the show root rather than under its mecha, so it does not inherit the
    // mecha's active state or movement and needs a follow component to keep up.
    EXPECT_EQ(shadow->transform()->parent(), Access::showGo(*player)->transform());
    GameObject* projector = shadow->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(projector->GetComponent<platform::render::ProjectedShadow>()->target(), mechs[i]->transform());
    auto* follow = projector->GetComponent<FollowWorldPos>();
    // Two different targets: the shadow is cast from the mecha's root, while the projector follows
    // the "Bip001" node beneath it. A model without that node would leave nothing to follow.
    EXPECT_EQ(follow->m_Target.get(), mechs[i]->transform()->Find("Bip001"));
    ExpectNear(follow->m_Offset, {0.5f, 1, -2}, "offset");
    // A pitch of 90 degrees is where reading Euler angles back from a quaternion is least exact,
    // hence the wider tolerance than for positions.
    EXPECT_NEAR(projector->transform()->eulerAngles().x, 90, 1e-2f);
  }
  EXPECT_FALSE(Access::atkMechShadow(*player)->activeSelf());
}

// ---- The defender's mecha config row.

TEST_F(StageTest, TheLastMatchingMechaRowGivesIdAndOffset) {
  // Rows 1 and 2 both match the defender by a part of its path, and the later one wins: 42 and
  // "1,2,3", not 41 and "9,9,9". Row 3 comes last but does not match, so it must not overwrite
  // them.
  player->mecha_cfg_dic = kit->ConfigMap(R"(return {
      [1] = { path = "HURT_MOD", ID = "41", hurt = "9,9,9" },
      [2] = { path = "Kit/HURT", ID = "42", hurt = "1,2,3" },
      [3] = { path = "OTHER", ID = "43", hurt = "5,5,5" } })");
  Play(*player, *CutScene(1), *kit->Weapon());
  EXPECT_EQ(Access::hurtMechaId(*player), 42);
  ExpectNear(Access::hurtMechaOffset(*player), {1, 2, 3}, "offset");
  ExpectNear(Access::hurtMechs(*player)[0]->transform()->localPosition(), {1, 2, 3}, "defender");
  // The offset is added to the given point: {1,1,1} + {1,2,3} = {2,3,4}.
  ExpectNear(player->GetRealMechaPos({1, 1, 1}), {2, 3, 4}, "real position");

  // Without a match, and for the default defender, the values carry over.
  auto weapon = kit->Weapon();
  // An empty path selects the default defender. The row below offers ID 7 and a zero offset, and
  // neither may be taken: the ID and offset stay on the player from the Play before.
  weapon->hurtMechaPath.clear();
  player->mecha_cfg_dic = kit->ConfigMap(R"(return { [1] = { path = "TORVEK", ID = "7", hurt = "0,0,0" } })");
  Play(*player, *CutScene(1), *weapon);
  EXPECT_EQ(Access::hurtMechaId(*player), 42);
  ExpectNear(Access::hurtMechaOffset(*player), {1, 2, 3}, "kept");
}

// ---- Where the map goes.

TEST_F(StageTest, BattleZonePositionFromTheConfigOrTheTerrain) {
  // No Play has run, so no scene row is set and the terrain alone decides: -30 for sky, 0 for
  // land, 30 for sea, and 0 for an unknown code.
  EXPECT_EQ(player->GetBattleZWPos(1, true), (Vector3{0, -30, 0}));
  EXPECT_EQ(player->GetBattleZWPos(2, true), (Vector3{0, 0, 0}));
  EXPECT_EQ(player->GetBattleZWPos(3, false), (Vector3{0, 30, 0}));
  EXPECT_EQ(player->GetBattleZWPos(7, false), (Vector3{0, 0, 0}));
  // Puts a config row straight into the player, so the lookups can be checked without staging
  // anything.
  Access::battleSceneTb(*player) =
      kit->ConfigMap(R"(return { [1] = { sky = { "1,2,3" }, enemysea = {}, land = "x" } })").at(1);
  // The config names a point on the map, and the map is moved the opposite way to bring that point
  // to the origin: "1,2,3" becomes {-1,-2,-3}.
  EXPECT_EQ(player->GetBattleZWPos(1, true), (Vector3{-1, -2, -3}));
  EXPECT_EQ(player->GetBattleZWPos(3, false), (Vector3{0, 30, 0}));   // an empty list
  EXPECT_EQ(player->GetBattleZWPos(1, false), (Vector3{0, -30, 0}));  // no list
  // A missing or empty list falls back to the terrain, but "land" is present as plain text. That
  // is a broken config and raises an error instead of a quiet fallback.
  EXPECT_THROW((void)player->GetBattleZWPos(2, true), PlayBattleAniError);
}

// These keys must match the field names of the scene config. Codes outside 1 to 3 give an empty
// key for either side, tested at both ends with 0 and 4.
TEST(GetZWName, ZoneKeysByTerrainAndSide) {
  EXPECT_EQ(PlayBattleAni::GetZWName(1, true), "sky");
  EXPECT_EQ(PlayBattleAni::GetZWName(2, true), "land");
  EXPECT_EQ(PlayBattleAni::GetZWName(3, true), "sea");
  EXPECT_EQ(PlayBattleAni::GetZWName(1, false), "enemysky");
  EXPECT_EQ(PlayBattleAni::GetZWName(2, false), "enemyland");
  EXPECT_EQ(PlayBattleAni::GetZWName(3, false), "enemysea");
  EXPECT_EQ(PlayBattleAni::GetZWName(0, true), "");
  EXPECT_EQ(PlayBattleAni::GetZWName(4, false), "");
}

// ---- Cameras, UI and audio.

TEST_F(StageTest, CameraRigsAndTheOverlayCamera) {
  // reversedPlay is what puts the MirrorFlipCamera on the main camera, checked below.
  Play(*player, *CutScene(1), *kit->Weapon(), PlayArgs{.reversedPlay = true});
  ASSERT_TRUE(player->startPlayState());
  auto* weaponAni = Access::weaponCameraAni(*player).get();
  auto* mainCamera = Access::mainCamera(*player).get();
  ASSERT_NE(weaponAni, nullptr);
  ASSERT_NE(mainCamera, nullptr);
  // The show rig's clips join the weapon rig unless it has one of the name.
  std::vector<std::string> clips;
  for (auto* state : weaponAni->states()) clips.push_back(state->name());
  // The exact list also fixes the order, with the weapon rig's own clips first, and would show a
  // clip added twice.
  EXPECT_EQ(clips, (std::vector<std::string>{"cam_1", "cam_2", "show_1"}));
  EXPECT_NE(mainCamera->gameObject()->GetComponent<MirrorFlipCamera>(), nullptr);
  EXPECT_EQ(Access::effectCom(*player).get(), mainCamera->gameObject()->GetComponent<BlurAndColorEffect>());
  EXPECT_EQ(weaponAni->transform()->parent(), Access::cameraOffsetNode(*player)->transform());

  // The supply rig is the battle camera as it stood, effects and clips included.
  auto* supplyAni = Access::suppyCameraAni(*player).get();
  ASSERT_NE(supplyAni, nullptr);
  EXPECT_NE(supplyAni->GetState("show_1"), nullptr);
  EXPECT_NE(supplyAni->gameObject()->GetComponent<BlurAndColorEffect>(), nullptr);
  EXPECT_NE(supplyAni->gameObject()->GetComponent<MirrorFlipCamera>(), nullptr);
  EXPECT_EQ(Access::suppyCamera(*player)->gameObject(), supplyAni->gameObject());
  EXPECT_EQ(supplyAni->transform()->parent(), Access::suppyCameraOffsetNode(*player)->transform());
  // Play leaves both rigs and the attacker inactive; staging them does not show them.
  EXPECT_FALSE(weaponAni->gameObject()->activeSelf());
  EXPECT_FALSE(supplyAni->gameObject()->activeSelf());
  EXPECT_FALSE(Access::atkMechAni(*player)->gameObject()->activeSelf());

  auto* overlay = Access::newCamera(*player).get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->enabled());
  EXPECT_EQ(overlay->clearFlags, platform::render::CameraClearFlags::Depth);
  // A depth half a step above the main camera's draws the overlay after it, with room below the
  // next whole number. For a main depth of 0 it is 0.5. Clearing depth alone keeps the main
  // picture and lets the overlay's objects draw on top.
  EXPECT_FLOAT_EQ(overlay->depth, mainCamera->depth + 0.5f);
  // The mask has one bit set, for the layer that the staged defenders are put on, so the overlay
  // draws nothing from other layers.
  EXPECT_EQ(overlay->cullingMask, 1 << platform::LayerMask::NameToLayer("OnGrid"));
  EXPECT_EQ(overlay->transform()->parent(), mainCamera->transform());
  // Destroyed components and objects stay until the end of the frame, so the checks for a bare
  // overlay and for the missing show rig would be too early before this step.
  driver->Step();  // the deferred destroys
  EXPECT_EQ(overlay->gameObject()->GetComponent<platform::anim::Animation>(), nullptr);
  EXPECT_EQ(overlay->transform()->childCount(), 0);
  for (GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
    EXPECT_NE(root->name(), "CameraRig(Clone)") << "the show rig goes at the end of the frame";

  EXPECT_EQ(player->ContainerGo->name(), "Container_UI");
  EXPECT_NE(player->uiCamera.get(), nullptr);
  auto* audio = Access::audioManager(*player).get();
  EXPECT_EQ(audio->transform()->parent(), Access::showGo(*player)->transform());
  EXPECT_NE(audio->GetComponent<platform::audio::AudioListener>(), nullptr);
  // One source each for music, sound and voice, so that they can play at once; of the two whose
  // loop flag is checked, the music repeats and the sound does not.
  EXPECT_EQ(audio->GetComponents<platform::audio::AudioSource>().size(), 3u);
  EXPECT_TRUE(Access::bgmAudioSource(*player)->loop);
  EXPECT_FALSE(Access::soundAudioSource(*player)->loop);
  EXPECT_FALSE(Access::voiceAudioSource(*player)->playOnAwake);
}

// The stage is built anew by each Play, while the map root is made once per scene and kept.
TEST_F(StageTest, ASecondPlayReplacesShowGoAndReusesTheMapRoot) {
  Play(*player, *CutScene(1), *kit->Weapon());
  // Kept for its address alone, to compare with the second stage; it is not used as an object
  // after the second Play.
  GameObject* firstShow = Access::showGo(*player).get();
  GameObject* mapRoot = Access::mapRootGo(*player).get();
  ASSERT_NE(mapRoot, nullptr);
  // The scene's roots went under the map root, the single-material ones into the batch.
  const platform::Transform* batch = mapRoot->transform()->Find("static_batch");
  ASSERT_NE(batch, nullptr);
  std::vector<std::string> batched;
  for (int i = 0; i < batch->childCount(); ++i) batched.push_back(batch->GetChild(i)->gameObject()->name());
  EXPECT_EQ(batched, (std::vector<std::string>{"Ground", "Rock"}));
  EXPECT_NE(mapRoot->transform()->Find("Tree"), nullptr);
  EXPECT_NE(mapRoot->transform()->Find("Sea"), nullptr);
  // With the exact batch list above, this shows that "Hidden" was put neither directly under the
  // map root nor into the batch.
  EXPECT_EQ(mapRoot->transform()->Find("Hidden"), nullptr);
  EXPECT_TRUE(batch->Find("Ground")->GetComponent<platform::render::Renderer>()->isPartOfStaticBatch());

  Play(*player, *CutScene(2), *kit->Weapon());
  ASSERT_TRUE(player->startPlayState());
  EXPECT_NE(Access::showGo(*player).get(), firstShow);
  EXPECT_EQ(Access::mapRootGo(*player).get(), mapRoot);
  // The old stage is gone once the frame has run, so the roots are counted after it; earlier, two
  // "ShowGo" roots could be found.
  driver->Step();
  int shows = 0;
  for (GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
    shows += root->name() == "ShowGo" ? 1 : 0;
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(mapRoot->transform()->Find("ShowGo"), nullptr) << "the stage is not part of the map";
}

TEST_F(StageTest, AnotherSceneGetsAMapRootOfItsOwn) {
  // The host carries the player and would be destroyed along with B01 when B02 is loaded; this
  // keeps it alive across the change.
  platform::Object::DontDestroyOnLoad(host);
  Play(*player, *CutScene(1), *kit->Weapon());
  ASSERT_TRUE(Access::mapRootGo(*player));
  StageKit::RegisterScene("B02");
  kit->LoadScene("B02");
  EXPECT_FALSE(Access::mapRootGo(*player)) << "the old scene's map root went with it";
  player->scene_cfg_dic =
      kit->ConfigMap(R"(return { [3] = { path = "B02", lightpos = { "0,0,0" }, lightang = { "0,0,0" } } })");
  Play(*player, *CutScene(1), *kit->Weapon());
  ASSERT_TRUE(player->startPlayState());
  GameObject* mapRoot = Access::mapRootGo(*player).get();
  ASSERT_NE(mapRoot, nullptr);
  // Compares scene handles, as the player's host no longer belongs to a normal scene and the map
  // root must be made in B02, not beside the host.
  EXPECT_EQ(mapRoot->sceneHandle(), platform::SceneManager::GetSceneByName("B02").handle);
  EXPECT_NE(mapRoot->transform()->Find("static_batch/Ground"), nullptr);
}

// Weapon 1 with cut scene 2 is a defending supply even though suppyType is None. The supply node
// then shares the defender's place, and with an attacking supply the attacker's. For attack type 1
// that is {0,-10,-7.36} and {0,10,15}.
TEST_F(StageTest, SupplyCutSceneStagesTheAssistBesideTheDefender) {
  auto weapon = kit->Weapon(1);
  Play(*player, *CutScene(1, 1, true, 3, /*id*/ 2), *weapon);
  ASSERT_TRUE(player->startPlayState());
  EXPECT_EQ(Access::aniDataType(*player), AniDataType::SupplyDefend);
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "None,SupplyDefend"));
  ExpectNear(Access::suppyNode(*player)->transform()->localPosition(),
             Access::hurtNode(*player)->transform()->localPosition(), "supply node");
  GameObject* assist = Access::suppyBeforeMech(*player).get();
  ASSERT_NE(assist, nullptr);
  EXPECT_FALSE(assist->activeSelf());
  EXPECT_EQ(assist->transform()->parent(), Access::suppyNode(*player)->transform());
  // The count of 1 shows that the default model is loaded for the assist alone; the defender has a
  // path of its own.
  EXPECT_EQ(kit->CallsFor("Assets\\Model\\Torvek\\TORVEK_MOD0001\\TORVEK_MOD0001_A\\BIP.prefab"), 1);

  Play(*player, *CutScene(1, 1, true, 3, 1), *weapon, PlayArgs{.suppyType = SuppyType::Attack});
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "Attack,SupplyAtk"));
  ExpectNear(Access::suppyNode(*player)->transform()->localPosition(),
             Access::atkNode(*player)->transform()->localPosition(), "supply node");
}

// Both ids have to agree; each negative check changes one of them and keeps the other right.
TEST_F(StageTest, IsPlayMatchesTheWeaponAndCutScene) {
  Play(*player, *CutScene(1, 1, true, 3, 11), *kit->Weapon(7));
  EXPECT_TRUE(player->IsPlay(7, 11));
  EXPECT_FALSE(player->IsPlay(7, 12));
  EXPECT_FALSE(player->IsPlay(8, 11));
}

TEST_F(StageTest, NoCutSceneOrWeaponChangesNothing) {
  auto data = CutScene(1);
  // Calls the player directly, because the Play helper takes references and cannot pass a null cut
  // scene or weapon.
  player->Play(nullptr, kit->Weapon().get(), false, "", 3, false, nullptr, SuppyType::None, 0, 0, false, false, false,
               0, false, nullptr, {});
  player->Play(data.get(), nullptr, false, "", 3, false, nullptr, SuppyType::None, 0, 0, false, false, false, 0, false,
               nullptr, {});
  EXPECT_FALSE(Access::showGo(*player));
  // No asset was requested, so the null checks come before any loading, and a null argument
  // returns quietly instead of throwing.
  EXPECT_EQ(kit->calls(), 0);
}

// ---- What stops a Play: one typed error, the player unarmed.

struct FailureCase {
  const char* name;
  const char* configs;  // "" keeps the kit's
  int32_t zdSceneID;
  const char* missingPath;  // "" removes nothing
  // Matched as a part of the text, so the rest of the message may change without breaking the
  // case.
  const char* message;      // part of what()
};

class StageFailureTest : public PreviewTest, public ::testing::WithParamInterface<FailureCase> {};

// The player is armed first on purpose. On a fresh player the unarmed check at the end would pass
// even if a failing Play never cleared the state.
TEST_P(StageFailureTest, StopsWithOneErrorAndStaysUnarmed) {
  const FailureCase& c = GetParam();
  // Armed by an earlier play: the failing one must not leave it so.
  Play(*player, *CutScene(1), *kit->Weapon());
  ASSERT_TRUE(player->startPlayState());
  if (std::string(c.configs).size() > 0) player->scene_cfg_dic = kit->ConfigMap(c.configs);
  // Removed after the first Play, which needs the asset to arm the player. The second Play has to
  // request it again for the error to appear.
  if (std::string(c.missingPath).size() > 0) kit->Remove(c.missingPath);
  // A try block rather than a throw macro, so that the message can be read. An exception of
  // another type is not caught here and fails the test.
  try {
    Play(*player, *CutScene(1), *kit->Weapon(), PlayArgs{.zdSceneID = c.zdSceneID});
    ADD_FAILURE() << "no error";
  } catch (const PlayBattleAniError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
  EXPECT_FALSE(player->startPlayState());
  EXPECT_FALSE(player->playingState());
  driver->Step(3);  // frames with the half-built stage must not touch it
  EXPECT_FALSE(player->startPlayState());
}

// ZoneNotAList uses id 99, since a config found by id is taken without a look at its zones. The
// light cases use id 3 to reach their row directly. "0,1" has two parts and fails on the count;
// "0,x,0" has three and fails on the number.
INSTANTIATE_TEST_SUITE_P(
    Failures, StageFailureTest,
    ::testing::Values(
        FailureCase{"MissingUiRoot", "", 3, "Assets/3rd/Vexor/Tools/BattleAniEditor/UI/View/UIRoot.prefab", "UI root"},
        FailureCase{"MissingShowRig", "", 3, "Assets/Camera/Kit/show_camera.prefab", "show camera rig"},
        FailureCase{"MissingAttacker", "", 3, "Assets/Model/Kit/ATK_MOD/BIP.prefab", "attacker"},
        FailureCase{"MissingShadow", "", 3, "Assets/Effect/Torvek/SoftShadow.prefab", "shadow"},
        FailureCase{"ZoneNotAList", R"(return { [1] = { path = "B01", sky = "0,1,0" } })", 99, "",
                    "\"sky\" is not a list"},
        FailureCase{"NoLightPos", R"(return { [3] = { path = "B01", lightang = { "0,0,0" } } })", 3, "", "lightpos"},
        FailureCase{"ShortLightText",
                    R"(return { [3] = { path = "B01", lightpos = { "0,1" }, lightang = { "0,0,0" } } })", 3, "",
                    "fewer than three"},
        FailureCase{"LightPartNotANumber",
                    R"(return { [3] = { path = "B01", lightpos = { "0,0,0" }, lightang = { "0,x,0" } } })", 3, "",
                    "not three decimal numbers"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Vexor::BattleAniEditor::testing
