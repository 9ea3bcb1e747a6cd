// The staging half of Play: the scene config, the map root, the stage nodes,
// the cameras, the audio objects, the attacker and its defenders.

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "effects/CameraBehaviours.h"
#include "effects/Followers.h"
#include "effects/PostEffects.h"
#include "framework/Tools.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/ObjectSearch.h"
#include "platform/core/Parse.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Text.h"
#include "platform/render/Light.h"
#include "platform/render/ProjectedShadow.h"
#include "platform/render/Renderer.h"
#include "platform/render/StaticBatchingUtility.h"
#include "settings/Debug.h"
#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using platform::lua::LuaTable;
using platform::lua::LuaValue;

namespace {

constexpr std::string_view kDialogTitle = "提示";
constexpr std::string_view kDialogOk = "确定";

// A config value as its text: strings as they stand, numbers in Lua's form,
// anything else (or nothing) as "".
std::string ConfigText(const LuaTable& tb, std::string_view key) {
  // Anything that is not a table reads as if the key were absent, so callers get "" and need no
  // check of their own.
  if (!tb.isTable()) return "";
  const auto value = tb.TryGet<LuaValue>(key);
  if (!value) return "";
  if (const auto* s = std::get_if<std::string>(&*value)) return *s;
  // The key is read a second time, now as a string, so that the number takes Lua's own text form.
  // Any other type falls through to "".
  if (std::holds_alternative<double>(*value)) return tb.TryGet<std::string>(key).value_or("");
  return "";
}

// Used for the log line in Play. A value outside the three named ones leaves the switch and prints
// as its number, so a bad code still shows up in the log.
std::string SuppyTypeName(SuppyType t) {
  switch (t) {
    case SuppyType::None: return "None";
    case SuppyType::Attack: return "Attack";
    case SuppyType::Defend: return "Defend";
  }
  return std::to_string(Value(t));
}

// Same scheme as SuppyTypeName: named values as words, the rest as numbers.
std::string AniDataTypeName(AniDataType t) {
  switch (t) {
    case AniDataType::Normal: return "Normal";
    case AniDataType::SupplyAtk: return "SupplyAtk";
    case AniDataType::SupplyDefend: return "SupplyDefend";
  }
  return std::to_string(Value(t));
}

// The template of a project path, or the error that stops the staging.
GameObject* LoadTemplate(std::string_view path, std::string_view what) {
  // The null result is turned into an exception here, so the staging steps can use the returned
  // template without testing it. Play lets the error through with startPlay still false.
  auto* tpl = Vexor::Tools::LoadAssetAtPath<GameObject>(path);
  if (tpl == nullptr)
    throw PlayBattleAniError("the " + std::string(what) + " template \"" + std::string(path) + "\" cannot be loaded");
  return tpl;
}

// The original may be a loaded template or an object already on the stage: StageCameras copies its
// finished camera this way and StageMechas the first defender. Whatever was added to a live object
// beforehand is therefore in its copy too.
GameObject* NewInstance(GameObject* original, std::string_view what) {
  GameObject* copy = platform::Instantiate(original);
  if (copy == nullptr) throw PlayBattleAniError("the " + std::string(what) + " cannot be instantiated");
  return copy;
}

// Looks at the top object and not at its children, so a rig whose clip player sits deeper is
// refused.
platform::anim::Animation* ClipPlayerOf(GameObject* go, std::string_view what) {
  auto* ani = go->GetComponent<platform::anim::Animation>();
  if (ani == nullptr) throw PlayBattleAniError("the " + std::string(what) + " has no clip player on its top object");
  return ani;
}

// Element 1 of a light list: three decimal numbers separated by commas.
Vector3 LightValue(const LuaTable& tb, std::string_view key) {
  // A missing table, a missing key and a value of another type all end in the same error below.
  // The pointer taken from the value points into it, so the value has to stay in scope while the
  // pointer is used.
  const auto value = tb.isTable() ? tb.TryGet<LuaValue>(key) : std::nullopt;
  const auto* ref = value ? std::get_if<platform::lua::LuaRef>(&*value) : nullptr;
  if (ref == nullptr || ref->type() != LUA_TTABLE)
    throw PlayBattleAniError("battle scene config: \"" + std::string(key) + "\" is missing or not a list");
  const std::string text = LuaTable(*ref).TryGet<std::string>(1).value_or("");
  float parts[3] = {};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // After the last piece, start is set one past the end of the text, and that is how this test
    // knows the text ran out. "1,2" gives "1", then "2" with start 4 against a size of 3, so the
    // third round throws. A fourth number is never looked at: "1,2,3,4" reads as 1, 2, 3.
    if (start > text.size())
      throw PlayBattleAniError("battle scene config: \"" + std::string(key) + "\" value \"" + text +
                               "\" has fewer than three numbers");
    const size_t comma = text.find(',', start);
    const std::string_view part =
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto number = platform::ParseFloat(part);
    if (!number)
      throw PlayBattleAniError("battle scene config: \"" + std::string(key) + "\" value \"" + text +
                               "\" is not three decimal numbers");
    parts[i] = *number;
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
  }
  return {parts[0], parts[1], parts[2]};
}

}  // namespace

