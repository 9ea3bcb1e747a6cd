/*
 * Provides a small stage in memory that stands in for the editor's asset folders. The constructor
 * registers components and shaders, fills a map from asset path to template or sound, and finally
 * installs itself as the source that editor asset loads are answered from. Tests may add, replace
 * or remove entries afterwards, and a later load sees the change because each one looks the path
 * up again. The kit also builds the test scene and turns Lua chunks into configuration maps. It
 * owns the assets, so the raw pointers it hands out depend on it.
 */
#include "tools/battle_anim/testing/StageKit.h"

#include <utility>

#include "effects/Followers.h"
#include "effects/PostEffects.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/EditorAssets.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectedShadow.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Toolkit.h"
#include "tools/battle_anim/ViewMonos.h"
#include "tools/battle_anim/ViewTemplates.h"

namespace Vexor::BattleAniEditor::testing {

using platform::GameObject;

namespace {

// The clips of the kit's standard mechas. Those with "idle" in the name are made to loop by
// AddClips.
constexpr std::string_view kMechaClips[] = {"idle_sky", "hurt_sky",  "hurt_sky2",     "def_sky",        "def_sky2",
                                            "miss_sky", "miss_sky2", "miss_idle_sky", "miss_idle_sky2", "atk_sky"};

void AddClips(platform::anim::Animation* ani, const std::vector<std::string>& clips) {
  // Nothing plays until it is asked to, so a test sees only the clips the player starts.
  ani->playAutomatically = false;
  for (const std::string& name : clips) {
    // The name alone decides: "miss_idle_sky" loops, while "hurt_sky" plays once. Each clip lasts
    // 1 second.
    const bool loops = name.find("idle") != std::string::npos;
    ani->AddClip(platform::anim::AnimationClip::Create(
                     name, 1.0f, loops ? platform::anim::WrapMode::Loop : platform::anim::WrapMode::Once),
                 name);
  }
}

void AddRenderer(GameObject* go, bool skinned, int materials) {
  // Every renderer gets materials of its own, named after its object, as "Sea_mat0" and
  // "Sea_mat1". A colour changed on one renderer therefore does not show on another.
  std::vector<std::shared_ptr<platform::render::Material>> owned;
  for (int i = 0; i < materials; ++i)
    owned.push_back(platform::render::Material::Create(go->name() + "_mat" + std::to_string(i),
                                                       std::vector<std::string>{}, {"_Color"}));
  // The two branches yield different pointer types, and the cast to the common base on one side is
  // what lets the conditional compile.
  platform::render::Renderer* r =
      skinned ? static_cast<platform::render::Renderer*>(go->AddComponent<platform::render::SkinnedMeshRenderer>())
              : go->AddComponent<platform::render::MeshRenderer>();
  r->set_materials(std::move(owned));
}

}  // namespace

StageKit::StageKit() {
  (void)platform::LayerMask::SetLayerName(8, "OnGrid");
  (void)platform::LayerMask::SetLayerName(9, "Lumo");
  // Component types are registered before any template is put in the map, since a template can be
  // instantiated only when its types are known.
  PlayBattleAni::RegisterComponents();
  platform::toolkit::RegisterComponents();
  RegisterViewComponents();
  effects::InstallEffectShaders();
  // The game's two shaders the preview's fades and armour switch to.
  platform::render::Shader::Add("Custom/Other/UnlitTrans",
                                {{"_Color", platform::render::ShaderPropertyType::Color},
                                 {"_MainTex", platform::render::ShaderPropertyType::Texture}});
  platform::render::Shader::Add("Custom/Other/tiles(Flow)",
                                {{"_Color", platform::render::ShaderPropertyType::Color},
                                 {"_FlowTex", platform::render::ShaderPropertyType::Texture},
                                 {"_Height", platform::render::ShaderPropertyType::Float},
                                 {"_FlowColor", platform::render::ShaderPropertyType::Color}});
  assets_[ViewTemplatePath("Dialog.prefab")] = MakeDialogTemplate();
  assets_[ViewTemplatePath("BattleResult.prefab")] = MakeBattleResultTemplate();
  assets_[ViewTemplatePath("Feature.prefab")] = MakeFeatureTemplate();
  RegisterScene("B01");

  const std::vector<std::string> mechaClips(std::begin(kMechaClips), std::end(kMechaClips));
  AddMecha(std::string(KitPaths::atkMecha), mechaClips);
  AddMecha(std::string(KitPaths::hurtMecha), mechaClips);
  // The same path is stored once with each kind of slash, because the lookup compares text exactly
  // and treats the two as different assets. These mechas are built without the def1 and def2
  // nodes.
  AddMecha("Assets/Model/Torvek/TORVEK_MOD0001/TORVEK_MOD0001_A/BIP.prefab", mechaClips, false);
  AddMecha("Assets\\Model\\Torvek\\TORVEK_MOD0001\\TORVEK_MOD0001_A\\BIP.prefab", mechaClips, false);
  AddCameraRig(std::string(KitPaths::showCamera), {"show_1", "cam_1"});
  AddCameraRig(std::string(KitPaths::weaponCamera), {"cam_1", "cam_2"});

  {
    auto root = GameObject::CreateDetached("UIRoot");
    GameObject* cam = root->CreateChild("Camera");
    // Depth 10 ranks this camera above those of the camera rigs, which have depth 1.
    cam->AddComponent<platform::render::Camera>()->depth = 10;
    root->CreateChild("Container_UI");
    assets_[std::string(Define::uiDir) + "UIRoot.prefab"] = root;
  }
  {
    auto root = GameObject::CreateDetached("SoftShadow");
    GameObject* projector = root->CreateChild("Projector");
    projector->AddComponent<platform::render::ProjectedShadow>();
    projector->AddComponent<FollowWorldPos>();
    assets_["Assets/Effect/Torvek/SoftShadow.prefab"] = root;
  }
  // Names are given without their folder, as AddEffect turns them into full asset paths. These are
  // in stock whatever the test itself adds.
  for (std::string_view fx : {"UI/UICameraColor", "Skill/Lizihua1", "Skill/Lizihua2", "Skill/50003a2"}) AddEffect(fx);
  AddSound(PlayBattleAni::SoundAssetPath("hurt_sky2"));
  AddSound("Assets/Audio/Scene/battle.mp3", 60);

  // The source captures this, so the kit must stay at the same address while it is installed. The
  // request is noted before the lookup, so loads that find nothing are counted as well. The result
  // is a plain pointer, and the kit keeps the asset.
  platform::EditorAssets::SetSource([this](std::string_view path) -> platform::Object* {
    requests_.emplace_back(path);
    return Find(path);
  });
}

// Takes the source away before the kit is gone, as it would otherwise point at a dead object. It
// clears whatever source is set, so only one kit should be alive at a time.
StageKit::~StageKit() { platform::EditorAssets::SetSource({}); }

// Builds a skinned body under Bip001 and a plain mesh weapon beside it, giving tests both renderer
// kinds. An asset already stored under the path is replaced. The returned pointer is for adjusting
// the template and is valid until its entry is replaced or removed.
GameObject* StageKit::AddMecha(std::string path, const std::vector<std::string>& clips, bool guardNodes) {
  auto root = GameObject::CreateDetached("BIP");
  AddClips(root->AddComponent<platform::anim::Animation>(), clips);
  GameObject* body = root->CreateChild("Bip001");
  AddRenderer(body->CreateChild("body"), true, 1);
  AddRenderer(root->CreateChild("weapon"), false, 1);
  if (guardNodes) {
    // The guard nodes exist but start switched off, so a test can tell when something turns them
    // on.
    for (const char* name : {"def1", "def2"}) body->CreateChild(name)->SetActive(false);
  }
  // Taken before the move, which leaves root empty.
  GameObject* raw = root.get();
  assets_[std::move(path)] = std::move(root);
  return raw;
}

// The animation and the camera sit on the same root object. An empty clip list is fine and gives a
// rig that has nothing to play.
GameObject* StageKit::AddCameraRig(std::string path, const std::vector<std::string>& clips) {
  auto root = GameObject::CreateDetached("CameraRig");
  AddClips(root->AddComponent<platform::anim::Animation>(), clips);
  root->AddComponent<platform::render::Camera>()->depth = 1;
  root->CreateChild("lens");
  GameObject* raw = root.get();
  assets_[std::move(path)] = std::move(root);
  return raw;
}

// The full name makes the path, but the object is named by the last part only: "Skill/Lizihua1"
// gives an object called "Lizihua1".
GameObject* StageKit::AddEffect(std::string_view name) {
  const std::string path = PlayBattleAni::EffectAssetPath(name);
  const size_t slash = name.rfind('/');
  auto root = GameObject::CreateDetached(std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)));
  root->CreateChild("Rotation");
  GameObject* raw = root.get();
  assets_[path] = std::move(root);
  return raw;
}

