// The preview player's event list: each case plays a small cut-scene and
// reads the prepared list as rows of (class, type, extraType, detail,
// startTime), where the detail is a clip name, a node switch, a dodge
// direction, armour on or off, or a camera effect kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "tools/battle_anim/PlayBattleAni.h"
#include "tools/battle_anim/testing/PreviewFixture.h"

namespace Vexor::BattleAniEditor::testing {
namespace {

using Rows_t = std::vector<std::string>;

// Turns one event into a line of text so that whole lists compare at once. A class without a
// detail shows a dot, and a clip whose name was emptied shows "-", which keeps the two apart.
// Times are cut to two decimals, so float noise from the shifts does not reach the comparison.
std::string Row(const BaseEvent& e) {
  std::string detail;
  if (const auto* m = dynamic_cast<const MechaAniEvent*>(&e)) detail = m->clipName.empty() ? "-" : m->clipName;
  if (const auto* n = dynamic_cast<const EnableEvent*>(&e)) detail = (n->enable ? "+" : "-") + n->nodeName;
  if (const auto* p = dynamic_cast<const PlayParticleEvent*>(&e)) detail = p->isForward ? "out" : "back";
  if (const auto* a = dynamic_cast<const PlayArmorEvent*>(&e)) detail = a->isOpen ? "on" : "off";
  // A colour effect carries its color_type in the text, which tells the black screen (color3) from
  // the tint of a death moment (color2 in the case below).
  if (const auto* c = dynamic_cast<const CameraEffectEvent*>(&e))
    detail = c->eType == 1 ? "shake" : c->eType == 2 ? "color" + std::to_string(c->color_type) : "blur";
  if (const auto* o = dynamic_cast<const OtherEvent*>(&e)) detail = "o" + std::to_string(o->oType);
  if (const auto* fx = dynamic_cast<const PlayEffectEvent*>(&e)) detail = fx->effectName;
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", e.startTime);
  return platform::ShortTypeName(typeid(e)) + " " + std::to_string(e.type) + " " + std::to_string(e.extraType) + " " +
         (detail.empty() ? "." : detail) + " " + time;
}

class PrepareTest : public PreviewTest {
 protected:
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const EventPtr& e : player->preparedEvents()) out.push_back(Row(*e));
    return out;
  }
  // Also checks that the player was armed, so a play that stopped halfway cannot pass on a partial
  // list. Cases that expect an exception call Play themselves.
  std::vector<std::string> PlayRows(const BattleAniData& data, PlayArgs args = {}) {
    Play(*player, data, *kit->Weapon(), args);
    EXPECT_TRUE(player->startPlayState());
    return Rows();
  }
};

// ---- Supply defend merge.

TEST_F(PrepareTest, SupplyDefendSplicesTheAssistAtItsMarker) {
  // Type 4 is the supply marker. At 2.0 it brings in the assist's effect at 2.0 + 0.5 and its clip
  // at 2.0 + 0.2, in the assist's authored order, so 2.50 stands before 2.20. The attack at 1.0
  // lies ahead of the marker and stays; the hit moves from 3.0 to 6.7.
  auto main = CutScene(1, 1, true, 5);
  AddClip(*main, "atk_sky", 1.0f, 1);
  AddEvent<OtherEvent>(*main, 2.0f)->oType = 4;
  AddClip(*main, "hurt_sky", 3.0f);
  AddEvent<OtherEvent>(*main, 3.5f)->oType = 2;  // every other kind of OtherEvent goes too
  auto supply = CutScene(1, 1, true, 2, 30);
  AddEvent<PlayEffectEvent>(*supply, 0.5f)->effectName = "Skill/assist";
  AddClip(*supply, "atk_sky", 0.2f, 3);

  const Rows_t rows = PlayRows(*main, PlayArgs{.supply = supply.get(), .suppyType = SuppyType::Defend});
  EXPECT_EQ(rows, (Rows_t{"MechaAniEvent 2 1 atk_sky 1.00", "PlayEffectEvent 101 1 Skill/assist 2.50",
                          "MechaAniEvent 2 1 atk_sky 2.20", "MechaAniEvent 2 1 hurt_sky 6.70"}));
  // The length grows by the fixed shift, not by the assist's own length of 2.
  EXPECT_FLOAT_EQ(player->totalTime(), 5 + 3.7f);
  EXPECT_FLOAT_EQ(supply->events[0]->startTime, 0.5f) << "the caller's supply cut-scene keeps its times";
  EXPECT_FLOAT_EQ(main->events[2]->startTime, 3.0f) << "the caller's cut-scene keeps its times";
  EXPECT_EQ(kit->CallsFor("Assets/Effect/Skill/assist.prefab"), 1);
}