// Order matters throughout. The terrain pair comes first because the scene choice depends on it,
// then the scene, the map root, the nodes, and last the cameras, audio and mechas that hang on
// those nodes. Events and total time follow once the stage stands, and startPlay is set at the
// very end, so a return or an exception on the way leaves Update idle.
void PlayBattleAni::Play(const BattleAniData* _data, const BattleAniWeaponData* _weaponData, bool reversedPlay,
                         std::string_view zdScene, int32_t zdSceneID, bool isPause, const BattleAniData* _supplyAniData,
                         SuppyType _suppyType, int32_t _playHurtAniType, int32_t _playMissAniType,
                         bool _isPlaySameLandLand, bool _isPlayDeadAni, bool _isOpenBgm, int32_t _battleAniBgmType,
                         bool _isOpenBalckUI, const BattleDialogData* _dialogData, SimulateAction _simulateAction) {
  (void)isPause;  // has no effect, as the tool always had it
  if (_data == nullptr || _weaponData == nullptr) return;
  // Whatever stops this call leaves the player unarmed, never half-armed.
  startPlay = false;
  playing = false;
  try {
    data = _data->Clone();
    weaponId = _weaponData->id;
    if (_dialogData != nullptr) dialogData = _dialogData->Clone();

    // The nodes, cameras, sounds, shadows and mechas of the last run all hang below showGo, so
    // destroying it clears them together. The map root is not below it and survives for the next
    // run.
    if (auto* old = showGo.get()) platform::Object::Destroy(old);
    showGo.reset();

    atkType = _data->atk_type;
    // Turns the attack code into a terrain number for each side. AtkTypeOf in the timeline does
    // the reverse from hurtZW minus atkZW: Sky gives 1 and 3 here, and a difference of 2 leads
    // back to Sky. Change both together. An unknown code keeps the pair that was set before.
    switch (atkType) {
      case Value(BatttleAniAtkType::Sky): atkZW = 1, hurtZW = 3; break;
      case Value(BatttleAniAtkType::Down): atkZW = 1, hurtZW = 2; break;
      case Value(BatttleAniAtkType::Same):
        // Both sides share one terrain here, and the code alone does not say which: the flag picks
        // 2, otherwise it is 1.
        atkZW = _isPlaySameLandLand ? 2 : 1;
        hurtZW = atkZW;
        break;
      case Value(BatttleAniAtkType::Up): atkZW = 2, hurtZW = 1; break;
      case Value(BatttleAniAtkType::Sea): atkZW = 3, hurtZW = 1; break;
      case Value(BatttleAniAtkType::SeaLand): atkZW = 3, hurtZW = 2; break;
      case Value(BatttleAniAtkType::LandSea): atkZW = 2, hurtZW = 3; break;
      case Value(BatttleAniAtkType::SeaSea): atkZW = 3, hurtZW = 3; break;
      default: break;
    }

    // On false the user has already been told by a dialog, so the call just ends.
    if (!ChooseBattleScene(zdScene, zdSceneID)) return;
    // The stage is not built in the same call as the scene load; the dialog asks the user to start
    // again. On the next call the active scene has the wanted name and this test lets it through.
    // An empty name means staying in the current scene.
    if (!sceneName.empty() && sceneName != platform::SceneManager::GetActiveScene().name) {
      (void)platform::SceneManager::LoadScene(sceneName);
      Vexor::Tools::DisplayDialog(kDialogTitle, "正在切换场景,再试试", kDialogOk);
      return;
    }
    platform::render::RenderSettings::set_reflectionIntensity(1);

    suppyType = _suppyType;
    aniDataType = AniDataType::Normal;
    // The supply kinds are recognised by ids alone: weapon 1 with animation 1 is SupplyAtk, weapon
    // 1 with animation 2 is SupplyDefend, and anything else stays Normal.
    if (_weaponData->id == 1 && data->id == 1) aniDataType = AniDataType::SupplyAtk;
    if (_weaponData->id == 1 && data->id == 2) aniDataType = AniDataType::SupplyDefend;

    // Has to run before StageNodes: PrepareMapRoot gathers the parentless objects of the scene,
    // and a new showGo would be swept into the map with them. An existing root is reused and put
    // back at the origin, since ExcuteChangeBattleArea moves it during playback.
    if (!mapRootGo) PrepareMapRoot();
    mapRootGo->transform()->set_position(Vector3{});

    StageNodes();
    StageUiRoot();
    // The two sides face each other: the "me" side is turned 180 degrees about y and the other is
    // left unturned. With isMeAtk true the attacker gets 180 and the defender 0.
    const platform::Quaternion facingMe = platform::Quaternion::Euler(0, 180, 0);
    const platform::Quaternion atkFacing = data->isMeAtk ? facingMe : platform::Quaternion::identity();
    const platform::Quaternion hurtFacing = data->isMeAtk ? platform::Quaternion::identity() : facingMe;
    SetNodeZW();
    // An explicit supply type wins, and the data type decides only when the type is neither Attack
    // nor Defend. None with SupplyDefend goes to the defender's node, but Attack with SupplyDefend
    // goes to the attacker's.
    const bool besideDefender =
        suppyType == SuppyType::Defend || (suppyType != SuppyType::Attack && aniDataType == AniDataType::SupplyDefend);
    SetSameTransformInfo(suppyNode->transform(), (besideDefender ? hurtNode : atkNode)->transform());
    Debug::LogWarning(SuppyTypeName(suppyType) + "," + AniDataTypeName(aniDataType));

    StageCameras(*_weaponData, reversedPlay);
    StageAudio();
    // cameraNode hangs below atkNode, so this turns the weapon camera along with the attacker. The
    // supply node took its transform earlier, before these two rotations.
    atkNode->transform()->set_localRotation(atkFacing);
    hurtNode->transform()->set_localRotation(hurtFacing);
    StageMechas(*_weaponData);
  } catch (const PlayBattleAniError&) {
    // Passed on as it is, so that the handler below does not wrap its message a second time.
    throw;
  } catch (const std::exception& e) {
    // A Lua value that does not read, for one: still the player's one error.
    throw PlayBattleAniError(std::string("staging stopped: ") + e.what());
  }

  // Runs outside the try block, so an error from here reaches the caller in its own type. The
  // player is still unarmed at this point.
  PrepareEvents(_supplyAniData, _playHurtAniType, _playMissAniType, _isPlayDeadAni, _isOpenBalckUI);
  mIsOpenBgm = _isOpenBgm;
  if (_isOpenBgm) {
    mBattleAniBgmType = _battleAniBgmType;
    // Must come after StageAudio, which empties the sound table that Update searches for the
    // music.
    LoadBgmAsset(_battleAniBgmType);
  }
  // Update compares this with the elapsed time to end the playback: a length of 5 with a shift of
  // 1.5 ends it after 6.5.
  totallTime = data->totallTime + supplyShift_;
  Debug::LogWarning("TotallTime:" + platform::ToText(totallTime));
  Debug::LogWarning("Play");
  mSimulateAction = std::move(_simulateAction);
  // Arms the player. With playing still false, the next Update takes its own time as the start, so
  // the time spent on staging does not count.
  startPlay = true;
  playing = false;
  isReversedPlay = reversedPlay;
}

