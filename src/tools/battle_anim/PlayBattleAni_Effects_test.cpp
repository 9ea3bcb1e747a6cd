// The effect, dialog, moment and result codes and the preview's own marks,
// run on a small stage armed directly (no staging): mechas with a body under
// "Bip001", an armour plate with its own renderer and a gun without one, the
// battle camera and its overlay copy, the UI camera and the audio sources.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/Animators.h"
#include "effects/CameraEffects.h"
#include "effects/Effects.h"
#include "effects/Ghosts.h"
#include "effects/PostEffects.h"
#include "effects/Shake.h"
#include "platform/assets/Assets.h"
#include "platform/assets/EditorAssets.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Components.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Toolkit.h"
#include "tools/battle_anim/BattleResultView.h"
#include "tools/battle_anim/DialogView.h"
#include "tools/battle_anim/FeatureView.h"
#include "tools/battle_anim/PlayBattleAni.h"
#include "tools/battle_anim/PlayBattleAni_testing.h"
#include "tools/battle_anim/ViewMonos.h"
#include "tools/battle_anim/ViewTemplates.h"
#include "tools/battle_anim/testing/PreviewFixture.h"
#include "ui/ValueTweener.h"

using namespace platform;
using namespace Vexor::BattleAniEditor;
using platform::render::Camera;
using platform::render::Material;
using platform::render::Shader;
using platform::render::ShaderProperty;
using platform::render::ShaderPropertyType;
using platform::render::SkinnedMeshRenderer;
using A = PlayBattleAniTestAccess;
using GameObjectRef = PlayBattleAni::GameObjectRef;

namespace {

// SetUp registers shaders under both names. Without the first one the fades would keep the body's
// own shader, and the checks on the see-through copies would fail.
constexpr const char* kTrans = "Custom/Other/UnlitTrans";
constexpr const char* kFlow = "Custom/Other/tiles(Flow)";

// An event as a file makes it: its class with its code.
template <class E>
E Ev() {
  // Takes the code from the class, so that the switch in ExcuteEffectCode and its dynamic_cast
  // agree. The marks are built without this helper, since they are told apart by extraType.
  E e;
  e.type = static_cast<int32_t>(E::kType);
  return e;
}

// Compares by distance. Angles that have been through a quaternion, and points projected by the
// cameras, are checked with a wider eps.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) { return (a - b).magnitude() < eps; }

// Searches from a transform, which also reaches inactive objects. GameObject::Find does not, and
// the portrait test uses that difference.
Transform* Child(GameObject* parent, std::string_view name) {
  return parent ? parent->transform()->Find(name) : nullptr;
}

// Arms the player's private fields directly through A, sends events through ExcuteEvent and moves
// time with a fixed-step driver. Each test calls BuildStage first, because SetUp makes only the
// player and the registries.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Layers, shaders, objects and time are global, so each test starts by clearing what an
    // earlier one left.
    GlobalState::Reset();
    // The cameras render their image effects every frame: a small screen
    // keeps that quick.
    Screen::width = 64;
    Screen::height = 36;
    effects::RegisterEffectComponents();
    toolkit::RegisterComponents();
    RegisterViewComponents();
    // The map owns the view templates, and the asset source below hands out raw pointers from it.
    // MakeView finds its prefabs this way without any files.
    views[ViewTemplatePath("Dialog.prefab")] = MakeDialogTemplate();
    views[ViewTemplatePath("BattleResult.prefab")] = MakeBattleResultTemplate();
    views[ViewTemplatePath("Feature.prefab")] = MakeFeatureTemplate();
    EditorAssets::SetSource([this](std::string_view path) -> Object* {
      auto it = views.find(std::string(path));
      return it == views.end() ? nullptr : it->second.get();
    });
    effects::InstallEffectShaders();
    // SetLumoLayer gives up when the layer name is unknown, so the layer checks depend on these
    // two names being defined.
    ASSERT_TRUE(LayerMask::SetLayerName(8, "OnGrid"));
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Lumo"));
    // Both shaders declare _Color, because SetAlpha leaves a material without that colour
    // unchanged.
    Shader::Add(kTrans, {{"_Color", ShaderPropertyType::Color}, {"_MainTex", ShaderPropertyType::Texture}});
    Shader::Add(kFlow, {{"_Color", ShaderPropertyType::Color},
                        {"_FlowTex", ShaderPropertyType::Texture},
                        {"_Height", ShaderPropertyType::Float},
                        {"_FlowColor", ShaderPropertyType::Color}});
    // One material serves every body renderer that Mecha makes, on both sides of the stage.
    bodyMat = Material::Create("body", Shader::Find("Standard"));
    driver.emplace(1.0 / 60.0);
    player = GameObject::Create("BattleAniPlayer")->AddComponent<PlayBattleAni>();
  }
  void TearDown() override {
    // The driver goes first, then the global state with its objects, and last the handles that own
    // the templates those objects were made from.
    driver.reset();
    GlobalState::Reset();
    templates.clear();
    views.clear();
  }

  // A mecha: "Bip001" holding the skinned body and the node "hit", an armour
  // plate carrying its own renderer, and a gun with none.
  GameObject* Mecha(const std::string& name, Transform* parent) {
    // The parts cover each branch of the death moment: the body node is kept by name, the plate
    // because it has a skinned renderer, and the gun has neither. The node "hit" sits below the
    // body node to show that node lookup goes deeper than direct children.
    GameObject* root = GameObject::Create(name);
    root->transform()->SetParent(parent, false);
    GameObject* bip = root->CreateChild("Bip001");
    bip->CreateChild("skin")->AddComponent<SkinnedMeshRenderer>()->set_sharedMaterials({bodyMat.get()});
    bip->CreateChild("hit");
    root->CreateChild("armor")->AddComponent<SkinnedMeshRenderer>()->set_sharedMaterials({bodyMat.get()});
    root->CreateChild("gun");
    return root;
  }

  // Needs at least one defender, since the first one becomes hurtMech. It may be called again
  // within a test: the lists are cleared and the handles overwritten, while loaded effects and
  // sounds stay.
  void BuildStage(int defenders) {
    PlayBattleAni& p = *player;
    GameObject* show = GameObject::Create("ShowGo");
    A::showGo(p) = show;
    A::atkMech(p) = Mecha("atk", show->transform());
    A::hurtMechs(p).clear();
    A::hurtMechShadows(p).clear();
    for (int i = 0; i < defenders; ++i) {
      GameObject* m = Mecha("hurt" + std::to_string(i), show->transform());
      // Defender i stands at x = 3i, z = -10, so with three of them the places are 0, 3 and 6.
      m->transform()->set_localPosition({static_cast<float>(i) * 3, 0, -10});
      A::hurtMechs(p).emplace_back(m);
      GameObject* shadow = show->CreateChild("shadow" + std::to_string(i));
      A::hurtMechShadows(p).emplace_back(shadow);
    }
    A::hurtMech(p) = A::hurtMechs(p).front();
    // Follows the number of defenders; with more than one the death moment is ignored.
    A::isMutsTarget(p) = defenders > 1;

    GameObject* mc = show->CreateChild("MainCamera");
    A::mainCamera(p) = mc->AddComponent<Camera>();
    // A CameraColor without this image effect does not play, so both cameras get one.
    mc->AddComponent<BlurAndColorEffect>();
    GameObject* nc = mc->CreateChild("NewCamera");
    auto* overlay = nc->AddComponent<Camera>();
    nc->AddComponent<BlurAndColorEffect>();
    // Off at first, so a test sees the overlay on only when an event or the test itself has
    // switched it.
    overlay->set_enabled(false);
    A::newCamera(p) = overlay;
    GameObject* ui = show->CreateChild("UICamera");
    // An orthographic camera on the z axis: the middle of the screen maps to x = 0, y = 0 in its
    // world, which the caption test counts on.
    ui->transform()->set_position({0, 0, -100});
    ui->AddComponent<Camera>()->orthographic = true;
    p.uiCamera = ui->GetComponent<Camera>();
    p.ContainerGo = ui->CreateChild("Container_UI");

    GameObject* audio = show->CreateChild("Audio Manager");
    A::soundAudioSource(p) = audio->AddComponent<audio::AudioSource>();
    A::voiceAudioSource(p) = audio->AddComponent<audio::AudioSource>();
    // Down gives effects a pitch of 19.47 unless a test picks another geometry.
    A::atkType(p) = static_cast<int32_t>(BatttleAniAtkType::Down);
    // The result caption is not played without a cut scene's data, so an empty one is enough here.
    A::data(p) = std::make_shared<BattleAniData>();
  }

  GameObject* hurt(size_t i = 0) { return A::hurtMechs(*player).at(i).get(); }
  GameObject* atk() { return A::atkMech(*player).get(); }
  Camera* overlay() { return A::newCamera(*player).get(); }
  GameObject* mainCamObj() { return A::mainCamera(*player)->gameObject(); }
  // Only for mechas made by Mecha; the lookup is dereferenced unchecked.
  SkinnedMeshRenderer* skin(GameObject* mech) {
    return Child(mech, "Bip001/skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  }

  // An effect template under its name, with a "Rotation" child.
  GameObject* AddTemplate(const std::string& key, const std::string& name) {
    // The key is what an event names and the name is what the instance is later found by, so the
    // two may differ, as in "Skill/spark" and "spark".
    auto t = GameObject::CreateDetached(name);
    t->CreateChild("Rotation");
    GameObject* raw = t.get();
    // The player's map gets only a raw pointer, so this list has to keep the template alive until
    // TearDown.
    templates.push_back(std::move(t));
    A::effectAssetDic(*player)[key] = raw;
    return raw;
  }
  void AddSound(const std::string& key) {
    auto clip = AudioClip::Create(key, 1);
    A::soundAssetDic(*player)[key] = clip.get();
    // Kept here for the same reason: the player's map is given just the raw pointer.
    clips.push_back(std::move(clip));
  }

  // Enters through the player's general event call, so the dispatch by type and by extraType is
  // tested along with each effect.
  void Run(BaseEvent& e) { player->ExcuteEvent(&e); }
  // Stops at the first frame at or past the given time, so it may overshoot by up to one frame.
  void RunUntil(double gameTime) {
    while (Time::time() < gameTime) driver->Step();
  }

  PlayBattleAni* player = nullptr;
  std::optional<FixedStepDriver> driver;
  std::shared_ptr<Material> bodyMat;
  std::vector<std::shared_ptr<GameObject>> templates;
  std::map<std::string, std::shared_ptr<GameObject>> views;
  std::vector<std::shared_ptr<AudioClip>> clips;
};

}  // namespace