// With no type 4 marker there is no place to splice: the assist stays out of the list, the hit
// keeps its 3.0 and the length its 5. The type 1 event is still dropped, as this branch drops each
// OtherEvent.
TEST_F(PrepareTest, SupplyDefendWithoutMarkerShiftsNothing) {
  auto main = CutScene(1, 1, true, 5);
  AddClip(*main, "hurt_sky", 3.0f);
  AddEvent<OtherEvent>(*main, 3.5f)->oType = 1;
  auto supply = CutScene(1, 1, true, 2, 30);
  AddClip(*supply, "atk_sky", 0.2f, 3);
  EXPECT_EQ(PlayRows(*main, PlayArgs{.supply = supply.get(), .suppyType = SuppyType::Defend}),
            (Rows_t{"MechaAniEvent 2 1 hurt_sky 3.00"}));
  EXPECT_FLOAT_EQ(player->totalTime(), 5);
}

// The assist enters once, at 1.0 + 0.5, and the hit moves by one shift only, from 3.0 to 6.7.
// Neither marker reaches the list.
TEST_F(PrepareTest, ASecondSupplyMarkerSplicesNothingMore) {
  auto main = CutScene(1, 1, true, 5);
  AddEvent<OtherEvent>(*main, 1.0f)->oType = 4;
  AddEvent<OtherEvent>(*main, 2.0f)->oType = 4;
  AddClip(*main, "hurt_sky", 3.0f);
  auto supply = CutScene(1, 1, true, 2, 30);
  AddClip(*supply, "atk_sky", 0.5f, 3);
  EXPECT_EQ(PlayRows(*main, PlayArgs{.supply = supply.get(), .suppyType = SuppyType::Defend}),
            (Rows_t{"MechaAniEvent 2 1 atk_sky 1.50", "MechaAniEvent 2 1 hurt_sky 6.70"}));
  EXPECT_FLOAT_EQ(player->totalTime(), 5 + 3.7f);
}

// Here the main pass runs, so the type 4 event is kept like any other and the hurt reaction
// applies: the hit at 1.0 becomes def_sky at 0.7. The marker was authored first but sorts behind
// the hit.
TEST_F(PrepareTest, DefendWithoutSupplyDataRunsTheMainPass) {
  auto main = CutScene(1, 1, true, 5);
  AddEvent<OtherEvent>(*main, 2.0f)->oType = 4;
  AddClip(*main, "hurt_sky", 1.0f);
  EXPECT_EQ(PlayRows(*main, PlayArgs{.suppyType = SuppyType::Defend, .playHurtAniType = 2}),
            (Rows_t{"EnableEvent 5 1 +def1 0.70", "MechaAniEvent 2 1 def_sky 0.70", "OtherEvent 999 1 o4 2.00"}));
}

// ---- Hurt reactions to a Normal hit.

struct ReactionCase {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  // Passed as playHurtAniType; the rows are what that choice makes of the one shared cut-scene.
  int32_t hurtType;
  Rows_t rows;
};

class HurtReactionTest : public PrepareTest, public ::testing::WithParamInterface<ReactionCase> {};