// Fills battleSceneTb, sceneName and isTurnScene from one config row. A known id is taken first,
// then a scene given by path, then the active scene, then any row that suits the terrains. Returns
// false, after a dialog, when no row is left.
bool PlayBattleAni::ChooseBattleScene(std::string_view zdScene, int32_t zdSceneID) {
  sceneName.clear();
  battleSceneTb = LuaTable();
  // A listed id is taken at its word: the terrain check that the other ways go through is not
  // made.
  if (auto it = scene_cfg_dic.find(zdSceneID); it != scene_cfg_dic.end()) {
    battleSceneTb = it->second;
    sceneName = ConfigText(battleSceneTb, "path");
    isTurnScene = Vexor::Tools::StrToInt(ConfigText(battleSceneTb, "turn")) > 0;
    return true;
  }
  // The flags are opposite because exactly one side is "me". A row qualifies only if it offers the
  // attacker's terrain for the one and the defender's for the other.
  const std::string atkKey = GetZWName(atkZW, data->isMeAtk);
  const std::string hurtKey = GetZWName(hurtZW, !data->isMeAtk);
  const auto qualifies = [&](const LuaTable& tb) { return HasBattleZW(atkKey, tb) && HasBattleZW(hurtKey, tb); };

  std::vector<LuaTable> candidates;
  if (!zdScene.empty() && zdScene.find(".orbis") != std::string_view::npos) {
    // Cuts the bare scene name out of the path, from the last slash to the first dot after it:
    // "Maps/Sea01.orbis" gives "Sea01". A path without a slash is used from its start.
    std::string_view last = zdScene.substr(zdScene.rfind('/') == std::string_view::npos ? 0 : zdScene.rfind('/') + 1);
    sceneName = std::string(last.substr(0, last.find('.')));
    for (const auto& [id, tb] : scene_cfg_dic)
      if (qualifies(tb) && ConfigText(tb, "path") == sceneName) candidates.push_back(tb);
  } else {
    // Rows for the scene already open are tried first, because they need no scene load and no
    // second start. The whole table is searched only when none of them suits.
    const std::string active = platform::SceneManager::GetActiveScene().name;
    for (const auto& [id, tb] : scene_cfg_dic)
      if (qualifies(tb) && ConfigText(tb, "path") == active) candidates.push_back(tb);
    if (candidates.empty()) {
      for (const auto& [id, tb] : scene_cfg_dic) {
        Debug::LogWarning(ConfigText(tb, "path"));
        Debug::LogWarning(atkKey + "," + hurtKey);
        if (qualifies(tb)) candidates.push_back(tb);
      }
    }
  }
  if (candidates.empty()) {
    // sceneName is filled at this point only if a scene path was given, which decides between "no
    // suitable scene" and "this scene cannot be used".
    Vexor::Tools::DisplayDialog(
        kDialogTitle, sceneName.empty() ? std::string("没有合适场景!!!") : "场景:" + sceneName + "不能作为演示",
        kDialogOk);
    return false;
  }
  // The index relies on Range leaving out its upper bound: three candidates must give 0, 1 or 2. A
  // single candidate needs no draw.
  const int pick = candidates.size() == 1 ? 0 : platform::Random::Range(0, static_cast<int>(candidates.size()));
  battleSceneTb = candidates[static_cast<size_t>(pick)];
  isTurnScene = Vexor::Tools::StrToInt(ConfigText(battleSceneTb, "turn")) > 0;
  // Read again from the chosen row, since the search without a given scene has left the name empty
  // so far.
  sceneName = ConfigText(battleSceneTb, "path");
  return true;
}