// ---- 101

TEST_F(EffectsTest, AnEffectGoesOnItsNodeWithItsPlacementLayerAndPitch) {
  BuildStage(1);
  AddTemplate("Skill/spark", "spark");
  struct Case {
    const char* name;
    BatttleAniNodeType nodeType;
    const char* nodeName;
    std::string parentPath;  // "" for the top level
    const char* layer;
  } cases[] = {
      {"the attacker's node", BatttleAniNodeType::Atk, "hit", "ShowGo/atk/Bip001/hit", "OnGrid"},
      {"the defender's node", BatttleAniNodeType::Hurt, "hit", "ShowGo/hurt0/Bip001/hit", "OnGrid"},
      {"the UI camera itself", BatttleAniNodeType::UICamera, "", "ShowGo/UICamera", "Lumo"},
      {"the battle camera", BatttleAniNodeType::MainCamera, "", "ShowGo/MainCamera", "OnGrid"},
      {"the stage root's node", BatttleAniNodeType::Root, "hurt0", "ShowGo/hurt0", "OnGrid"},
      {"a node nobody has", BatttleAniNodeType::Atk, "nope", "", "OnGrid"},
  };
  // No frame passes inside this loop. Each instance is destroyed immediately, because the next
  // case searches for the same name and would otherwise find the old one.
  for (const auto& c : cases) {
    auto e = Ev<PlayEffectEvent>();
    e.effectName = "Skill/spark";
    e.nodeType = static_cast<int32_t>(c.nodeType);
    e.nodeName = c.nodeName;
    e.offset = "1,2,3";
    e.rotate = "0,90,0";
    Run(e);
    // The leading slash limits the search to the top level, where an effect lands when its node
    // does not exist.
    GameObject* inst = c.parentPath.empty() ? GameObject::Find("/spark") : GameObject::Find(c.parentPath + "/spark");
    ASSERT_NE(inst, nullptr) << c.name;
    EXPECT_TRUE(Near(inst->transform()->localPosition(), {1, 2, 3})) << c.name;
    EXPECT_TRUE(Near(inst->transform()->localEulerAngles(), {0, 90, 0}, 1e-3f)) << c.name;
    EXPECT_EQ(inst->layer(), LayerMask::NameToLayer(c.layer)) << c.name;
    EXPECT_EQ(Child(inst, "Rotation")->gameObject()->layer(), LayerMask::NameToLayer(c.layer)) << c.name;
    // The pitch is read on the child while the instance itself is turned by 90 degrees about y,
    // which shows that the two rotations are kept apart.
    EXPECT_NEAR(Child(inst, "Rotation")->localEulerAngles().x, 19.47f, 1e-3) << c.name << ": Down pitches down";
    Object::DestroyImmediate(inst);
  }

  // Assist has no node: the instance is made and left where it was made.
  auto assist = Ev<PlayEffectEvent>();
  assist.effectName = "Skill/spark";
  assist.nodeType = static_cast<int32_t>(BatttleAniNodeType::Assist);
  // An offset is given on purpose: the position stays at zero only because the effect was not
  // attached at all.
  assist.offset = "1,2,3";
  Run(assist);
  GameObject* loose = GameObject::Find("/spark");
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(Near(loose->transform()->localPosition(), {0, 0, 0}));
  Object::DestroyImmediate(loose);

  auto missing = Ev<PlayEffectEvent>();
  missing.effectName = "Skill/none";
  Run(missing);
  // An entry with an empty handle, as opposed to the key before it that is missing altogether.
  // Both have to end without an instance.
  A::effectAssetDic(*player)["Skill/unsupplied"] = {};
  missing.effectName = "Skill/unsupplied";
  Run(missing);
  EXPECT_EQ(GameObject::Find("none"), nullptr);
  EXPECT_EQ(GameObject::Find("unsupplied"), nullptr);
}