// Two clips of each hit kind show that only the first hurt_sky and the last hurt_sky2 are renamed.
// The idle clip shows the one second delay, and atk_sky, on another mecha, has to come through
// each reaction untouched.
TEST_P(HurtReactionTest, RewritesTheDefendersClips) {
  auto data = CutScene(1, 1, true, 5);
  AddClip(*data, "hurt_sky", 1.0f);
  AddClip(*data, "hurt_sky", 1.5f);
  AddClip(*data, "hurt_sky2", 2.0f);
  AddClip(*data, "hurt_sky2", 2.5f);
  AddClip(*data, "idle_sky", 3.0f);
  AddClip(*data, "atk_sky", 3.2f, 1);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playHurtAniType = GetParam().hurtType}), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, HurtReactionTest,
    ::testing::Values(
        ReactionCase{
            "Defence",
            2,
            {"EnableEvent 5 1 +def1 0.70", "MechaAniEvent 2 1 def_sky 0.70", "MechaAniEvent 2 1 - 1.50",
             "MechaAniEvent 2 1 - 2.00", "EnableEvent 5 1 -def1 3.50", "EnableEvent 5 1 +def2 3.50",
             "MechaAniEvent 2 1 def_sky2 3.50", "MechaAniEvent 2 1 idle_sky 4.00", "MechaAniEvent 2 1 atk_sky 3.20"}},
        ReactionCase{
            "ArmourFlash",
            3,
            {"PlayArmorEvent 0 4 on -1.00", "PlayArmorEvent 0 4 off 1.00", "MechaAniEvent 2 1 hurt_sky 1.00",
             "MechaAniEvent 2 1 hurt_sky 1.50", "MechaAniEvent 2 1 hurt_sky2 2.00", "MechaAniEvent 2 1 hurt_sky2 2.50",
             "MechaAniEvent 2 1 idle_sky 3.00", "MechaAniEvent 2 1 atk_sky 3.20"}},
        ReactionCase{
            "ArmourHold",
            4,
            {"PlayArmorEvent 0 4 on -1.00", "MechaAniEvent 2 1 idle_sky 1.00", "MechaAniEvent 2 1 atk_sky 3.20"}},
        ReactionCase{"ArmourAndDefence",
                     5,
                     {"PlayArmorEvent 0 4 on -1.00", "EnableEvent 5 1 +def1 0.70", "MechaAniEvent 2 1 def_sky 0.70",
                      "MechaAniEvent 2 1 - 1.50", "MechaAniEvent 2 1 - 2.00", "EnableEvent 5 1 -def1 3.50",
                      "EnableEvent 5 1 +def2 3.50", "MechaAniEvent 2 1 def_sky2 3.50",
                      "MechaAniEvent 2 1 idle_sky 4.00", "MechaAniEvent 2 1 atk_sky 3.20"}},
        ReactionCase{
            "None",
            1,
            {"MechaAniEvent 2 1 hurt_sky 1.00", "MechaAniEvent 2 1 hurt_sky 1.50", "MechaAniEvent 2 1 hurt_sky2 2.00",
             "MechaAniEvent 2 1 hurt_sky2 2.50", "MechaAniEvent 2 1 idle_sky 3.00", "MechaAniEvent 2 1 atk_sky 3.20"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The stored first hit time uses 0 for none found. Authored as 0.0 then 1.0, the second clip takes
// the place: it becomes def_sky at 0.7, and the clip at 0.0 loses its name.
TEST_F(PrepareTest, AHitAtZeroCountsAsNoFirstHit) {
  auto data = CutScene(1, 1, true, 5);
  AddClip(*data, "hurt_sky", 0.0f);
  AddClip(*data, "hurt_sky", 1.0f);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playHurtAniType = 2}),
            (Rows_t{"MechaAniEvent 2 1 - 0.00", "EnableEvent 5 1 +def1 0.70", "MechaAniEvent 2 1 def_sky 0.70"}));

  // The other authored order ends the scan on 0.0, so that clip is the first hit and moves to 0.0
  // - 0.3 = -0.3, while the one at 1.0 is emptied. The scan therefore has to stay ahead of the
  // sort for these rows to hold.
  auto reversed = CutScene(1, 1, true, 5);
  AddClip(*reversed, "hurt_sky", 1.0f);
  AddClip(*reversed, "hurt_sky", 0.0f);
  EXPECT_EQ(PlayRows(*reversed, PlayArgs{.playHurtAniType = 2}),
            (Rows_t{"EnableEvent 5 1 +def1 -0.30", "MechaAniEvent 2 1 def_sky -0.30", "MechaAniEvent 2 1 - 1.00"}));
}

