// The playing side of the preview: the frame clock, the elapsed-time label,
// the dispatch by type code and the motion codes 1 to 9, with the stage
// helpers they share with the effect codes.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "effects/Followers.h"
#include "framework/Tools.h"
#include "framework/TweenManager.h"
#include "platform/core/Rect.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "settings/Debug.h"
#include "tools/battle_anim/AniCure.h"
#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using platform::anim::Animation;

namespace {

// Update and OnGUI both read this clock, so the label and the events agree on the elapsed time.
float Now() { return static_cast<float>(platform::Time::time()); }

// The state's own mode counts first, and the clip is asked only when that mode is Default. A
// Default state with a looping clip loops; a state with another explicit mode does not, whatever
// its clip says.
bool Loops(const platform::anim::AnimationState& state) {
  platform::anim::WrapMode mode = state.wrapMode;
  if (mode == platform::anim::WrapMode::Default && state.clip() != nullptr) mode = state.clip()->wrapMode;
  return mode == platform::anim::WrapMode::Loop;
}

// The attack geometry of a terrain pair, or 0 for a pair with none (the
// caller keeps the one it has).
int32_t AtkTypeOf(int32_t atkZW, int32_t hurtZW) {
  constexpr int32_t kSky = Value(BatttleAniMechaZWType::Sky);
  constexpr int32_t kGround = Value(BatttleAniMechaZWType::Ground);
  constexpr int32_t kSea = Value(BatttleAniMechaZWType::Sea);
  // A difference of whole terrains: done in 64 bits so that any pair of
  // numbers from a file subtracts without overflow.
  switch (static_cast<int64_t>(hurtZW) - atkZW) {
    case -2: return Value(BatttleAniAtkType::Sea);
    case -1:
      if (atkZW == kGround) return Value(BatttleAniAtkType::Up);
      if (atkZW == kSea) return Value(BatttleAniAtkType::SeaLand);
      return 0;
    // Sea against sea has a code of its own, while the other equal pairs share Same.
    case 0: return atkZW == kSea ? Value(BatttleAniAtkType::SeaSea) : Value(BatttleAniAtkType::Same);
    case 1:
      if (atkZW == kSky) return Value(BatttleAniAtkType::Down);
      if (atkZW == kGround) return Value(BatttleAniAtkType::LandSea);
      return 0;
    case 2: return Value(BatttleAniAtkType::Sky);
    default: return 0;
  }
}

// Walks depth first, the start node included, and goes on below a match, so nested nodes of the
// same name are all found, parents before children.
void CollectNodes(Transform* tr, std::string_view nodeName, std::vector<Transform*>& out) {
  if (tr->gameObject()->name() == nodeName) out.push_back(tr);
  for (int i = 0; i < tr->childCount(); ++i) CollectNodes(tr->GetChild(i), nodeName, out);
}

}  // namespace

// ---- The frame clock.

void PlayBattleAni::Update() {
  if (!startPlay) return;
  const float now = Now();
  // The first frame after Play only sets the start time and starts the music. Events wait for the
  // next frame, even those with a start time of 0.
  if (!playing) {
    playing = true;
    time = now;
    if (mIsOpenBgm && bgmAudioSource) {
      auto found = soundAssetDic.find(GetBgmAssetName(mBattleAniBgmType));
      // Music that was not loaded is skipped without an error, and the playback goes on in
      // silence.
      if (found != soundAssetDic.end() && found->second) {
        bgmAudioSource->clip = found->second;
        bgmAudioSource->Play();
      }
    }
  } else if (const float elapsed = now - time; std::any_of(aniEvents.begin(), aniEvents.end(), [&](const EventPtr& e) {
               return e != nullptr && e->startTime <= elapsed;
             })) {
    // The walk reads a copy: an event may end the playback or start a new
    // one, which replaces the list. Either stops the walk; the events of the
    // new list are then left for its own clock.
    const EventList walk = aniEvents;
    // Plain pointers are enough here, because the copied list keeps the events alive until the
    // function returns.
    std::vector<const BaseEvent*> ran;
    for (const EventPtr& e : walk) {
      // An event runs on the first frame at or after its time: with frames at 0.98 and 1.03, one
      // set for 1.0 runs at 1.03. Several that are due together run in list order, not by start
      // time.
      if (e == nullptr || e->startTime > elapsed) continue;
      // Noted before the event runs, so that one that throws is removed with the others.
      ran.push_back(e.get());
      try {
        ExcuteEvent(e.get());
      } catch (const std::exception& ex) {
        // One broken event must not stop the timeline, nor run again.
        Debug::LogError(
            "ExcuteEvent type " + std::to_string(e->type) + " at " + platform::ToText(e->startTime) + ": " + ex.what(),
            this);
      }
      // PlayEnd clears both flags, and a new Play leaves playing false until the next frame, so
      // this catches either case.
      if (!startPlay || !playing) break;
    }
    // Removes just the events that ran. If a new Play has replaced the list, nothing of it is
    // lost: the old events are still alive in the copy, so no new event can share an address with
    // one that ran.
    std::erase_if(aniEvents, [&](const EventPtr& e) {
      return e == nullptr || std::find(ran.begin(), ran.end(), e.get()) != ran.end();
    });
    // After an end or a restart, the end check below would measure the wrong run.
    if (!startPlay || !playing) return;
  }
  // Checked after the events, so those due on the last frame still run. An elapsed time exactly
  // equal to the total does not end the playback yet.
  if (totallTime < now - time) PlayEnd();
}