TEST_F(EffectsTest, AnEffectForEveryDefenderGoesOnEachOfThem) {
  // Three defenders make the first one use the initial instance and the other two get instances of
  // their own.
  BuildStage(3);
  AddTemplate("Skill/spark", "spark");
  struct Case {
    BatttleAniAtkType geometry;
    float pitch;
  } geometries[] = {{BatttleAniAtkType::Down, 19.47f}, {BatttleAniAtkType::Sea, -41.81f}, {BatttleAniAtkType::Same, 0}};
  for (const auto& g : geometries) {
    // The pitch follows the player's current geometry each time an effect is played, so the same
    // stage serves all three cases.
    A::atkType(*player) = static_cast<int32_t>(g.geometry);
    auto e = Ev<PlayEffectEvent>();
    e.effectName = "Skill/spark";
    e.nodeType = static_cast<int32_t>(BatttleAniNodeType::Hurt);
    e.nodeName = "hit";
    e.isMulTarget = true;
    Run(e);
    for (size_t i = 0; i < 3; ++i) {
      Transform* fx = Child(hurt(i), "Bip001/hit/spark");
      ASSERT_NE(fx, nullptr) << i;
      EXPECT_EQ(fx->gameObject()->layer(), LayerMask::NameToLayer("OnGrid"));
      const Quaternion expected = Quaternion::Euler(g.pitch, 0, 0);
      // Compares rotations and not angles: -41.81 degrees may be read back as 318.19, and a
      // quaternion and its negative describe the same rotation, hence the absolute value.
      EXPECT_NEAR(std::abs(Quaternion::Dot(Child(fx->gameObject(), "Rotation")->localRotation(), expected)), 1.0f, 1e-4)
          << "defender " << i << ", pitch " << g.pitch;
      Object::DestroyImmediate(fx->gameObject());
    }
  }
}

// ---- 102

TEST_F(EffectsTest, AShakeShakesTheOverlayCameraOnlyWhileItIsOn) {
  BuildStage(1);
  // Both rounds share one stage. The first shake has to be gone before the second round, or
  // GetComponent would return the old one.
  for (bool overlayOn : {false, true}) {
    overlay()->set_enabled(overlayOn);
    auto e = Ev<CameraEffectEvent>();
    e.eType = static_cast<int32_t>(BatttleAniCameraEffectType::Shake);
    e.duration = 0.3f;
    e.shake_fd = 3;
    e.shake_rate = 35;
    e.shake_low = 0.2f;
    Run(e);
    auto* main = mainCamObj()->GetComponent<Shake>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->amplitude, 3);
    EXPECT_EQ(main->rate, 35);
    EXPECT_EQ(main->low, 0.2f);
    EXPECT_TRUE(main->isShakeMatrix);
    // The direction is random, so only its range can be checked here; the overlay's direction is
    // compared with the battle camera's below.
    EXPECT_GE(main->dirType, 1);
    EXPECT_LE(main->dirType, 3);
    auto* second = overlay()->gameObject()->GetComponent<Shake>();
    if (overlayOn) {
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(second->dirType, main->dirType) << "both cameras shake the same way";
    } else {
      EXPECT_EQ(second, nullptr);
    }
    // Well past the 0.3 s of the shake, so its end callback has run and the requested destroy has
    // taken place.
    driver->RunFor(1.0);
    EXPECT_EQ(mainCamObj()->GetComponent<Shake>(), nullptr) << "each shake removes itself at its end";
    EXPECT_EQ(overlay()->gameObject()->GetComponent<Shake>(), nullptr);
  }
}

TEST_F(EffectsTest, TheOverlayCameraGoesOffOnlyWhenTheLastColourEnds) {
  BuildStage(1);
  GameObject* view = GameObject::Create("overlay view");
  // The end of the last colour switches this object off together with the overlay camera.
  player->uiRt_newCamera = view;
  auto colour = [&](BatttleAniCameraColorEffectType type, float duration) {
    auto e = Ev<CameraEffectEvent>();
    e.eType = static_cast<int32_t>(BatttleAniCameraEffectType::Color);
    e.color_type = static_cast<int32_t>(type);
    e.duration = duration;
    e.color_r = 0.5f;
    Run(e);
  };
  // Two colours start at the same moment and last 0.5 s and 1 s. Only the first asks for the
  // overlay, yet the second has to keep it on.
  colour(BatttleAniCameraColorEffectType::ExceptMecha, 0.5f);
  EXPECT_TRUE(overlay()->enabled()) << "the mechas are drawn over the tint";
  colour(BatttleAniCameraColorEffectType::All, 1.0f);
  EXPECT_EQ(mainCamObj()->GetComponents<CameraColor>().size(), 2u);
  EXPECT_EQ(mainCamObj()->GetComponent<CameraColor>()->color.r, 0.5f);

  // At 0.75 s the first colour is over and the second has 0.25 s left. Its callback finds the
  // other still running and leaves the overlay alone.
  driver->RunFor(0.75);
  EXPECT_EQ(mainCamObj()->GetComponents<CameraColor>().size(), 1u) << "the first colour has ended";
  EXPECT_TRUE(overlay()->enabled()) << "another colour still tints the picture";
  EXPECT_TRUE(view->activeSelf());

  // Now at 1.25 s, past the end of both.
  driver->RunFor(0.5);
  EXPECT_TRUE(mainCamObj()->GetComponents<CameraColor>().empty());
  EXPECT_FALSE(overlay()->enabled()) << "off with the last colour";
  EXPECT_FALSE(view->activeSelf());

  // A colour on a battle camera without the image effect never plays and
  // never ends: it keeps nothing else on.
  Object::DestroyImmediate(mainCamObj()->GetComponent<BlurAndColorEffect>());
  // Switched on by hand, because colours of type All do not do it. It has to stay on, since the
  // callback that would switch it off does not run for these colours.
  overlay()->set_enabled(true);
  colour(BatttleAniCameraColorEffectType::All, 0.2f);
  colour(BatttleAniCameraColorEffectType::All, 0.2f);
  driver->RunFor(0.5);
  EXPECT_TRUE(overlay()->enabled()) << "no colour ended";
}

TEST_F(EffectsTest, AFlashOverTheUiComesAndGoesWithItsTemplate) {
  BuildStage(1);
  // This is the key held by the player's cameraColorEffect; the event itself carries no template
  // name.
  GameObject* tmpl = AddTemplate("UI/UICameraColor", "UICameraColor");
  tmpl->AddComponent<toolkit::Sprite>();
  auto e = Ev<CameraEffectEvent>();
  e.eType = static_cast<int32_t>(BatttleAniCameraEffectType::Color);
  e.color_type = static_cast<int32_t>(BatttleAniCameraColorEffectType::UIDown);
  e.duration = 0.3f;
  e.color_r = e.color_g = e.color_b = 1 / 255.0f;
  e.color_a = 1;
  Run(e);
  GameObject* flash = GameObject::Find("ShowGo/UICamera/UICameraColor");
  ASSERT_NE(flash, nullptr);
  auto* fx = flash->GetComponent<LumoColorEffect>();
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->enabled());
  EXPECT_FLOAT_EQ(fx->color.r, 1 / 255.0f);
  // The flash returns before a CameraColor is added.
  EXPECT_TRUE(mainCamObj()->GetComponents<CameraColor>().empty()) << "the battle camera is not tinted";
  driver->RunFor(0.5);
  EXPECT_EQ(GameObject::Find("ShowGo/UICamera/UICameraColor"), nullptr) << "the flash removes itself";

  // With the map empty the lookup fails, and the same event must leave nothing behind.
  A::effectAssetDic(*player).clear();
  Run(e);
  EXPECT_EQ(GameObject::Find("ShowGo/UICamera/UICameraColor"), nullptr) << "no template, no flash";
}