// Registers the defender again without def1 and def2. The clips still move, 1.0 to 0.7 and 2.0 to
// 3.0, but no EnableEvent rows appear.
TEST_F(PrepareTest, DefenceWithoutGuardNodesStillRenamesTheClips) {
  kit->AddMecha(std::string(KitPaths::hurtMecha), {"hurt_sky"}, /*guardNodes*/ false);
  auto data = CutScene(1, 1, true, 5);
  AddClip(*data, "hurt_sky", 1.0f);
  AddClip(*data, "hurt_sky2", 2.0f);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playHurtAniType = 2}),
            (Rows_t{"MechaAniEvent 2 1 def_sky 0.70", "MechaAniEvent 2 1 def_sky2 3.00"}));
}

// Result 3 is neither Normal nor Miss, so the clip passes through although both a hurt and a miss
// reaction are asked for.
TEST_F(PrepareTest, ReactionsApplyToNormalHitsOnly) {
  auto data = CutScene(1, /*Crit*/ 3, true, 5);
  AddClip(*data, "hurt_sky", 1.0f);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playHurtAniType = 2, .playMissAniType = 3}),
            (Rows_t{"MechaAniEvent 2 1 hurt_sky 1.00"}));
}

// ---- Dodges of a miss.

TEST_F(PrepareTest, ParticleDodgeReplacesTheMissClipsAndStartsAtTheHurtMoment) {
  // The first miss clip becomes the leaving dodge and the second is dropped. The leaving half then
  // moves from 1.0 to the Hurt moment at 1.2, which itself stays out of the list. The return
  // starts 0.1 s after the idle clip, at 2.1, and stands before it.
  auto data = CutScene(1, /*Miss*/ 2, true, 5);
  AddClip(*data, "miss_sky", 1.0f);
  AddClip(*data, "miss_sky2", 1.5f);
  AddClip(*data, "miss_idle_sky", 2.0f);
  AddEvent<MomentEvent>(*data, 1.2f)->mType = 1;
  AddClip(*data, "atk_sky", 2.5f, 1);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playMissAniType = 3}),
            (Rows_t{"PlayParticleEvent 0 3 out 1.20", "PlayParticleEvent 0 3 back 2.10",
                    "MechaAniEvent 2 1 miss_idle_sky 2.00", "MechaAniEvent 2 1 atk_sky 2.50"}));
  EXPECT_EQ(Access::hurtType(*player), 3);
  EXPECT_EQ(kit->CallsFor("Assets/Effect/Skill/Lizihua1.prefab"), 1);
  EXPECT_EQ(kit->CallsFor("Assets/Effect/Skill/Lizihua2.prefab"), 1);
}

// No Hurt moment means no time to move to, so the dodge keeps the 1.5 of its clip. It also shows
// that miss_sky2 alone is enough to start a dodge.
TEST_F(PrepareTest, ParticleDodgeWithoutHurtMomentKeepsTheClipTime) {
  auto data = CutScene(1, 2, true, 5);
  AddClip(*data, "miss_sky2", 1.5f);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playMissAniType = 3}), (Rows_t{"PlayParticleEvent 0 3 out 1.50"}));
}

// Both clips stay, unlike with particles, and the pair makes one ghost event, at the time of the
// first.
TEST_F(PrepareTest, GhostDodgeKeepsTheMissClips) {
  auto data = CutScene(1, 2, true, 5);
  AddClip(*data, "miss_sky", 1.0f);
  AddClip(*data, "miss_sky2", 1.5f);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.playMissAniType = 2}),
            (Rows_t{"PlayGhostShadowEvent 0 2 . 1.00", "MechaAniEvent 2 1 miss_sky 1.00",
                    "MechaAniEvent 2 1 miss_sky2 1.50"}));
  EXPECT_EQ(Access::hurtType(*player), 2);
}

// ---- Death moments and the black screen.