void StageKit::AddSound(std::string path, float seconds) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // "Assets/Audio/Scene/battle.mp3" has its last slash at 18 and its dot at 25, so 25 - 18 - 1 = 6
  // characters from 19 on give "battle". Without a slash, npos + 1 wraps to 0 and the name starts
  // at the beginning. It must be cut out before the path is moved away in the next statement.
  std::string name = path.substr(slash + 1, dot == std::string::npos ? std::string::npos : dot - slash - 1);
  assets_[std::move(path)] = platform::AudioClip::Create(std::move(name), seconds);
}

// A null asset is stored but counts as missing, since Has and Find see only a null pointer.
void StageKit::AddAsset(std::string path, std::shared_ptr<platform::Object> asset) {
  assets_[std::move(path)] = std::move(asset);
}

bool StageKit::Has(std::string_view path) const { return Find(path) != nullptr; }

// Removing an unknown path does nothing. For a known one, the template dies here unless someone
// else shares it.
void StageKit::Remove(std::string_view path) {
  if (auto it = assets_.find(path); it != assets_.end()) assets_.erase(it);
}

// The paths are those of templates the constructor has stocked, so the weapon can be loaded
// without further setup. It has no cut-scenes of its own.
std::shared_ptr<BattleAniWeaponData> StageKit::Weapon(int32_t id, int32_t targetNum) const {
  auto weapon = std::make_shared<BattleAniWeaponData>();
  weapon->id = id;
  weapon->name = "kit weapon";
  weapon->atkMechaPath = KitPaths::atkMecha;
  weapon->hurtMechaPath = KitPaths::hurtMecha;
  weapon->showCameraPath = KitPaths::showCamera;
  weapon->weaponCameraPath = KitPaths::weaponCamera;
  weapon->targetNum = targetNum;
  return weapon;
}