TEST_F(EffectsTest, ABlurScalesByItsCameraFactor) {
  BuildStage(1);
  // The blur reaches the second camera only while it is on.
  overlay()->set_enabled(true);
  auto e = Ev<CameraEffectEvent>();
  e.eType = static_cast<int32_t>(BatttleAniCameraEffectType::Blur);
  e.blur_type = 2;
  e.blur_dis = 2;
  e.blur_strength = 4;
  e.blur_centreX = 0.25f;
  e.duration = 0.2f;
  // The background factor applies: distance 2 x 0.5 = 1 and strength 4 x 0.5 = 2. The mecha factor
  // of 10 is set but its switch is off, so the overlay keeps 2 and 4.
  e.isChange_bgBlurXS = true;
  e.bg_blurXS = 0.5f;
  e.isChange_mechaBlurXS = false;
  e.mecha_blurXS = 10;
  Run(e);
  auto* back = mainCamObj()->GetComponent<CameraBlur>();
  auto* front = overlay()->gameObject()->GetComponent<CameraBlur>();
  ASSERT_TRUE(back && front);
  EXPECT_EQ(back->blurType, 2);
  EXPECT_EQ(back->dist, 1);
  EXPECT_EQ(back->strength, 2);
  EXPECT_EQ(back->centerX, 0.25f);
  EXPECT_EQ(front->dist, 2) << "the mecha factor is off";
  EXPECT_EQ(front->strength, 4);
  driver->RunFor(0.5);
  EXPECT_EQ(mainCamObj()->GetComponent<CameraBlur>(), nullptr);
  EXPECT_EQ(overlay()->gameObject()->GetComponent<CameraBlur>(), nullptr);

  // The overlay is still on here, so this shows that a missing battle camera drops the whole event
  // and not just its own half.
  A::mainCamera(*player) = nullptr;
  Run(e);
  EXPECT_EQ(overlay()->gameObject()->GetComponent<CameraBlur>(), nullptr) << "nothing without a battle camera";
}

// ---- 103

TEST_F(EffectsTest, MechaAfterImagesAndTintsGoOnTheirTargetsAndAway) {
  BuildStage(2);
  struct Case {
    const char* name;
    BatttleAniMechaType target;
    BatttleAniMechaGhostType ghostType;
    size_t ghosts;  // on the defenders
    bool onAttacker;
  } cases[] = {
      {"pure colour on every defender", BatttleAniMechaType::Hurt, BatttleAniMechaGhostType::PureColor, 2, false},
      {"entity on the attacker", BatttleAniMechaType::Atk, BatttleAniMechaGhostType::Entity, 0, true},
      {"the assisting mecha has none here", BatttleAniMechaType::Assist, BatttleAniMechaGhostType::Entity, 0, false},
  };
  for (const auto& c : cases) {
    auto e = Ev<MechaEffectEvent>();
    e.eType = static_cast<int32_t>(BatttleAniMechaEffectType::Ghost);
    e.mechaType = static_cast<int32_t>(c.target);
    e.mechaGhost_Type = static_cast<int32_t>(c.ghostType);
    // Longer than ghost_duration on purpose: the component must live for the event's duration, not
    // for that of its after-images.
    e.duration = 0.5f;
    e.ghost_duration = 0.3f;
    e.ghost_interval = 0.05f;
    e.ignoreOffset = false;
    e.pureColor_intension = 7;
    e.ghost_color_r = 0.25f;
    Run(e);
    size_t onDefenders = 0;
    for (size_t i = 0; i < 2; ++i) {
      if (auto* g = hurt(i)->GetComponent<GhostShadow>()) {
        ++onDefenders;
        EXPECT_EQ(g->duration, 0.3f) << c.name;
        EXPECT_EQ(g->interval, 0.05f) << c.name;
        // Only the pure colour case reaches the defenders, so this value can be expected for each
        // ghost found in this loop.
        EXPECT_EQ(g->Intension, 7) << c.name;
        EXPECT_EQ(g->rimColor.r, 0.25f) << c.name;
        EXPECT_FALSE(g->ignoreOffset) << c.name;
      }
    }
    EXPECT_EQ(onDefenders, c.ghosts) << c.name;
    auto* onAtk = atk()->GetComponent<GhostShadow>();
    ASSERT_EQ(onAtk != nullptr, c.onAttacker) << c.name;
    if (onAtk) {
      EXPECT_EQ(onAtk->shader.get(), Shader::Find(kTrans)) << c.name;
      // The event asks for 7, but the entity form does not pass it on, so the component's own
      // value shows.
      EXPECT_EQ(onAtk->Intension, 1) << c.name << ": the entity form keeps its intensity";
    }
    // Past the 0.5 s of the event. It also clears the stage, so that the next case counts only its
    // own components.
    driver->RunFor(0.6);
    EXPECT_EQ(hurt(0)->GetComponent<GhostShadow>(), nullptr) << c.name << ": gone after the event's duration";
    EXPECT_EQ(atk()->GetComponent<GhostShadow>(), nullptr) << c.name;
  }

  auto tint = Ev<MechaEffectEvent>();
  tint.eType = static_cast<int32_t>(BatttleAniMechaEffectType::Color);
  tint.mechaType = static_cast<int32_t>(BatttleAniMechaType::Hurt);
  tint.duration = 0.2f;
  tint.color_g = 0.5f;
  Run(tint);
  for (size_t i = 0; i < 2; ++i) {
    auto* c = hurt(i)->GetComponent<ChangeMaterialColor>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isChild);
    EXPECT_TRUE(c->enabled());
    EXPECT_EQ(c->color.g, 0.5f);
  }
  // The tint ends through its own callback, unlike the after-images, which a delayed action
  // removes.
  driver->RunFor(0.5);
  EXPECT_EQ(hurt(0)->GetComponent<ChangeMaterialColor>(), nullptr) << "the tint removes itself";
  EXPECT_EQ(hurt(1)->GetComponent<ChangeMaterialColor>(), nullptr);
}

// ---- 201 and 999

namespace {

// A label that was not set gives a readable text in the failure message and no null access.
std::string Text(const Ref<toolkit::Label>& l) { return l ? l->text() : "<none>"; }

}  // namespace