TEST_F(PrepareTest, DeathMomentBecomesShakeAndColourAndFreezesTheDefender) {
  // The moment becomes three events at 2.0: shake, colour and the moment itself. The two clips at
  // 2.5 differ in mecha, and only the defender's is dropped by the freeze.
  auto data = CutScene(1, 1, true, 5);
  auto die = AddEvent<MomentEvent>(*data, 2.0f);
  die->mType = 2;
  die->shake_duration = 0.4f;
  die->shake_fd = 3;
  die->color_duration = 0.8f;
  die->color_type = 2;
  die->color_r = 0.5f;
  AddClip(*data, "hurt_sky", 2.5f);
  AddClip(*data, "atk_sky", 2.5f, 1);
  EXPECT_EQ(PlayRows(*data, PlayArgs{.isPlayDeadAni = true}),
            (Rows_t{"CameraEffectEvent 102 1 shake 2.00", "CameraEffectEvent 102 1 color2 2.00",
                    "MomentEvent 202 1 . 2.00", "MechaAniEvent 2 1 atk_sky 2.50"}));
  const auto& events = player->preparedEvents();
  const auto* shake = dynamic_cast<const CameraEffectEvent*>(events[0].get());
  EXPECT_FLOAT_EQ(shake->duration, 0.4f);
  EXPECT_FLOAT_EQ(shake->shake_fd, 3);
  const auto* colour = dynamic_cast<const CameraEffectEvent*>(events[1].get());
  EXPECT_FLOAT_EQ(colour->duration, 0.8f);
  EXPECT_FLOAT_EQ(colour->color_r, 0.5f);
  // The moment has no arg, so the default death effect is the one loaded.
  EXPECT_EQ(kit->CallsFor("Assets/Effect/Skill/50003a2.prefab"), 1);
}

// The hurt clip behind the moment is the check on the freeze: it has to survive in both plays,
// first with the death animation off, then with it on for a weapon that has several targets.
TEST_F(PrepareTest, DeathMomentIsDroppedForSeveralTargetsOrWhenOff) {
  auto data = CutScene(1, 1, true, 5);
  AddEvent<MomentEvent>(*data, 2.0f)->mType = 2;
  AddClip(*data, "hurt_sky", 2.5f);
  EXPECT_EQ(PlayRows(*data), (Rows_t{"MechaAniEvent 2 1 hurt_sky 2.50"}));
  Play(*player, *data, *kit->Weapon(7, 2), PlayArgs{.isPlayDeadAni = true});
  EXPECT_EQ(Rows(), (Rows_t{"MechaAniEvent 2 1 hurt_sky 2.50"}));
}

// The delay of 0.5 counts from the event at 4.0. The black screen goes in ahead of the result
// event though it starts later.
TEST_F(PrepareTest, ResultArgStartsTheBlackScreen) {
  auto data = CutScene(1, 1, true, 5);
  auto result = AddEvent<OtherEvent>(*data, 4.0f);
  result->oType = 2;
  result->arg = "0.5";
  EXPECT_EQ(PlayRows(*data, PlayArgs{.isOpenBalckUI = true}),
            (Rows_t{"CameraEffectEvent 102 1 color3 4.50", "OtherEvent 999 1 o2 4.00"}));
  const auto* black = dynamic_cast<const CameraEffectEvent*>(player->preparedEvents()[0].get());
  EXPECT_FLOAT_EQ(black->duration, 10);
  EXPECT_FLOAT_EQ(black->color_r, 1.0f / 255.0f);
  EXPECT_FLOAT_EQ(black->color_a, 1);
  EXPECT_FLOAT_EQ(black->color_cIn, 0);

  // Each condition is taken away in turn: first an empty arg, then a readable arg with the black
  // screen off. Both leave only the result event.
  result->arg.clear();
  EXPECT_EQ(PlayRows(*data, PlayArgs{.isOpenBalckUI = true}), (Rows_t{"OtherEvent 999 1 o2 4.00"}));
  result->arg = "0.5";
  EXPECT_EQ(PlayRows(*data), (Rows_t{"OtherEvent 999 1 o2 4.00"}));
}