void PlayBattleAni::OnGUI() {
  if (!startPlay || !playing) return;
  const float elapsed = Now() - time;
  // The colour is shared by all GUI drawing, so it goes back to white after the label, before the
  // callback gets its turn.
  platform::gui::GUI::color = platform::Color{0, 0, 1, 1};
  platform::gui::GUI::Label(platform::Rect(0, 0, 100, 50), platform::ToText(Tools::GetTwoFloatValue(elapsed)));
  platform::gui::GUI::color = platform::Color::white();
  // The callback gets the exact elapsed time, not the shortened value shown in the label.
  if (mSimulateAction) mSimulateAction(elapsed);
}

// Only stops the clock. The stage stays visible and unplayed events stay in the list, but Update
// returns at once until the next Play arms it again.
void PlayBattleAni::PlayEnd() {
  startPlay = false;
  playing = false;
  Debug::LogWarning("PlayEnd");
}

// ---- Dispatch.

void PlayBattleAni::ExcuteEvent(BaseEvent* aniEvent) {
  if (aniEvent == nullptr) return;
  // The type code picks the handler, and the cast then checks that the object really is of that
  // class. An event whose code and class disagree skips its handler without an error.
  switch (static_cast<BattleAniEventType>(aniEvent->type)) {
    case BattleAniEventType::CameraAni:
      if (auto* e = dynamic_cast<CameraAniEvent*>(aniEvent)) ExcuteCameraAni(*e);
      break;
    case BattleAniEventType::MechaAni:
      if (auto* e = dynamic_cast<MechaAniEvent*>(aniEvent)) ExcuteMechaAni(*e);
      break;
    case BattleAniEventType::MechaZW:
      if (auto* e = dynamic_cast<MechaZWChange*>(aniEvent)) ExcuteMechaZW(*e);
      break;
    case BattleAniEventType::Enable:
      if (auto* e = dynamic_cast<EnableEvent*>(aniEvent)) ExcuteEnable(*e);
      break;
    case BattleAniEventType::Transform:
      if (auto* e = dynamic_cast<TransformEvent*>(aniEvent)) ExcuteTransform(*e);
      break;
    case BattleAniEventType::ChangeBattleArea:
      if (auto* e = dynamic_cast<ChangeBattleAreaEvent*>(aniEvent)) ExcuteChangeBattleArea(*e);
      break;
    case BattleAniEventType::FollowNode:
      if (auto* e = dynamic_cast<FollowNodeEvent*>(aniEvent)) ExcuteFollowNode(*e);
      break;
    case BattleAniEventType::CameraTargetAni:
      if (auto* e = dynamic_cast<CameraTargetAniEvent*>(aniEvent)) ExcuteCameraTargetAni(*e);
      break;
    // These two have no handler of their own here, but they still reach ExcuteExtraType below.
    // Listing them keeps them out of the default case.
    case BattleAniEventType::MechaWY:
    case BattleAniEventType::AddCom: break;
    // Codes beyond the motion events are handed to the effect side.
    default: ExcuteEffectCode(*aniEvent); break;
  }
  // Runs for every event after its main handler, unless that handler threw.
  ExcuteExtraType(*aniEvent);
}