TEST_F(EffectsTest, ADialogShowsTheCallersLineAndPlaysItsVoiceWithinTheLists) {
  BuildStage(1);
  // The voice event.v is loaded but not named by these events, so it must not turn up in the
  // results.
  for (const char* v : {"show.v", "atk1.v", "atk2.v", "result.v", "event.v"}) AddSound(v);
  struct Case {
    const char* name;
    BatttleAniDialogSJType sjType;
    int32_t arg;
    std::vector<std::string> atkPath;
    std::string speaker, line, voice;  // voice "" : none plays
  } cases[] = {
      {"show", BatttleAniDialogSJType::Show, 0, {}, "Ada", "hello", "show.v"},
      {"the second attack line", BatttleAniDialogSJType::Atk, 12, {"atk1.v", "atk2.v"}, "Ada", "second", "atk2.v"},
      {"a voice list shorter than the lines", BatttleAniDialogSJType::Atk, 12, {"atk1.v"}, "Ada", "second", ""},
      {"no voice list at all", BatttleAniDialogSJType::Atk, 11, {}, "Ada", "first", ""},
      {"one digit", BatttleAniDialogSJType::Atk, 5, {"atk1.v"}, "Ada", "没有数据传入，资料不详...", ""},
      {"a line beyond the list", BatttleAniDialogSJType::Atk, 13, {"atk1.v"}, "Ada", "没有数据传入，资料不详...", ""},
      {"line 0", BatttleAniDialogSJType::Atk, 10, {"atk1.v"}, "Ada", "没有数据传入，资料不详...", ""},
      {"three digits", BatttleAniDialogSJType::Atk, 112, {"atk1.v"}, "Ada", "没有数据传入，资料不详...", ""},
      {"the result", BatttleAniDialogSJType::Result, 0, {}, "Bo", "ouch", "result.v"},
      {"a supply line has no text of the caller",
       BatttleAniDialogSJType::Supply,
       1,
       {},
       "资料不详...",
       "没有数据传入，资料不详...",
       ""},
  };
  // Each case names the expected speaker, line and voice. For arg 12 the second digit picks entry
  // 1 of both lists. With only one voice the line is still shown, but nothing plays. Refused
  // digits keep the speaker and leave the line to the view's placeholder.
  for (const auto& c : cases) {
    BattleDialogData dd;
    dd.isDialogData = true;
    dd.atkPilotName = "Ada";
    dd.hurtPilotName = "Bo";
    dd.showDialog = "hello";
    dd.resultDialog = "ouch";
    dd.showPath = "show.v";
    dd.resultPath = "result.v";
    dd.atkDialog = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"first", "second"});
    // The pointer stays null when a case has no voices, so the check for a missing list is covered
    // as well as the one for a short list.
    if (!c.atkPath.empty()) dd.atkPath = std::make_shared<std::vector<std::string>>(c.atkPath);
    A::dialogData(*player) = dd.Clone();
    auto* voice = A::voiceAudioSource(*player).get();
    // A case without a voice leaves the source untouched. Without this reset the clip of an
    // earlier case would still be there and the check would compare against that.
    voice->clip = nullptr;
    auto e = Ev<DialogEvent>();
    e.sjType = static_cast<int32_t>(c.sjType);
    e.arg = c.arg;
    Run(e);
    DialogView* view = player->dialogView.get();
    ASSERT_NE(view, nullptr) << c.name;
    EXPECT_EQ(Text(view->Mono()->name_lb), c.speaker) << c.name;
    EXPECT_EQ(Text(view->Mono()->content_lb), c.line) << c.name;
    EXPECT_EQ(voice->clip ? voice->clip->name() : "", c.voice) << c.name;
  }
  // All cases ran on the same stage, so a single child means that the first box was reused.
  EXPECT_EQ(player->ContainerGo->transform()->childCount(), 1) << "one box for the stage";
}

TEST_F(EffectsTest, ADialogWithoutTheCallersDataShowsTheDemoLinesAndTheBoxFollowsItsSwitch) {
  BuildStage(1);
  AddSound("event.v");
  auto e = Ev<DialogEvent>();
  e.sjType = static_cast<int32_t>(BatttleAniDialogSJType::Show);
  // A voice named by the event plays whether or not the caller has supplied dialog data.
  e.voicePath = "event.v";
  Run(e);
  GameObject* box = GameObject::Find("ShowGo/UICamera/Container_UI/Dialog");
  ASSERT_NE(box, nullptr) << "made under the container, named like its template";
  EXPECT_EQ(box->GetComponent<toolkit::Panel>()->depth, 15);
  // Without the caller's data the event goes to the view as it is, and the view picks its demo
  // line by the speaker type.
  EXPECT_EQ(Text(player->dialogView->Mono()->content_lb), "展示对话");
  EXPECT_EQ(A::voiceAudioSource(*player)->clip->name(), "event.v");

  auto closed = std::make_shared<BattleDialogData>();
  closed->isOpenDialogView = false;
  A::dialogData(*player) = closed;
  // The box exists already, so the switch only hides it; the count below shows that it was neither
  // destroyed nor made again.
  Run(e);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(player->ContainerGo->transform()->childCount(), 1);

  // A stage without a box and a switch that keeps it shut makes none.
  player->dialogView = nullptr;
  // The handle and the object both go, so the next event takes the branch that would make a box
  // and is stopped there by the switch.
  Object::DestroyImmediate(box);
  Run(e);
  EXPECT_EQ(player->ContainerGo->transform()->childCount(), 0);
}

TEST_F(EffectsTest, APilotPortraitHidesTheIconForTwoSeconds) {
  BuildStage(1);
  AddTemplate("UI/pilot01", "pilot01");
  // Reversed play mirrors the portrait by a scale of -1 along x.
  A::isReversedPlay(*player) = true;
  auto e = Ev<DialogEvent>();
  e.pilotLH = "pilot01";
  Run(e);
  // The search by path passes over inactive objects, so it finds nothing although the portrait
  // exists; the search from the transform below does find it.
  GameObject* portrait = GameObject::Find("ShowGo/UICamera/pilot01");
  EXPECT_EQ(portrait, nullptr) << "hidden at first";
  Transform* found = Child(A::showGo(*player).get(), "UICamera/pilot01");
  ASSERT_NE(found, nullptr);
  portrait = found->gameObject();
  EXPECT_EQ(portrait->transform()->localScale(), (Vector3{-1, 1, 1})) << "mirrored";
  GameObject* icon = player->dialogView->Mono()->speaker_ico->gameObject();
  EXPECT_FALSE(icon->activeSelf());
  const double t0 = Time::time();
  // Past the 0.1 s after which the portrait is shown.
  RunUntil(t0 + 0.15);
  EXPECT_TRUE(portrait->activeSelf());
  // Past the 2 s after which the portrait goes and the icon returns, with a few frames to spare
  // for the destroy.
  RunUntil(t0 + 2.1);
  EXPECT_EQ(Child(A::showGo(*player).get(), "UICamera/pilot01"), nullptr);
  EXPECT_TRUE(icon->activeSelf()) << "the icon is back";

  auto noPortraits = std::make_shared<BattleDialogData>();
  noPortraits->isOpenPilotLH = false;
  A::dialogData(*player) = noPortraits;
  // The old portrait is already gone, so finding none shows that the caller's switch prevented a
  // new one.
  Run(e);
  EXPECT_EQ(Child(A::showGo(*player).get(), "UICamera/pilot01"), nullptr);
}

TEST_F(EffectsTest, TheBannerAndTheResultCaptionComeUnderTheContainer) {
  BuildStage(1);
  auto banner = Ev<OtherEvent>();
  banner.oType = static_cast<int32_t>(BatttleAniOtherType::PilotLH);
  banner.arg = "1";
  Run(banner);
  GameObject* feature = GameObject::Find("ShowGo/UICamera/Container_UI/Feature");
  ASSERT_NE(feature, nullptr);
  EXPECT_TRUE(feature->GetComponent<Vexor::FeatureViewMono>()->leftNodeGo->activeSelf());

  // The caption depends on the cut scene's result together with the player's hurtType: a miss with
  // type 2 shows the ghost-shadow label.
  A::data(*player)->atk_result = static_cast<int32_t>(BatttleAniResultType::Miss);
  A::hurtType(*player) = 2;
  // The battle camera stands at the origin and looks along z, so this point falls on the middle of
  // the screen. The UI camera maps that to 0, 0, which is where the caption is expected.
  hurt()->transform()->set_position({0, 0, 10});  // straight ahead of the battle camera
  auto result = Ev<OtherEvent>();
  result.oType = static_cast<int32_t>(BatttleAniOtherType::Result);
  Run(result);
  GameObject* caption = GameObject::Find("ShowGo/UICamera/Container_UI/BattleResult");
  ASSERT_NE(caption, nullptr);
  auto* mono = caption->GetComponent<Vexor::BattleResultViewMono>();
  EXPECT_TRUE(mono->ghostShadow_lb->gameObject()->activeSelf()) << "the dodge the player made";
  EXPECT_TRUE(Near(mono->damageGo->transform()->position(), {0, 0, 0}, 1e-3f))
      << "the screen's centre in the UI's world";

  auto noResults = std::make_shared<BattleDialogData>();
  noResults->isOpenResultEF = false;
  A::dialogData(*player) = noResults;
  // The first caption has to go, or the search below would find it and not show what the second
  // event did.
  Object::DestroyImmediate(caption);
  Run(result);
  EXPECT_EQ(GameObject::Find("ShowGo/UICamera/Container_UI/BattleResult"), nullptr);
  // The banner has no delayed action in the player; it has to end by its own doing within this
  // time.
  RunUntil(Time::time() + 2.1);
  EXPECT_EQ(GameObject::Find("ShowGo/UICamera/Container_UI/Feature"), nullptr) << "the banner goes by itself";
}