// The bad arg throws in the middle of the main pass. The clip at 1.0 was already in the list; the
// result event and the clip at 4.5 never get there. The player stays unarmed, so this partial list
// is not taken for a finished one.
TEST_F(PrepareTest, AResultArgThatIsNoNumberStopsThePlayUnarmed) {
  auto data = CutScene(1, 1, true, 5);
  AddClip(*data, "hurt_sky", 1.0f);
  auto result = AddEvent<OtherEvent>(*data, 4.0f);
  result->oType = 2;
  result->arg = "half";
  AddClip(*data, "atk_sky", 4.5f, 1);
  try {
    Play(*player, *data, *kit->Weapon(), PlayArgs{.isOpenBalckUI = true});
    ADD_FAILURE() << "no error";
  } catch (const PlayBattleAniError& e) {
    EXPECT_NE(std::string(e.what()).find("\"half\" is not a number"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(player->startPlayState());
  EXPECT_EQ(Rows(), (Rows_t{"MechaAniEvent 2 1 hurt_sky 1.00"}));
  EXPECT_TRUE(Access::showGo(*player)) << "the stage stays built";
}

// ---- Order and loading.

TEST_F(PrepareTest, TheSortIsStableAndByStartTimeOnly) {
  // Three clips share 1.5 and have to keep their authored order. The middle one belongs to another
  // mecha, which shows that the sort looks at nothing but the time.
  auto data = CutScene(1, 1, true, 5);
  AddClip(*data, "c", 2.0f, 1);
  AddClip(*data, "a", 1.0f, 1);
  AddClip(*data, "b1", 1.5f, 1);
  AddClip(*data, "b2", 1.5f, 2);
  AddClip(*data, "b3", 1.5f, 1);
  EXPECT_EQ(PlayRows(*data),
            (Rows_t{"MechaAniEvent 2 1 a 1.00", "MechaAniEvent 2 1 b1 1.50", "MechaAniEvent 2 1 b2 1.50",
                    "MechaAniEvent 2 1 b3 1.50", "MechaAniEvent 2 1 c 2.00"}));
}

// Names are repeated on purpose: the same effect and sound twice, and v_show both in the dialog
// event and in the dialogue texts. The empty second attack path has to be passed over without a
// request.
TEST_F(PrepareTest, EachAssetIsAskedForOnceAndMissingOnesAreKeptEmpty) {
  auto data = CutScene(1, 1, true, 5);
  AddEvent<PlayEffectEvent>(*data, 0.5f)->effectName = "Skill/hit";
  AddEvent<PlayEffectEvent>(*data, 1.0f)->effectName = "Skill/hit";
  AddEvent<PlayEffectEvent>(*data, 1.5f)->effectName = "UI/UICameraColor";
  AddEvent<AudioEvent>(*data, 1.0f)->audioName = "boom";
  AddEvent<AudioEvent>(*data, 1.2f)->audioName = "boom";
  auto dialog = AddEvent<DialogEvent>(*data, 2.0f);
  dialog->pilotLH = "pilot_7";
  dialog->voicePath = "v_show";
  BattleDialogData texts;
  texts.isDialogData = true;
  texts.showPath = "v_show";
  texts.resultPath = "v_result";
  texts.atkPath = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"v_a1", "", "v_a3"});
  kit->AddEffect("Skill/hit");
  kit->AddSound("Assets/Audio/BattleAniDialog/v_show.ogg");
  // Forgets what was requested while setting up, so the counts below start with this play.
  kit->ClearRequests();

  Play(*player, *data, *kit->Weapon(), PlayArgs{.isOpenBgm = true, .battleAniBgmType = 0, .dialog = &texts});
  ASSERT_TRUE(player->startPlayState());
  // The stage's six templates come first.
  ASSERT_GE(kit->requests().size(), 6u);
  EXPECT_EQ(kit->requests()[5], "Assets/Effect/Torvek/SoftShadow.prefab");
  const std::vector<std::string> loads(kit->requests().begin() + 6, kit->requests().end());
  // The order follows the code: hurt_sky2 before the passes, then assets by event time, then the
  // dialogue's voices in the order show, result, attack, and the music last. The .mp3 request
  // follows because the .ogg was not found.
  EXPECT_EQ(loads, (std::vector<std::string>{
                       "Assets/Audio/BattleAniEffect/hurt_sky2.ogg",
                       "Assets/Effect/Skill/hit.prefab",
                       "Assets/Audio/BattleAniEffect/boom.ogg",
                       "Assets/Effect/UI/UICameraColor.prefab",
                       "Assets/Effect/UI/pilot_7.prefab",
                       "Assets/Audio/BattleAniDialog/v_show.ogg",
                       "Assets/Audio/BattleAniDialog/v_result.ogg",
                       "Assets/Audio/BattleAniDialog/v_a1.ogg",
                       "Assets/Audio/BattleAniDialog/v_a3.ogg",
                       "Assets/Audio/Scene/battle.ogg",
                       "Assets/Audio/Scene/battle.mp3",
                   }));
  auto& effects = Access::effectAssetDic(*player);
  EXPECT_TRUE(effects.at("Skill/hit"));
  EXPECT_TRUE(effects.contains("UI/pilot_7"));
  EXPECT_FALSE(effects.at("UI/pilot_7")) << "a missing template is kept as nothing";
  auto& sounds = Access::soundAssetDic(*player);
  EXPECT_TRUE(sounds.at("battle")) << "the .mp3 when there is no .ogg";
  EXPECT_TRUE(sounds.at("v_show"));
  EXPECT_FALSE(sounds.at("boom"));
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "TotallTime:5"));
}