// ---- Helpers.

void PlayBattleAni::SetActive(GameObject* obj, bool active) {
  if (obj == nullptr || obj->activeSelf() == active) return;
  // The first defender stands for the group: switching it switches all defenders. It is itself
  // entry 0 of the list, hence the return without a further call.
  if (obj == hurtMech.get()) {
    for (const GameObjectRef& mech : hurtMechs)
      if (mech) mech->SetActive(active);
    return;
  }
  obj->SetActive(active);
}

void PlayBattleAni::PlayAni(Animation* ani, std::string_view clipName, bool playSoon) {
  if (ani == nullptr) return;
  Debug::LogWarning("PlayAni:" + ani->gameObject()->name() + "," + std::string(clipName));
  platform::anim::AnimationState* state = ani->GetState(clipName);
  if (state == nullptr) return;
  // PlayAniByTime leaves its own speed on the same state, so it is set back here for a normal
  // playback.
  state->speed = 1;
  if (playSoon || Loops(*state)) {
    (void)ani->PlayQueued(clipName, platform::anim::QueueMode::PlayNow);
  } else {
    (void)ani->Play(clipName);
  }
}

void PlayBattleAni::PlayAniByTime(Animation* ani, std::string_view clipName, float playTime) {
  if (ani == nullptr) return;
  Debug::LogWarning("PlayAniByTime:" + ani->gameObject()->name() + "," + std::string(clipName) + "," +
                    platform::ToText(playTime));
  platform::anim::AnimationState* state = ani->GetState(clipName);
  // A time of 0 would make the speed infinite: it plays nothing either.
  if (state == nullptr || !(playTime > 0)) return;
  // Fits the whole clip into the given time: a 2 second clip in 0.5 seconds runs at speed 4, a 1
  // second clip over 4 seconds at 0.25. The test above is written as "not greater than 0", so a
  // NaN time is turned away as well.
  state->speed = state->length() / playTime;
  if (Loops(*state)) {
    (void)ani->PlayQueued(clipName, platform::anim::QueueMode::PlayNow);
  } else {
    (void)ani->Play(clipName);
  }
}

std::vector<Transform*> PlayBattleAni::GetAllNode(Transform* tr, std::string_view nodeName) {
  std::vector<Transform*> out;
  // An empty name finds nothing, instead of matching nodes that have no name.
  if (tr == nullptr || nodeName.empty()) return out;
  CollectNodes(tr, nodeName, out);
  return out;
}

void PlayBattleAni::SetRenderComActive(GameObject* gameObj, bool active) {
  if (gameObj == nullptr) return;
  Transform* tr = gameObj->transform();
  for (int i = 0; i < tr->childCount(); ++i) {
    GameObject* child = tr->GetChild(i)->gameObject();
    // Among the direct children, only the skeleton root and the skinned meshes count; other
    // attachments keep their state. Below a chosen child all renderers are switched. The objects
    // themselves stay active, so this hides a mecha without deactivating it.
    if (child->name() != "Bip001" && child->GetComponent<platform::render::SkinnedMeshRenderer>() == nullptr) continue;
    for (auto* renderer : child->GetComponentsInChildren<platform::render::Renderer>(true))
      renderer->set_enabled(active);
  }
}

platform::Routine PlayBattleAni::IE_DeleteExcute(std::function<void()> action, float time_) {
  // The action is taken by value, so the routine still owns it after the wait.
  co_await platform::WaitForSeconds{time_};
  if (action) action();
}

platform::Routine PlayBattleAni::IE_Delete(GameObjectRef obj, float time_) {
  co_await platform::WaitForSeconds{time_};
  // The object may have gone with its stage during the wait, so the handle is tested again. The
  // overlay view is hidden in either case.
  if (obj) platform::Object::Destroy(obj.get());
  if (uiRt_newCamera) uiRt_newCamera->SetActive(false);
}

// ---- Motion codes.