// Puts the whole scene under one object, so that the timeline can shift the map past the fighters
// by moving a single transform. Objects that can be batched go below a child of that root and are
// combined there.
void PlayBattleAni::PrepareMapRoot() {
  GameObject* root = GameObject::Create("MapRoot");
  GameObject* batch = GameObject::Create("static_batch");
  mapRootGo = root;
  SetParent(batch->transform(), root->transform(), Vector3{}, Vector3{});
  std::vector<GameObject*> collected;
  for (GameObject* go : platform::FindActiveSceneObjects()) {
    // The root is itself among the scene's objects and must not become its own parent. The batch
    // object already has a parent, so the next test leaves it where it is.
    if (go == root) continue;
    if (go->transform()->parent() == nullptr) go->transform()->SetParent(root->transform(), true);
    auto* renderer = go->GetComponent<platform::render::Renderer>();
    if (renderer != nullptr && renderer->sharedMaterials().size() == 1 && !go->CompareTag("NoStaticCombine"))
      collected.push_back(go);
  }
  // Moved only after the walk has ended, so the parent tests above see the scene's own hierarchy.
  // Combine then needs all of them in place below the batch object.
  for (GameObject* go : collected) go->transform()->SetParent(batch->transform(), true);
  platform::render::StaticBatchingUtility::Combine(batch);
}