// ---- 202 and 777

TEST_F(EffectsTest, ADeathTakesTheWeaponsAtOnceAndTheBodyAMomentLater) {
  struct Case {
    int defenders;
    const char* arg;
    const char* effect;  // "" : no death
  } cases[] = {{1, "", "50003a2"}, {1, "Skill/boom", "boom"}, {2, "", ""}};
  for (const auto& c : cases) {
    // Each case gets its own stage, since a death leaves the parts of both mechas switched off.
    BuildStage(c.defenders);
    AddTemplate("Skill/50003a2", "50003a2");
    AddTemplate("Skill/boom", "boom");
    auto e = Ev<MomentEvent>();
    e.mType = static_cast<int32_t>(BattleAniMomentType::Die);
    e.arg = c.arg;
    Run(e);
    // Two defenders: neither the effect, nor the loss of the weapons, nor the delayed vanishing
    // may happen. The short run gives the 0.05 s action the time it would have needed.
    if (!*c.effect) {
      EXPECT_EQ(Child(hurt(), "50003a2"), nullptr) << "no death among several defenders";
      EXPECT_TRUE(Child(hurt(), "gun")->gameObject()->activeSelf());
      driver->RunFor(0.1);
      EXPECT_TRUE(skin(hurt())->enabled());
      continue;
    }
    Transform* effect = Child(hurt(), c.effect);
    // The effect hangs directly on the defender, whose other children have just been switched off.
    ASSERT_NE(effect, nullptr) << c.effect;
    EXPECT_EQ(effect->gameObject()->layer(), LayerMask::NameToLayer("OnGrid"));
    EXPECT_FALSE(Child(hurt(), "gun")->gameObject()->activeSelf()) << "weapons go at once";
    EXPECT_FALSE(Child(atk(), "gun")->gameObject()->activeSelf()) << "the attacker's too";
    EXPECT_TRUE(Child(hurt(), "armor")->gameObject()->activeSelf()) << "a part with a body renderer stays";
    EXPECT_TRUE(Child(hurt(), "Bip001")->gameObject()->activeSelf());
    EXPECT_TRUE(skin(hurt())->enabled()) << "the body waits";
    // The body and its shadow go after 0.05 s, so 0.1 s is enough to see them gone.
    driver->RunFor(0.1);
    EXPECT_FALSE(skin(hurt())->enabled()) << "then vanishes";
    EXPECT_FALSE(Child(hurt(), "armor")->gameObject()->GetComponent<SkinnedMeshRenderer>()->enabled());
    EXPECT_TRUE(skin(atk())->enabled()) << "the attacker's body stays";
    EXPECT_FALSE(A::hurtMechShadows(*player)[0]->activeSelf()) << "with its shadow";
    // Removes the stage at once, so the next case starts without this one's objects.
    Object::DestroyImmediate(A::showGo(*player).get());
  }

  auto hurtMoment = Ev<MomentEvent>();
  hurtMoment.mType = static_cast<int32_t>(BattleAniMomentType::Hurt);
  BuildStage(1);
  AddTemplate("Skill/50003a2", "50003a2");
  Run(hurtMoment);
  EXPECT_EQ(Child(hurt(), "50003a2"), nullptr) << "a hurt moment does nothing here";
}

TEST_F(EffectsTest, ASoundPlaysOnceWhenItIsLoaded) {
  BuildStage(1);
  AddSound("boom");
  auto e = Ev<AudioEvent>();
  e.audioName = "boom";
  Run(e);
  e.audioName = "missing";
  Run(e);
  e.audioName = "boom";
  e.audioType = 2;
  Run(e);
  // Three events and a single call in the log: an unknown name and an audio type other than a
  // sound play nothing.
  EXPECT_EQ(A::soundAudioSource(*player)->calls(), std::vector<std::string>{"PlayOneShot:boom"});
}

// ---- The marks

TEST_F(EffectsTest, AGhostDodgeReturnsToItsStartAndGetsItsOwnMaterialsBackOnlyAfterTheFade) {
  // Frames of other lengths leave the swing in another phase at 1 s.
  for (double frame : {1.0 / 60.0, 1.0 / 30.0, 0.07}) {
    // Replaces the driver, so the whole dodge runs again at another frame length.
    driver.emplace(frame);
    BuildStage(1);
    GameObject* mech = hurt();
    const Vector3 start = mech->transform()->position();
    SkinnedMeshRenderer* r = skin(mech);
    // A weak handle: it does not keep the material alive itself, so the later check that it still
    // exists shows that the saved list of the dodge does.
    Ref<Material> own(r->material());
    const Color ownColour = own->color();

    PlayGhostShadowEvent e;
    // With type 0 only extraType picks the action, so the dodge is started once, by its mark.
    e.type = 0;
    e.extraType = static_cast<int32_t>(BattleAniEventExtraType::GhostShadow);
    const double t0 = Time::time();
    Run(e);
    ASSERT_NE(mech->GetComponent<GhostShadow>(), nullptr);
    EXPECT_EQ(mech->GetComponent<GhostShadow>()->Intension, 5);
    // Already true without a frame in between, because a routine runs up to its first wait when it
    // is started.
    EXPECT_NE(r->material(), own.get()) << "the fade draws on a see-through copy";
    EXPECT_EQ(r->material()->shader(), Shader::Find(kTrans));

    RunUntil(t0 + 0.5);
    // The fade-out took 0.2 s and ended at 0.5. The alpha stays there, since this fade leaves its
    // copies in place.
    EXPECT_NEAR(r->material()->color().a, 0.5f, 1e-4) << "half transparent";
    EXPECT_TRUE(own) << "the original is kept meanwhile";
    bool swung = false;
    // Several frames are tried, because the swing passes through its start and a single sample
    // could hit just that moment.
    for (int i = 0; i < 10 && !swung; ++i) {
      driver->Step();
      swung = !Near(mech->transform()->position(), start, 0.01f);
    }
    EXPECT_TRUE(swung) << "the defender swings aside";

    // Runs to just before 1 s and then frame by frame, to stop in the very frame in which the
    // dodge ends. The after-images are removed in the same action that stops the swing, so they
    // serve as the marker.
    RunUntil(t0 + 0.99);
    while (mech->GetComponent<GhostShadow>() != nullptr) driver->Step();
    EXPECT_LE(Time::time() - t0, 1.0 + frame + 1e-6) << "the swing ends after 1 s";
    EXPECT_TRUE(Near(mech->transform()->position(), start)) << "back at the start, frame " << frame;
    EXPECT_EQ(mech->GetComponent<GhostShadow>(), nullptr);
    EXPECT_EQ(mech->GetComponent<ROvazo::ValueTweener>(), nullptr);
    // The fade-in of 0.2 s has only just begun, and even the longest frame of 0.07 s cannot finish
    // it.
    EXPECT_NE(r->material(), own.get()) << "still fading in on a copy, frame " << frame;
    EXPECT_EQ(own->color(), ownColour) << "the original never carries the fade";

    // At the longest frame the fade-in starts by about 1.07 s and takes a little over 0.2 s, so it
    // is over by now.
    RunUntil(t0 + 1.4);
    EXPECT_TRUE(Near(mech->transform()->position(), start)) << "and stays there";
    EXPECT_EQ(r->material(), own.get()) << "given back when the fade ends";
    // The shader is checked as well as the colour, since both were changed on the copy and neither
    // may have reached the original.
    EXPECT_EQ(own->shader(), Shader::Find("Standard"));
    EXPECT_EQ(own->color(), ownColour);
    EXPECT_TRUE(r->enabled());
    Object::DestroyImmediate(A::showGo(*player).get());
  }
}