void PlayBattleAni::ExcuteCameraAni(CameraAniEvent& e) {
  Animation* rig = e.isSuppyCamera ? suppyCameraAni.get() : weaponCameraAni.get();
  if (rig == nullptr) return;
  // StageMechas leaves the rigs inactive, so the rig has to be switched on before its clip can
  // play.
  SetActive(rig->gameObject(), true);
  PlayAni(rig, e.clipName, true);
}

void PlayBattleAni::ExcuteMechaAni(MechaAniEvent& e) {
  // In a supply run one clip player is used at normal speed; the multiple target, timed play and
  // move settings are read only in the normal run below.
  if (aniDataType != AniDataType::Normal) {
    Animation* ani = nullptr;
    switch (static_cast<BatttleAniMechaType>(e.mechaType)) {
      case BatttleAniMechaType::Atk: ani = atkMechAni.get(); break;
      case BatttleAniMechaType::Hurt: ani = hurtMechAni.get(); break;
      case BatttleAniMechaType::Assist: ani = suppyBeforeMechAni.get(); break;
      default: break;
    }
    if (ani != nullptr) {
      SetActive(ani->gameObject(), true);
      PlayAni(ani, e.clipName, false);
    }
  } else {
    std::vector<ClipPlayerRef> players;
    switch (static_cast<BatttleAniMechaType>(e.mechaType)) {
      case BatttleAniMechaType::Atk: players = {atkMechAni}; break;
      case BatttleAniMechaType::Hurt:
        // With the flag the clip plays on all defenders, otherwise on the first alone.
        if (e.isMulTarget) {
          players = hurtMechAnis;
        } else {
          players = {hurtMechAni};
        }
        break;
      case BatttleAniMechaType::Assist: players = {suppyBeforeMechAni}; break;
      default: break;
    }
    for (const ClipPlayerRef& ani : players) {
      // Each step re-reads the handle: a clip event may destroy a mecha.
      if (!ani) continue;
      SetActive(ani->gameObject(), true);
      if (!ani) continue;
      // A play time of 0 or less means normal speed here. PlayAniByTime would play nothing for it.
      if (e.isPlayByTime && e.playTime > 0) {
        PlayAniByTime(ani.get(), e.clipName, e.playTime);
      } else {
        PlayAni(ani.get(), e.clipName, false);
      }
      if (e.isMove && ani) MoveMecha(ani->transform(), e);
    }
  }
  // The times are compared exactly, so the sound goes only with an event whose start time equals
  // the stored one to the last bit.
  if (e.clipName == "hurt_sky2" && e.startTime == lastPlayHurtSky2Time && soundAudioSource) {
    auto found = soundAssetDic.find("hurt_sky2");
    if (found != soundAssetDic.end() && found->second) soundAudioSource->PlayOneShot(found->second.get());
  }
}

void PlayBattleAni::MoveMecha(Transform* tr, const MechaAniEvent& e) {
  if (tr == nullptr) return;
  Vector3 from{e.posFromX, e.posFromY, e.posFromZ};
  Vector3 to{e.posToX, e.posToY, e.posToZ};
  // The two points are then offsets from where the mecha stands now: at x = 10, a move from 0 to 2
  // runs from 10 to 12. That position is in world space, which is why the local flag is ignored
  // for such a move.
  if (e.isOpposeMove) {
    const Vector3 here = tr->position();
    from = from + here;
    to = to + here;
  }
  const bool local = !e.isOpposeMove && e.isMoveLocal;
  if (e.moveTime > 0) {
    auto* tweens = Vexor::TweenManager::Instance();
    // Ends a move still running on this transform, or two tweens would write its position in turn.
    tweens->KillValueTweener(tr);
    const Vector3 d = to - from;
    // The curves are copied into the tween: it outlives the event list.
    auto cx = BAEvent_AniCure::GetCure(e.curePosX.get());
    auto cy = BAEvent_AniCure::GetCure(e.curePosY.get());
    auto cz = BAEvent_AniCure::GetCure(e.curePosZ.get());
    // A handle and not a bare pointer, because the mecha may be destroyed while the tween is
    // running; the step then does nothing.
    platform::Ref<Transform> target = tr;
    auto* tween = tweens->CreateValueTweener(tr, e.moveTime, [=](float x) {
      if (!target) return;
      // Each axis follows its own curve, whose value is the share of the distance covered: from 1
      // to 5 with a curve value of 0.5 gives 3.
      const Vector3 p = from + Vector3{d.x * cx.Evaluate(x), d.y * cy.Evaluate(x), d.z * cz.Evaluate(x)};
      if (local) {
        target->set_localPosition(p);
      } else {
        target->set_position(p);
      }
    });
    if (tween != nullptr) tween->Open();
    return;
  }
  // Without a move time the mecha jumps to the end point, and the start point and the curves play
  // no part.
  if (local) {
    tr->set_localPosition(to);
  } else {
    tr->set_position(to);
  }
}