void PlayBattleAni::StageNodes() {
  // The two arrays are matched by index: a new node needs its name and its handle at the same
  // position in both.
  const char* names[] = {"ShowGo",     "atkNode",          "hurtNode",        "suppyNode",
                         "cameraNode", "cameraOffsetNode", "suppyCameraNode", "suppyCameraOffsetNode"};
  GameObjectRef* refs[] = {&showGo,     &atkNode,          &hurtNode,        &suppyNode,
                           &cameraNode, &cameraOffsetNode, &suppyCameraNode, &suppyCameraOffsetNode};
  for (size_t i = 0; i < std::size(names); ++i) *refs[i] = GameObject::Create(names[i]);
  SetParent(atkNode.get(), showGo.get());
  SetParent(hurtNode.get(), showGo.get());
  SetParent(suppyNode.get(), showGo.get());
  // The camera nodes come in pairs, so that two movements can add up: ExcuteTransform places
  // cameraNode, while ExcuteCameraTargetAni plays its clip on the offset node below it.
  SetParent(cameraNode.get(), atkNode.get());
  SetParent(cameraOffsetNode.get(), cameraNode.get());
  SetParent(suppyCameraNode.get(), suppyNode.get());
  SetParent(suppyCameraOffsetNode.get(), suppyCameraNode.get());
}

void PlayBattleAni::StageUiRoot() {
  GameObject* ui = NewInstance(LoadTemplate(std::string(Define::uiDir) + "UIRoot.prefab", "UI root"), "UI root");
  ui->transform()->SetParent(showGo->transform(), true);
  // The container and the UI camera are optional. Without them the handles stay empty, and the
  // timeline tests uiCamera before using it.
  Transform* container = ui->transform()->Find("Container_UI");
  ContainerGo = container ? container->gameObject() : nullptr;
  uiCamera = ui->GetComponentInChildren<platform::render::Camera>(true);
}

// The weapon rig supplies the main camera, and the show rig lives just long enough to hand over
// its clips. The supply and overlay cameras are copies of the finished main camera object.
void PlayBattleAni::StageCameras(const BattleAniWeaponData& weapon, bool reversedPlay) {
  GameObject* showRig = NewInstance(LoadTemplate(weapon.showCameraPath, "show camera rig"), "show camera rig");
  platform::anim::Animation* showAni = ClipPlayerOf(showRig, "show camera rig");
  GameObject* weaponRig = NewInstance(LoadTemplate(weapon.weaponCameraPath, "weapon camera rig"), "weapon camera rig");
  weaponCameraAni = ClipPlayerOf(weaponRig, "weapon camera rig");
  mainCamera = weaponRig->GetComponentInChildren<platform::render::Camera>(true);
  if (!mainCamera) throw PlayBattleAniError("the weapon camera rig \"" + weapon.weaponCameraPath + "\" has no camera");
  GameObject* cameraGo = mainCamera->gameObject();
  // The flip and the blur effect go on before the copies below are made, so the supply and overlay
  // cameras carry them as well.
  if (reversedPlay) cameraGo->AddComponent<MirrorFlipCamera>();
  effectCom = cameraGo->AddComponent<BlurAndColorEffect>();
  for (platform::anim::AnimationState* state : showAni->states()) {
    // On a name clash the weapon rig's own clip stays. The clips are held by shared pointers, so
    // they outlast the show rig destroyed below.
    if (weaponCameraAni->GetState(state->name()) == nullptr && state->sharedClip())
      weaponCameraAni->AddClip(state->sharedClip(), state->name());
  }
  platform::Object::Destroy(showRig);

  // This copies the camera object and not the whole rig, so the camera object must carry a clip
  // player itself or the staging stops here. It is copied before the overlay is attached, which
  // would otherwise come along.
  GameObject* supplyGo = NewInstance(cameraGo, "supply camera");
  suppyCamera = supplyGo->GetComponent<platform::render::Camera>();
  suppyCameraAni = ClipPlayerOf(supplyGo, "supply camera");
  SetParent(weaponCameraAni->transform(), cameraOffsetNode->transform(), Vector3{}, Vector3{});
  SetParent(suppyCameraAni->transform(), suppyCameraOffsetNode->transform(), Vector3{}, Vector3{});

  GameObject* overlay = NewInstance(cameraGo, "overlay camera");
  // The overlay is a child of the main camera and moves with it, so it needs no clip player of its
  // own.
  if (auto* ani = overlay->GetComponent<platform::anim::Animation>()) platform::Object::Destroy(ani);
  newCamera = overlay->GetComponent<platform::render::Camera>();
  newCamera->targetTexture.reset();
  newCamera->clearFlags = platform::render::CameraClearFlags::Depth;
  // Half a step above the main camera so that it draws after it: a main depth of 1 gives 1.5.
  // Clearing depth alone keeps the main picture beneath the "OnGrid" objects.
  newCamera->depth = mainCamera->depth + 0.5f;
  newCamera->cullingMask = platform::LayerMask::GetMask("OnGrid");
  if (auto* view = uiRt_newCamera.get()) view->SetActive(true);
  SetParent(overlay, cameraGo);
  Transform* overlayTr = overlay->transform();
  // The index climbs while children are being destroyed, so this relies on Destroy leaving the
  // child list as it is until the loop ends.
  for (int i = 0; i < overlayTr->childCount(); ++i) platform::Object::Destroy(overlayTr->GetChild(i)->gameObject());
  newCamera->set_enabled(false);
}