TEST_F(EffectsTest, AParticleDodgeDissolvesTheDefenderAndGathersItBack) {
  BuildStage(1);
  GameObject* cloud = AddTemplate("Skill/Lizihua1", "Lizihua1");
  // The system is a child of the template, and the component refers to it. The copy has to refer
  // to its own child, which is checked below.
  auto* ps = cloud->CreateChild("ps")->AddComponent<render::ParticleSystem>();
  cloud->AddComponent<Particles>()->ps = ps;
  AddTemplate("Skill/Lizihua2", "Lizihua2");
  GameObject* mech = hurt();

  PlayParticleEvent out;
  out.extraType = static_cast<int32_t>(BattleAniEventExtraType::Particles);
  out.isForward = true;
  Run(out);
  // The cloud is not given a parent, hence the search at the top level. The trail is found under
  // the stage root, next to the defender.
  GameObject* made = GameObject::Find("/Lizihua1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->layer(), LayerMask::NameToLayer("OnGrid"));
  EXPECT_EQ(made->GetComponent<Particles>()->meshRootGo.get(), mech);
  EXPECT_NE(made->GetComponent<Particles>()->ps.get(), ps) << "the copy drives its own system";
  GameObject* trail = GameObject::Find("ShowGo/Lizihua2");
  ASSERT_NE(trail, nullptr) << "beside the defender";
  EXPECT_TRUE(Near(trail->transform()->localPosition(), mech->transform()->localPosition()));
  // Hidden in the same call that starts the particles.
  EXPECT_FALSE(skin(mech)->enabled()) << "the defender has dissolved";
  driver->RunFor(2.2);
  EXPECT_EQ(GameObject::Find("/Lizihua1"), nullptr) << "both go when the particles end";
  EXPECT_EQ(GameObject::Find("ShowGo/Lizihua2"), nullptr);

  // The direction is left at its default, which is the way back. The defender is still hidden from
  // the first half.
  PlayParticleEvent back;
  back.extraType = static_cast<int32_t>(BattleAniEventExtraType::Particles);
  Run(back);
  EXPECT_FALSE(skin(mech)->enabled());
  EXPECT_EQ(GameObject::Find("ShowGo/Lizihua2"), nullptr) << "gathering back needs one cloud";
  // Weak again, so that the fade has to keep the material itself while its copy is in the slot.
  Ref<Material> own(skin(mech)->material());
  // The fade-in starts after 1 s and takes 0.3 s, so at 1.1 s it is in the middle, on a copy.
  driver->RunFor(1.1);
  EXPECT_TRUE(skin(mech)->enabled()) << "fading in";
  EXPECT_NE(skin(mech)->material(), own.get());
  // At 1.5 s the fade is over. This one restores the original itself, unlike the fades of the
  // ghost-shadow dodge.
  driver->RunFor(0.4);
  EXPECT_EQ(skin(mech)->material(), own.get()) << "opaque again on its own material";
  EXPECT_EQ(own->color().a, 1);
  driver->RunFor(1.0);
  EXPECT_EQ(GameObject::Find("/Lizihua1"), nullptr);

  // Without the cloud the dodge leaves before it touches the renderers, so the defender stays
  // visible.
  A::effectAssetDic(*player).erase("Skill/Lizihua1");
  Run(out);
  EXPECT_TRUE(skin(mech)->enabled()) << "no cloud, no dissolve";
}

TEST_F(EffectsTest, ArmourFlowsOnlyWhenItOpens) {
  BuildStage(1);
  auto flowTex = Texture2D::Create("flow", 4, 4);
  // The armour effect loads its texture by this resource name.
  Resources::Add("flow", flowTex);
  GameObject* mech = hurt();
  Material* before = skin(mech)->material();

  PlayArmorEvent off;
  off.extraType = static_cast<int32_t>(BattleAniEventExtraType::Armor);
  // An event that does not open the armour must leave material, shader and components as they
  // were.
  Run(off);
  EXPECT_EQ(skin(mech)->material(), before);
  EXPECT_EQ(before->shader(), Shader::Find("Standard"));
  EXPECT_EQ(mech->GetComponent<FlowEffect>(), nullptr);

  // Copies the mark with its extraType and changes only the switch.
  PlayArmorEvent on = off;
  on.isOpen = true;
  player->FlowColor = {0, 1, 0, 1};
  Run(on);
  // Covers the skin below the body node as well as the armour plate.
  for (SkinnedMeshRenderer* r : mech->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    EXPECT_EQ(r->material()->shader(), Shader::Find(kFlow));
    EXPECT_EQ(r->material()->GetTexture("_FlowTex"), flowTex.get());
  }
  auto* flow = mech->GetComponent<FlowEffect>();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->speed, 0.3f);
  EXPECT_EQ(flow->color, (Color{0, 1, 0, 1}));
}

TEST_F(EffectsTest, TheFadesRestoreOrLeaveTheirCopies) {
  BuildStage(1);
  GameObject* mech = hurt();
  SkinnedMeshRenderer* r = skin(mech);
  auto* armor = Child(mech, "armor")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  // A weak handle, which later tells whether the original still exists.
  Ref<Material> own(r->material());

  // The two switches are seen apart here: active = false turns off the body below the node at the
  // start, and ignoreEndActive = true skips the switching at the end, so the plate stays on.
  player->StartCoroutine(player->IE_SetMechaActice(GameObjectRef(mech), false, 0.2f, 1, 0, true));
  EXPECT_FALSE(r->enabled()) << "fading out switches the body under Bip001 off at once";
  EXPECT_TRUE(armor->enabled());
  driver->RunFor(0.3);
  EXPECT_EQ(r->material(), own.get()) << "restored at the end";
  EXPECT_TRUE(armor->enabled()) << "ignoreEndActive leaves the renderers";

  // The variant without restore. Nobody saved the original beforehand, so it has no owner left
  // once the copy takes its slot.
  player->StartCoroutine(player->IE_SetMechaActiceGS(GameObjectRef(mech), true, 0.2f, 0, 1, false));
  EXPECT_TRUE(r->enabled());
  driver->RunFor(0.3);
  EXPECT_NE(r->material(), own.get()) << "the copy stays";
  EXPECT_FALSE(own) << "and the original went with the slot";
  EXPECT_EQ(r->material()->shader(), Shader::Find(kTrans));
  EXPECT_EQ(r->material()->color().a, 1);

  PlayBattleAni::SavedMaterials saved = PlayBattleAni::SaveMechasMaterial(mech);
  // The skin below the body node and the armour plate; the gun has no renderer and gives no entry.
  ASSERT_EQ(saved.size(), 2u) << "every body renderer, in order";
  // Neither body may change: the first has a null entry and the second has none.
  PlayBattleAni::SetMechasMaterial(mech, {nullptr});
  EXPECT_EQ(r->material(), saved[0].get()) << "a list shorter than the bodies leaves the rest";
}