void PlayBattleAni::ExcuteMechaZW(MechaZWChange& e) {
  if (e.mechaType == Value(BatttleAniMechaType::Atk)) atkZW = e.zwType;
  if (e.mechaType == Value(BatttleAniMechaType::Hurt)) hurtZW = e.zwType;
  // The terrain numbers are kept even when the pair has no code, since ExcuteChangeBattleArea
  // reads them directly. The nodes are placed again only when the attack code really changes.
  const int32_t next = AtkTypeOf(atkZW, hurtZW);
  if (next == 0 || next == atkType) return;
  atkType = next;
  SetNodeZW();
}

void PlayBattleAni::ExcuteEnable(EnableEvent& e) {
  std::vector<Transform*> targets;
  const auto nodeType = static_cast<BatttleAniNodeType>(e.nodeType);
  // Multiple targets apply to defenders only; for the other node types the flag has no effect.
  if (e.isMulTarget && nodeType == BatttleAniNodeType::Hurt) {
    for (const GameObjectRef& mech : hurtMechs)
      if (mech) targets.push_back(mech->transform());
  } else {
    GameObject* go = nullptr;
    switch (nodeType) {
      case BatttleAniNodeType::Atk: go = atkMech.get(); break;
      case BatttleAniNodeType::Hurt: go = hurtMech.get(); break;
      case BatttleAniNodeType::UICamera: go = uiCamera ? uiCamera->gameObject() : nullptr; break;
      case BatttleAniNodeType::MainCamera: go = mainCamera ? mainCamera->gameObject() : nullptr; break;
      default: break;
    }
    if (go != nullptr) targets.push_back(go->transform());
  }
  for (Transform* target : targets) {
    // Switches the renderers of the whole mecha and leaves the node name unread. Without the flag,
    // all nodes of that name are switched as objects.
    if (e.ignoreNode) {
      SetRenderComActive(target->gameObject(), e.enable);
      continue;
    }
    for (Transform* node : GetAllNode(target, e.nodeName))
      if (node->gameObject()->activeSelf() != e.enable) node->gameObject()->SetActive(e.enable);
  }
}

void PlayBattleAni::ExcuteTransform(TransformEvent& e) {
  GameObject* root = nullptr;
  Vector3 offset{};
  switch (static_cast<BatttleAniNodeType>(e.nodeType)) {
    case BatttleAniNodeType::Atk: root = atkMech.get(); break;
    case BatttleAniNodeType::Hurt:
      root = hurtMech.get();
      // The defender's own offset is added to the event's position; for the other roots the offset
      // stays zero.
      offset = GetRealMechaPos(Vector3{});
      break;
    case BatttleAniNodeType::UICamera: root = uiCamera ? uiCamera->gameObject() : nullptr; break;
    // Moves the node above the camera rig and not the camera, so the rig's clip goes on playing
    // relative to the new place. ExcuteEnable, by contrast, takes the camera object itself.
    case BatttleAniNodeType::MainCamera: root = cameraNode.get(); break;
    case BatttleAniNodeType::Root: root = showGo.get(); break;
    default: return;
  }
  Transform* node = root != nullptr ? GetNode(root->transform(), e.nodeName) : nullptr;
  if (node == nullptr) return;
  const Vector3 pos = Vector3{e.posX, e.posY, e.posZ} + offset;
  const Quaternion rot = Quaternion::Euler(e.rotateX, e.rotateY, e.rotateZ);
  if (e.isLocal) {
    if (e.isChangePos) node->set_localPosition(pos);
    if (e.isChangeRotate) node->set_localRotation(rot);
  } else {
    if (e.isChangePos) node->set_position(pos);
    if (e.isChangeRotate) node->set_rotation(rot);
  }
  // Scale is set locally in both modes; isLocal matters just for position and rotation.
  if (e.isChangeScale) node->set_localScale({e.scaleX, e.scaleY, e.scaleZ});
}