void PlayBattleAni::StageAudio() {
  soundAssetDic.clear();
  GameObject* audio = GameObject::Create("Audio Manager");
  audioManager = audio;
  SetParent(audio, showGo.get());
  audio->AddComponent<platform::audio::AudioListener>();
  AudioSourceRef* sources[] = {&bgmAudioSource, &soundAudioSource, &voiceAudioSource};
  for (AudioSourceRef* source : sources) {
    auto* s = audio->AddComponent<platform::audio::AudioSource>();
    s->playOnAwake = false;
    // Of the three sources only the music repeats. The comparison is between addresses of the
    // handles, not between the sources they hold.
    s->loop = source == &bgmAudioSource;
    *source = s;
  }
}

// The copies of the defender and the shadows are made first, then all are placed below their
// nodes, and hiding comes last.
void PlayBattleAni::StageMechas(const BattleAniWeaponData& weapon) {
  GameObject* atk = NewInstance(LoadTemplate(weapon.atkMechaPath, "attacker"), "attacker");
  atkMech = atk;
  // A weapon without a defender of its own falls back to the player's current hurtMechaPath.
  const std::string& defenderPath = weapon.hurtMechaPath.empty() ? hurtMechaPath : weapon.hurtMechaPath;
  GameObject* hurt = NewInstance(LoadTemplate(defenderPath, "defender"), "defender");
  hurtMech = hurt;

  // Both light values must be read before the first SetupShadow call, which turns and offsets the
  // shadow with them.
  lightPos = LightValue(battleSceneTb, "lightpos");
  lightAng = LightValue(battleSceneTb, "lightang");

  GameObject* shadowTpl = LoadTemplate(softShadowPath, "shadow");
  GameObject* atkShadow = NewInstance(shadowTpl, "shadow");
  atkMechShadow = atkShadow;
  atkShadow->transform()->SetParent(showGo->transform(), true);
  SetupShadow(atk, atkShadow);

  // Emptied first, because the code below and the timeline take a set handle as the sign that an
  // assisting mecha is on stage.
  suppyBeforeMech.reset();
  suppyBeforeMechAni.reset();
  if (aniDataType != AniDataType::Normal || suppyType != SuppyType::None) {
    // The assisting mecha's path has always been stored with back-slashes.
    static constexpr std::string_view kAssistPath =
        "Assets\\Model\\Torvek\\TORVEK_MOD0001\\TORVEK_MOD0001_A\\BIP.prefab";
    suppyBeforeMech = NewInstance(LoadTemplate(kAssistPath, "assisting mecha"), "assisting mecha");
  }

  // Keeps at least one defender and at most six: 0 becomes 1 and 9 becomes 6. The three lists
  // below are sized by the same n and share one index.
  const int n = std::clamp(weapon.targetNum, 1, 6);
  hurtMechs.assign(static_cast<size_t>(n), GameObjectRef{});
  hurtMechAnis.assign(static_cast<size_t>(n), ClipPlayerRef{});
  hurtMechShadows.assign(static_cast<size_t>(n), GameObjectRef{});
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    // Entry 0 is the defender itself and not a copy, so hurtMech and hurtMechs[0] are the same
    // object. SetActive in the timeline builds on that.
    GameObject* mech = i == 0 ? hurt : NewInstance(hurt, "defender");
    hurtMechs[i] = mech;
    GameObject* shadow = NewInstance(shadowTpl, "shadow");
    shadow->transform()->SetParent(showGo->transform(), true);
    hurtMechShadows[i] = shadow;
    SetupShadow(mech, shadow);
    SetLayer(mech);
    hurtMechAnis[i] = mech->GetComponent<platform::anim::Animation>();
  }
  // The shadows are built in any case and merely hidden, so their handles are valid whichever way
  // the switch stands.
  if (!isOpenMechaShadow) {
    atkShadow->SetActive(false);
    for (auto& shadow : hurtMechShadows)
      if (auto* s = shadow.get()) s->SetActive(false);
  }
  SetLayer(atk);
  atkMechAni = atk->GetComponent<platform::anim::Animation>();
  hurtMechAni = hurt->GetComponent<platform::anim::Animation>();
  if (auto* assist = suppyBeforeMech.get()) {
    SetLayer(assist);
    suppyBeforeMechAni = assist->GetComponent<platform::anim::Animation>();
  }
  // Two or more defenders always count as a multiple target; with a single one the weapon's flag
  // decides.
  isMutsTarget = n < 2 ? weapon.isMultTarget : true;
  SetParent(atk, atkNode.get());
  if (auto* assist = suppyBeforeMech.get()) {
    SetParent(assist, suppyNode.get());
    assist->SetActive(false);
  }

  if (!weapon.hurtMechaPath.empty()) {
    for (const auto& [id, row] : mecha_cfg_dic) {
      const std::string path = ConfigText(row, "path");
      // A row matches when its path occurs anywhere in the weapon's path. The loop goes on after a
      // match, so the last matching row sets the id and the offset.
      if (weapon.hurtMechaPath.find(path) == std::string::npos) continue;
      hurtMechaId = Vexor::Tools::StrToInt(ConfigText(row, "ID"));
      hurtMechaOffset = Vexor::Tools::StrToVector3(ConfigText(row, "hurt"));
    }
  }
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const Vector3 pos = GetRealMechaPos(GetMulTargetPos(static_cast<int32_t>(i), n, isMutsTarget, weapon.zwSolution));
    SetParent(hurtMechs[i]->transform(), hurtNode->transform(), pos, Vector3{});
  }
  // The first defender and, below, the attacker and both camera rigs start hidden. The clip events
  // switch them on when they first play something on them.
  hurt->SetActive(false);
  for (ClipPlayerRef* ani : {&atkMechAni, &weaponCameraAni, &suppyCameraAni})
    if (auto* a = ani->get()) a->gameObject()->SetActive(false);
}

// Works on the first child of the shadow object: the projector and the follower are looked for
// there, and either may be missing. The follower is aimed at the mecha's "Bip001" node, so the
// shadow goes with the skeleton and not with the top object.
void PlayBattleAni::SetupShadow(GameObject* mech, GameObject* shadow) {
  Transform* str = shadow->transform();
  if (str->childCount() == 0) throw PlayBattleAniError("the shadow template \"" + softShadowPath + "\" has no child");
  GameObject* c = str->GetChild(0)->gameObject();
  c->transform()->set_eulerAngles(lightAng);
  if (auto* projector = c->GetComponent<platform::render::ProjectedShadow>()) projector->SetTarget(mech->transform());
  if (auto* follow = c->GetComponent<FollowWorldPos>()) {
    follow->m_Offset = lightPos;
    follow->m_Target = mech->transform()->Find("Bip001");
  }
}

}  // namespace Vexor::BattleAniEditor