// The function runs when the scene is loaded, not here, and builds new objects each time. It
// captures nothing, so it does not depend on the kit. The objects differ on purpose in shape: two
// materials on one, a tag on another, a renderer on a child, and one that is inactive.
void StageKit::RegisterScene(std::string name) {
  platform::SceneManager::RegisterScene(std::move(name), [](const platform::Scene&) {
    AddRenderer(GameObject::Create("Ground"), false, 1);
    AddRenderer(GameObject::Create("Sea"), false, 2);
    GameObject* tree = GameObject::Create("Tree");
    AddRenderer(tree, false, 1);
    tree->set_tag("NoStaticCombine");
    GameObject* rock = GameObject::Create("Rocks");
    AddRenderer(rock->CreateChild("Rock"), false, 1);
    GameObject::Create("Hidden")->SetActive(false);
  });
}

void StageKit::LoadScene(std::string_view name) {
  (void)platform::SceneManager::LoadScene(name);
  // Finishes the load within the call, so the scene's objects are there when it returns and no
  // frame is needed.
  platform::SceneManager::CompletePendingLoads();
}

PlayBattleAni::LuaConfigMap StageKit::ConfigMap(std::string_view chunk) {
  // The chunk becomes the body of a function, so it has to return a table itself: "return {[3] =
  // {}}" yields a map with the one key 3. The global is overwritten by the next call.
  lua_.DoString(std::string("kit_configs = (function() ") + std::string(chunk) + " end)()");
  PlayBattleAni::LuaConfigMap out;
  const platform::lua::LuaTable all = lua_.GetTable("kit_configs");
  for (const auto& [key, value] : all.Entries()) {
    const auto* id = std::get_if<double>(&key);
    const auto* ref = std::get_if<platform::lua::LuaRef>(&value);
    // Lua numbers arrive as doubles and are cut to whole ids. Entries with another kind of key, or
    // with a plain value in place of a table, are skipped without an error.
    if (id != nullptr && ref != nullptr) out[static_cast<int32_t>(*id)] = platform::lua::LuaTable(*ref);
  }
  return out;
}

// Compares the text exactly, so the two slash forms of one path are counted apart. Failed loads
// count too.
int StageKit::CallsFor(std::string_view path) const {
  int n = 0;
  for (const auto& r : requests_) n += r == path ? 1 : 0;
  return n;
}

platform::Object* StageKit::Find(std::string_view path) const {
  auto it = assets_.find(path);
  return it == assets_.end() ? nullptr : it->second.get();
}

}  // namespace Vexor::BattleAniEditor::testing