void PlayBattleAni::ExcuteChangeBattleArea(ChangeBattleAreaEvent& e) {
  if (data == nullptr) return;
  Vector3 p;
  switch (static_cast<BatttleAreaType>(e.areaType)) {
    // The map is moved and the fighters stay where they are. The second flag is inverted because
    // the defender is "me" exactly when the attacker is not.
    case BatttleAreaType::Atk: p = GetBattleZWPos(atkZW, data->isMeAtk); break;
    case BatttleAreaType::Hurt: p = GetBattleZWPos(hurtZW, !data->isMeAtk); break;
    default: return;
  }
  if (!mapRootGo) return;
  Transform* root = mapRootGo->transform();
  if (isTurnScene) {
    // Turning the map by 180 degrees about y reverses x and z, so the shift is reversed on those
    // axes to match: (3, 1, 5) becomes (-3, 1, -5).
    root->set_position({-p.x, p.y, -p.z});
    root->set_rotation(Quaternion::Euler(0, 180, 0));
  } else {
    root->set_position(p);
    root->set_rotation(Quaternion::identity());
  }
}

void PlayBattleAni::ExcuteFollowNode(FollowNodeEvent& e) {
  switch (static_cast<BatttleAniFollowNodeTYpe>(e.eType)) {
    case BatttleAniFollowNodeTYpe::Follow: {
      if (!hurtMech) return;
      Transform* node = atkMech ? GetNode(atkMech->transform(), e.nodeName) : nullptr;
      // The first defender follows through a component and is not given a new parent, so it stays
      // below hurtNode and PutDown only has to remove the component.
      auto* follow = hurtMech->AddComponent<FollowNode>();
      if (node != nullptr) {
        follow->parentNode = node;
        follow->offsetPos = {e.posX, e.posY, e.posZ};
        follow->offsetRotate = {e.rotateX, e.rotateY, e.rotateZ};
      }
      Debug::LogWarning("FollowStart");
      break;
    }
    case BatttleAniFollowNodeTYpe::PutDown:
      if (hurtMech) {
        if (auto* follow = hurtMech->GetComponent<FollowNode>()) platform::Object::Destroy(follow);
      }
      break;
    default: break;
  }
}

// Plays a clip of the camera rig on the offset node above it. The rig itself rests in a fixed
// pose, and the node carries it along.
void PlayBattleAni::ExcuteCameraTargetAni(CameraTargetAniEvent& e) {
  Animation* rig = e.isSuppyCamera ? suppyCameraAni.get() : weaponCameraAni.get();
  GameObject* holder = e.isSuppyCamera ? suppyCameraOffsetNode.get() : cameraOffsetNode.get();
  if (rig == nullptr || holder == nullptr) return;
  platform::anim::AnimationState* rigState = rig->GetState(e.clipName);
  if (rigState == nullptr) return;
  // Holds the clip by shared pointer, so it can be given to the second clip player without a copy.
  std::shared_ptr<platform::anim::AnimationClip> clip = rigState->sharedClip();
  // Stopped before the pose is set, or the rig's own clip would write over it on the next frame.
  rig->Stop();
  SetActive(rig->gameObject(), true);
  Transform* rigTr = rig->transform();
  rigTr->set_localPosition(Vector3{});
  rigTr->set_localRotation(Quaternion::Euler(0, 180, 0));
  rigTr->set_localScale(Vector3::one());
  // The node is created without a clip player, so the first such event adds one. Later events
  // reuse it, and a clip already added under that name is not added again.
  Animation* holderAni = holder->GetComponent<Animation>();
  if (holderAni == nullptr) holderAni = holder->AddComponent<Animation>();
  if (holderAni->GetClip(e.clipName) == nullptr) holderAni->AddClip(clip, e.clipName);
  if (auto* state = holderAni->GetState(e.clipName)) holderAni->set_clip(state->sharedClip());
  (void)holderAni->PlayQueued(e.clipName, platform::anim::QueueMode::PlayNow);
}

}  // namespace Vexor::BattleAniEditor