// Numbers outside the known range, on either side, give an empty name.
TEST_F(PrepareTest, MusicByType) {
  EXPECT_EQ(PlayBattleAni::GetBgmAssetName(0), "battle");
  EXPECT_EQ(PlayBattleAni::GetBgmAssetName(1), "battleenemy");
  EXPECT_EQ(PlayBattleAni::GetBgmAssetName(4), "neweurope");
  EXPECT_EQ(PlayBattleAni::GetBgmAssetName(8), "jushen");
  EXPECT_EQ(PlayBattleAni::GetBgmAssetName(9), "");
  EXPECT_EQ(PlayBattleAni::GetBgmAssetName(-1), "");

  auto data = CutScene(1, 1, true, 5);
  // Type 9 is stored by the player, but its empty name stops the load before a path is built, so
  // no request may touch the music folder.
  Play(*player, *data, *kit->Weapon(), PlayArgs{.isOpenBgm = true, .battleAniBgmType = 9});
  EXPECT_TRUE(player->startPlayState());
  EXPECT_EQ(Access::mBattleAniBgmType(*player), 9);
  for (const std::string& r : kit->requests()) EXPECT_EQ(r.find("Assets/Audio/Scene/"), std::string::npos) << r;

  // Without music the type stays as it was.
  Play(*player, *data, *kit->Weapon(), PlayArgs{.battleAniBgmType = 3});
  EXPECT_EQ(Access::mBattleAniBgmType(*player), 9);
  EXPECT_FALSE(Access::mIsOpenBgm(*player));
}

// Arming only stores what the caller gave: the player is ready but not yet playing, and the
// callback is called by hand here to show that it is the caller's own.
TEST_F(PrepareTest, ArmingKeepsTheCallbackAndTheMirror) {
  float told = -1;
  auto data = CutScene(1, 1, true, 5);
  Play(*player, *data, *kit->Weapon(), PlayArgs{.reversedPlay = true, .simulate = [&](float t) { told = t; }});
  EXPECT_TRUE(player->startPlayState());
  EXPECT_FALSE(player->playingState());
  EXPECT_TRUE(Access::isReversedPlay(*player));
  ASSERT_TRUE(Access::mSimulateAction(*player));
  Access::mSimulateAction (*player)(0.25f);
  EXPECT_FLOAT_EQ(told, 0.25f);
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "Play"));
}

// Also relies on each play working on its own copy: if the first had renamed the clip in data, the
// second list would differ.
TEST_F(PrepareTest, PauseChangesNothing) {
  auto data = CutScene(1, 1, true, 5);
  AddClip(*data, "hurt_sky", 1.0f);
  const Rows_t plain = PlayRows(*data, PlayArgs{.playHurtAniType = 2});
  EXPECT_EQ(PlayRows(*data, PlayArgs{.isPause = true, .playHurtAniType = 2}), plain);
}

}  // namespace
}  // namespace Vexor::BattleAniEditor::testing