// ---- A new stage while routines run

TEST_F(EffectsTest, RoutinesOfAClearedStageLeaveTheNextOneAlone) {
  BuildStage(1);
  AddTemplate("Skill/50003a2", "50003a2");
  GameObject* cloud = AddTemplate("Skill/Lizihua1", "Lizihua1");
  cloud->AddComponent<Particles>();
  PlayGhostShadowEvent ghost;
  ghost.extraType = static_cast<int32_t>(BattleAniEventExtraType::GhostShadow);
  // Four effects are left pending together: the swing with its delayed return, the delayed
  // vanishing, the delayed fade-in and a colour that has switched on the overlay.
  Run(ghost);
  auto die = Ev<MomentEvent>();
  Run(die);
  PlayParticleEvent back;
  back.extraType = static_cast<int32_t>(BattleAniEventExtraType::Particles);
  Run(back);
  auto colour = Ev<CameraEffectEvent>();
  colour.eType = static_cast<int32_t>(BatttleAniCameraEffectType::Color);
  colour.color_type = static_cast<int32_t>(BatttleAniCameraColorEffectType::ExceptMecha);
  Run(colour);
  // A few frames let the routines get going, so they are waiting in the middle of their work when
  // the stage goes.
  driver->Step(3);

  // What the next Play does first: the old stage goes at the frame's end.
  Object::Destroy(A::showGo(*player).get());
  driver->Step();
  // The same player now points to the new stage. A routine that read the player's fields again,
  // and not its own handles, would act on the new defender.
  BuildStage(1);
  GameObject* mech = hurt();
  const Vector3 start = mech->transform()->position();
  Ref<Material> own(skin(mech)->material());
  // Outlasts the delays of 0.05 s and 1 s and the fades that follow them, so each pending action
  // had its chance to touch the new stage.
  driver->RunFor(3.0);
  EXPECT_TRUE(Near(mech->transform()->position(), start));
  EXPECT_EQ(skin(mech)->material(), own.get());
  EXPECT_TRUE(skin(mech)->enabled());
  // The new overlay starts off and has to stay off.
  EXPECT_FALSE(overlay()->enabled());
}

// ---- A second Play while the first one's routines run, on the real staging

namespace {

// Gives this test a suite name of its own; the player, the driver, the kit and the log come from
// the shared preview fixture.
class EffectsPreviewTest : public Vexor::BattleAniEditor::testing::PreviewTest {};

}  // namespace

TEST_F(EffectsPreviewTest, ASecondPlayLeavesTheFirstOnesRoutinesNothingToTouch) {
  namespace kit_ = Vexor::BattleAniEditor::testing;
  // The staging looks its effects up through the kit, so the templates the events name have to be
  // added before Play.
  kit->AddEffect("Skill/Lizihua1")->AddComponent<Particles>();
  kit->AddEffect("UI/UICameraColor")->AddComponent<toolkit::Sprite>();
  kit->AddEffect("UI/pilot01");
  auto weapon = kit->Weapon();

  // A miss dodged with after-images, then a death, with a tint over all but
  // the mechas, after-images on the defender and a pilot portrait.
  auto first = kit_::CutScene(1, static_cast<int32_t>(BatttleAniResultType::Miss), true, 4);
  kit_::AddClip(*first, "miss_sky", 0.3f);
  auto tint = kit_::AddEvent<CameraEffectEvent>(*first, 0.3f);
  tint->eType = static_cast<int32_t>(BatttleAniCameraEffectType::Color);
  tint->color_type = static_cast<int32_t>(BatttleAniCameraColorEffectType::ExceptMecha);
  // Tint and after-images last 2 s, so both are still running when the second Play interrupts
  // them.
  tint->duration = 2;
  auto ghosts = kit_::AddEvent<MechaEffectEvent>(*first, 0.3f);
  ghosts->eType = static_cast<int32_t>(BatttleAniMechaEffectType::Ghost);
  ghosts->mechaType = static_cast<int32_t>(BatttleAniMechaType::Hurt);
  ghosts->duration = 2;
  kit_::AddEvent<DialogEvent>(*first, 0.3f)->pilotLH = "pilot01";
  kit_::AddEvent<MomentEvent>(*first, 0.5f);
  kit_::PlayArgs args;
  args.playMissAniType = 2;
  args.isPlayDeadAni = true;
  kit_::Play(*player, *first, *weapon, args);
  ASSERT_TRUE(player->startPlayState());
  // Waits for after-images on the defender, the sign that events of the cut scene have begun to
  // act; the two further frames let their routines start.
  ASSERT_TRUE(driver->RunUntil([&] { return Access::hurtMech(*player)->GetComponent<GhostShadow>() != nullptr; }, 20));
  driver->Step(2);
  // A copy of the handle, because the player's own one is overwritten by the second Play.
  GameObjectRef oldDefender = Access::hurtMech(*player);
  // A precondition: without the overlay on, the last check on the new overlay would prove nothing.
  ASSERT_TRUE(Access::newCamera(*player)->enabled()) << "the tint runs";

  auto second = kit_::CutScene(1, static_cast<int32_t>(BatttleAniResultType::Normal), true, 3);
  kit_::Play(*player, *second, *weapon);
  ASSERT_TRUE(player->startPlayState());
  GameObject* defender = Access::hurtMech(*player).get();
  // The old defender still exists at this point, as its destroy waits for the frame's end, so
  // comparing the two pointers is meaningful.
  ASSERT_NE(defender, oldDefender.get());
  // Place and material are noted before any frame of the new stage has run and compared after the
  // end of play.
  const Vector3 start = defender->transform()->position();
  auto* body = defender->GetComponentInChildren<SkinnedMeshRenderer>(true);
  ASSERT_NE(body, nullptr);
  Ref<Material> own(body->material());
  driver->Step();
  EXPECT_FALSE(oldDefender) << "the first stage is gone";

  // The second cut scene plays to its end while the delayed actions of the first one fall due.
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Near(defender->transform()->position(), start));
  EXPECT_EQ(body->material(), own.get());
  EXPECT_TRUE(body->enabled());
  EXPECT_EQ(defender->GetComponent<GhostShadow>(), nullptr);
  EXPECT_FALSE(Access::newCamera(*player)->enabled()) << "the first tint's end does not reach the new overlay";
  EXPECT_EQ(GameObject::Find("pilot01"), nullptr);
  EXPECT_TRUE(log.Contains("PlayEnd"));
  // Routines that lose their objects have to end quietly, so not a single error may have been
  // logged.
  for (const auto& r : log.records())
    EXPECT_NE(r.type, platform::LogType::Error) << "[" << r.text << "] " << r.contextName;
}
