// The effect, dialog, moment and result codes of the timeline, the marks of
// the events the preparation makes (ghost-shadow dodge, particle dodge,
// armour flow) and the material helpers and fades they share.
//
// Everything an event starts may outlive the stage it was started on: the
// next Play destroys "ShowGo" while delayed actions, fades and effect
// callbacks still wait. So every callback and routine holds weak handles
// (Ref) and looks each one up again when it runs; the routines are hosted
// by the player, so the player itself is always there while they run.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/Animators.h"
#include "effects/CameraEffects.h"
#include "effects/Ghosts.h"
#include "effects/PostEffects.h"
#include "effects/Shake.h"
#include "framework/Tools.h"
#include "framework/Utility.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Panel.h"
#include "tools/battle_anim/BattleResultView.h"
#include "tools/battle_anim/DialogView.h"
#include "tools/battle_anim/FeatureView.h"
#include "tools/battle_anim/PlayBattleAni.h"
#include "ui/ValueTweener.h"

namespace Vexor::BattleAniEditor {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Ref;
using platform::Transform;
using platform::Vector3;
using platform::render::Material;
using platform::render::SkinnedMeshRenderer;
using GameObjectRef = PlayBattleAni::GameObjectRef;

namespace {

// Looked up by name each time it is needed. TranslucentCopy copes with a failed lookup, and the
// entity after-images of ExcuteMechaEffect use the same shader.
constexpr const char* kTransShader = "Custom/Other/UnlitTrans";
constexpr const char* kFlowShader = "Custom/Other/tiles(Flow)";
// A fade-out switches off the renderers under this direct child at once, while the death moment
// leaves the child itself active.
constexpr const char* kBodyNode = "Bip001";

// The x angle of an effect's "Rotation" child by attack geometry, so effects
// authored for a level shot point along the line between the two sides.
float EffectPitch(int32_t atkType) {
  // Pairs of geometries share an angle with opposite signs: Down and LandSea give 19.47, Up and
  // SeaLand give -19.47. A code without a case, such as Same, falls to 0 and the effect stays
  // level.
  switch (static_cast<BatttleAniAtkType>(atkType)) {
    case BatttleAniAtkType::Sky: return 41.81f;
    case BatttleAniAtkType::Down:
    case BatttleAniAtkType::LandSea: return 19.47f;
    case BatttleAniAtkType::Up:
    case BatttleAniAtkType::SeaLand: return -19.47f;
    case BatttleAniAtkType::Sea: return -41.81f;
    default: return 0;
  }
}

// A template of the map, or none for a missing key and for a key whose asset
// the source could not supply (it holds an empty handle).
GameObject* FindTemplate(const PlayBattleAni::TemplateMap& dic, std::string_view name) {
  // Uses find and not operator[], so asking for an unknown name adds no entry to the map.
  auto it = dic.find(name);
  return it == dic.end() ? nullptr : it->second.get();
}

platform::AudioClip* FindClip(const PlayBattleAni::SoundMap& dic, std::string_view name) {
  auto it = dic.find(name);
  return it == dic.end() ? nullptr : it->second.get();
}

// A voice replaces whatever the voice source held.
void PlayVoice(const PlayBattleAni::SoundMap& dic, platform::audio::AudioSource* source, std::string_view voice) {
  // Both checks come before the source is touched, so a key without a clip lets the voice that is
  // already playing go on.
  platform::AudioClip* clip = FindClip(dic, voice);
  if (clip == nullptr || source == nullptr) return;
  source->clip = clip;
  source->Play();
}

// An instance named like its template.
GameObject* Make(GameObject* tmpl) {
  // Null passes straight through, so callers hand over the result of FindTemplate unchecked and
  // test only the instance. The copied name is what later lookups by path rely on.
  if (tmpl == nullptr) return nullptr;
  GameObject* inst = platform::Instantiate(tmpl);
  if (inst != nullptr) inst->set_name(tmpl->name());
  return inst;
}

// A view template of the tool's UI folder, placed under the UI container.
GameObject* MakeView(std::string_view file, GameObject* container) {
  // Nothing is cached here: each call loads the template and makes a new instance. Reuse is up to
  // the caller, as ExcuteDialog does by keeping its box in dialogView.
  auto* tmpl = Vexor::Tools::LoadAssetAtPath<GameObject>(std::string(Define::uiDir) + std::string(file));
  GameObject* inst = Make(tmpl);
  if (inst != nullptr)
    PlayBattleAni::SetParent(inst->transform(), container ? container->transform() : nullptr, {}, {});
  return inst;
}

Transform* TransformOf(GameObject* go) { return go ? go->transform() : nullptr; }

// Serves cameras and other components. For a GameObject pointer the plain overload above wins, as
// a non-template is preferred on an equal match. Both turn null into null, which attach in
// ExcutePlayEffect takes as "no parent".
template <class T>
Transform* TransformOf(T* component) {
  return component ? component->transform() : nullptr;
}

// The destroy is only requested here and happens at the frame's end. Until then the object can
// still be found, which is why OtherColourRuns asks for IsDestroyRequested.
void DestroyLater(platform::Object* o) {
  if (o != nullptr) platform::Object::Destroy(o);
}

// Passing true includes renderers on inactive children. SaveMechasMaterial and SetMechasMaterial
// pair their entries by the order of this list, so both have to go through this function.
std::vector<SkinnedMeshRenderer*> Bodies(GameObject* go) {
  if (go == nullptr) return {};
  return go->GetComponentsInChildren<SkinnedMeshRenderer>(true);
}

// Writes into the given material itself, keeping red, green and blue. Callers hand in a copy,
// otherwise the original would carry the alpha.
void SetAlpha(Material* m, float alpha) {
  if (m == nullptr || !m->HasColor("_Color")) return;
  Color c = m->color();
  c.a = alpha;
  m->set_color(c);
}

// A copy drawn see-through; without the game's transparent shader the copy
// keeps its own and only its alpha changes.
std::shared_ptr<Material> TranslucentCopy(const Material& m, float alpha) {
  // The shader is swapped before the alpha is set, so the _Color check in SetAlpha is made on the
  // shader the copy is drawn with.
  auto copy = Material::Instantiate(m);
  if (auto* shader = platform::render::Shader::Find(kTransShader)) copy->set_shader(shader);
  SetAlpha(copy.get(), alpha);
  return copy;
}

// Whether a colour effect other than `ending` still tints the camera object:
// the overlay camera stays on until the last of them ends.
bool OtherColourRuns(GameObject* cameraObj, const CameraColor* ending) {
  if (cameraObj == nullptr) return false;
  for (CameraColor* c : cameraObj->GetComponents<CameraColor>()) {
    // Skips the effect that is ending, one that ended earlier in the same frame and waits for its
    // destroy, and one without an image effect, which does not play and would otherwise hold the
    // overlay on for good.
    if (c == ending || c->IsDestroyRequested() || !c->effectCom) continue;
    if (c->isWaitPlay || !c->envelope.Ended()) return true;
  }
  return false;
}

// One step shared by both fades; `restore` gives the remembered materials
// back at the end.
platform::Routine FadeBody(GameObjectRef gameObj, bool active, float durtion, float from, float to,
                           bool ignoreEndActive, bool restore) {
  // The raw pointer is used only before the first wait. After each co_await the handle is asked
  // again, because the stage may have gone in between. The handle is a by-value parameter, so the
  // coroutine keeps its own copy.
  GameObject* go = gameObj.get();
  if (go == nullptr) co_return;
  // On a fade-out the renderers below the body node go dark at once, so only bodies outside it are
  // seen fading. The fade-out does not switch them on again; a later fade with active set does.
  if (!active) {
    Transform* tr = go->transform();
    for (int i = 0; i < tr->childCount(); ++i) {
      Transform* child = tr->GetChild(i);
      if (child->name() != kBodyNode) continue;
      for (auto* r : child->gameObject()->GetComponentsInChildren<platform::render::Renderer>(true))
        r->set_enabled(false);
    }
  }
  // The renderer owns the copy, so faded is weak and turns null when another material takes the
  // slot. The original is held strongly, because once the copy is adopted this entry may be its
  // last owner. It stays null when nothing is to be restored.
  struct Body {
    Ref<SkinnedMeshRenderer> renderer;
    std::shared_ptr<Material> original;
    Ref<Material> faded;
  };
  std::vector<Body> bodies;
  for (SkinnedMeshRenderer* r : Bodies(go)) {
    std::shared_ptr<Material> own = r->ownMaterialHandle();
    // A renderer without a material of its own is left out entirely: it gets no copy, no fade and
    // no switching on here.
    if (own == nullptr) continue;
    auto copy = TranslucentCopy(*own, from);
    // The weak handle has to be taken before the move below empties copy.
    Ref<Material> faded(copy.get());
    r->AdoptMaterial(0, std::move(copy));
    // Switched on only after the copy is in the slot, so the body first appears with the alpha
    // from and not with its opaque original.
    if (active) r->set_enabled(true);
    // Without restore the handle own is dropped at the end of this pass. The original then lives
    // on only if someone else holds it, such as the list made by SaveMechasMaterial.
    bodies.push_back({Ref<SkinnedMeshRenderer>(r), restore ? std::move(own) : nullptr, faded});
  }
  float t = 0;
  while (true) {
    t += static_cast<float>(platform::Time::deltaTime());
    // Time is added before the first write, so the first frame already moves. With 1/60 s steps,
    // 0.2 s and a fade from 1 to 0.5, k starts near 0.083 and alpha near 0.958. A duration of 0 or
    // less gives k = 1 at once, so the fade ends without waiting.
    const float k = durtion > 0 ? std::clamp(t / durtion, 0.0f, 1.0f) : 1.0f;
    for (const Body& b : bodies) SetAlpha(b.faded.get(), from + k * (to - from));
    // Leaves only after the alpha has been written with k = 1, so a long last frame still ends on
    // the target value.
    if (k >= 1) break;
    co_await platform::EndOfFrame{};
    // With the mecha gone there is nothing to restore; returning drops the held originals together
    // with the coroutine.
    if (!gameObj) co_return;
  }
  if (restore) {
    for (Body& b : bodies)
      if (SkinnedMeshRenderer* r = b.renderer.get()) r->AdoptMaterial(0, std::move(b.original));
  }
  // Comes after the restore, so renderers switched on here already show their originals. With
  // ignoreEndActive they keep the state the fade left them in.
  if (!ignoreEndActive) PlayBattleAni::SetRenderComActive(gameObj.get(), active);
}

// The end of the ghost-shadow dodge: the defender fades back in on its
// translucent copies, and only when that is done gets its own materials
// back, so the originals never carry the fade's alpha.
platform::Routine FadeInThenRestore(PlayBattleAni* player, GameObjectRef mech,
                                    PlayBattleAni::SavedMaterials materials) {
  // Starts at 0.5, where the fade-out of PlayGhostShadowDodge stopped, so the alpha does not jump.
  // The saved materials travel by value in this coroutine, which keeps the originals alive until
  // they are given back.
  co_await player->IE_SetMechaActiceGS(mech, true, 0.2f, 0.5f, 1, false);
  if (GameObject* go = mech.get()) PlayBattleAni::SetMechasMaterial(go, materials);
}

}  // namespace

// ---- Dispatch

void PlayBattleAni::ExcuteEffectCode(BaseEvent& e) {
  // The code picks the case and dynamic_cast confirms the class. An event whose code and class
  // disagree is ignored, as is an unknown code.
  switch (static_cast<BattleAniEventType>(e.type)) {
    case BattleAniEventType::PlayEffect:
      if (auto* x = dynamic_cast<PlayEffectEvent*>(&e)) ExcutePlayEffect(*x);
      break;
    case BattleAniEventType::CameraEffect:
      if (auto* x = dynamic_cast<CameraEffectEvent*>(&e)) ExcuteCameraEffect(*x);
      break;
    case BattleAniEventType::MechaEffect:
      if (auto* x = dynamic_cast<MechaEffectEvent*>(&e)) ExcuteMechaEffect(*x);
      break;
    case BattleAniEventType::Dialog:
      if (auto* x = dynamic_cast<DialogEvent*>(&e)) ExcuteDialog(*x);
      break;
    case BattleAniEventType::Moment:
      if (auto* x = dynamic_cast<MomentEvent*>(&e)) ExcuteMoment(*x);
      break;
    case BattleAniEventType::Audio:
      if (auto* x = dynamic_cast<AudioEvent*>(&e)) ExcuteAudio(*x);
      break;
    case BattleAniEventType::Other:
      if (auto* x = dynamic_cast<OtherEvent*>(&e)) ExcuteOther(*x);
      break;
    default: break;
  }
}

// Works on extraType, a field apart from the type used above. The ghost-shadow mark needs nothing
// from the event, so it alone is played without a cast.
void PlayBattleAni::ExcuteExtraType(BaseEvent& e) {
  switch (static_cast<BattleAniEventExtraType>(e.extraType)) {
    case BattleAniEventExtraType::GhostShadow: PlayGhostShadowDodge(); break;
    case BattleAniEventExtraType::Particles:
      if (auto* x = dynamic_cast<PlayParticleEvent*>(&e)) PlayParticleDodge(x->isForward);
      break;
    case BattleAniEventExtraType::Armor:
      if (auto* x = dynamic_cast<PlayArmorEvent*>(&e)) PlayArmor(x->isOpen);
      break;
    default: break;
  }
}

// ---- 101: an effect on a node

void PlayBattleAni::ExcutePlayEffect(PlayEffectEvent& e) {
  const Vector3 offset = Vexor::Utility::StrToVector3(e.offset);
  const Vector3 rot = Vexor::Utility::StrToVector3(e.rotate);
  GameObject* tmpl = FindTemplate(effectAssetDic, e.effectName);
  GameObject* first = Make(tmpl);
  if (first == nullptr) return;
  // Collects each instance made, so the layer and pitch pass at the end also reaches one whose
  // node type has no case and which was left unattached.
  std::vector<GameObject*> made{first};
  // Offset and rotation are local to the node. Without a root the parent is null and the instance
  // stands at the top level of the scene.
  auto attach = [&](GameObject* inst, Transform* root) {
    SetParent(inst->transform(), root ? GetNode(root, e.nodeName) : nullptr, offset, rot);
  };
  switch (static_cast<BatttleAniNodeType>(e.nodeType)) {
    case BatttleAniNodeType::Atk: attach(first, TransformOf(atkMech.get())); break;
    case BatttleAniNodeType::Hurt:
      if (e.isMulTarget && !hurtMechs.empty()) {
        for (size_t i = 0; i < hurtMechs.size(); ++i) {
          // The first defender takes the instance that already exists. With three defenders the
          // loop therefore makes two more, not three.
          GameObject* inst = i == 0 ? first : Make(tmpl);
          if (inst == nullptr) continue;
          if (i > 0) made.push_back(inst);
          attach(inst, TransformOf(hurtMechs[i].get()));
        }
      } else {
        attach(first, TransformOf(hurtMech.get()));
      }
      break;
    case BatttleAniNodeType::UICamera: attach(first, TransformOf(uiCamera.get())); break;
    case BatttleAniNodeType::MainCamera: attach(first, TransformOf(mainCamera.get())); break;
    case BatttleAniNodeType::Root: attach(first, TransformOf(showGo.get())); break;
    default: break;
  }
  const bool onUi = e.nodeType == static_cast<int32_t>(BatttleAniNodeType::UICamera);
  const float pitch = EffectPitch(atkType);
  for (GameObject* inst : made) {
    // Effects on the UI camera go on the "Lumo" layer with their whole subtree; the others get the
    // layer that SetLayer assigns.
    if (onUi) {
      SetLumoLayer(inst);
    } else {
      SetLayer(inst);
    }
    // Replaces the local rotation of the child only, so the rotation given by the event stays on
    // the instance itself. An effect without such a child is not pitched.
    if (Transform* r = inst->transform()->Find("Rotation")) r->set_localRotation(Quaternion::Euler(pitch, 0, 0));
  }
}

// ---- 102: camera shake, colour and blur

void PlayBattleAni::ExcuteCameraEffect(CameraEffectEvent& e) {
  platform::render::Camera* cam = mainCamera.get();
  // Without the battle camera the whole event is dropped, including the flash over the UI, which
  // would be placed on another camera.
  if (cam == nullptr) return;
  platform::render::Camera* overlay = newCamera.get();
  const bool overlayOn = overlay != nullptr && overlay->enabled();
  switch (static_cast<BatttleAniCameraEffectType>(e.eType)) {
    case BatttleAniCameraEffectType::Shake: {
      // The upper bound is exclusive, so the direction is 1, 2 or 3. It is drawn once outside the
      // lambda so that both cameras shake the same way.
      const int dirType = platform::Random::Range(1, 4);
      auto shake = [&](GameObject* go) {
        auto* s = go->AddComponent<Shake>();
        s->amplitude = e.shake_fd;
        s->rate = e.shake_rate;
        s->duration = e.duration;
        s->low = e.shake_low;
        s->dirType = dirType;
        s->isShakeMatrix = true;
        s->callback = [self = Ref<Shake>(s)] { DestroyLater(self.get()); };
        s->Play();
      };
      shake(cam->gameObject());
      if (overlayOn) shake(overlay->gameObject());
      break;
    }
    case BatttleAniCameraEffectType::Color: {
      const Color color{e.color_r, e.color_g, e.color_b, e.color_a};
      // The flash is an object of its own under the UI camera and returns early: the battle camera
      // gets no tint and the overlay is not switched.
      if (e.color_type == static_cast<int32_t>(BatttleAniCameraColorEffectType::UIDown)) {
        GameObject* flash = Make(FindTemplate(effectAssetDic, cameraColorEffect));
        if (flash == nullptr) return;
        SetParent(flash->transform(), TransformOf(uiCamera.get()), {}, {});
        auto* fx = flash->AddComponent<LumoColorEffect>();
        fx->color = color;
        fx->fadeIn = e.color_cIn;
        fx->fadeOut = e.color_cOut;
        fx->duration = e.duration;
        fx->callback = [obj = GameObjectRef(flash)] { DestroyLater(obj.get()); };
        // Enabled last, when colour, fades, duration and the end callback are all in place.
        fx->set_enabled(true);
        return;
      }
      // The overlay camera draws the mechas over the tint. It is switched on here and off again by
      // the callback of the last colour to end.
      if (e.color_type == static_cast<int32_t>(BatttleAniCameraColorEffectType::ExceptMecha) && overlay != nullptr &&
          !overlay->enabled())
        overlay->set_enabled(true);
      auto* tint = cam->gameObject()->AddComponent<CameraColor>();
      tint->color = color;
      tint->fadeIn = e.color_cIn;
      tint->fadeOut = e.color_cOut;
      tint->duration = e.duration;
      // The overlay and its view are captured as handles now and not read from the player later. A
      // colour that ends after the next Play then cannot switch off the overlay of the new stage.
      tint->callback = [self = Ref<CameraColor>(tint), cameraObj = GameObjectRef(cam->gameObject()),
                        overlayRef = newCamera, view = uiRt_newCamera] {
        CameraColor* me = self.get();
        DestroyLater(me);
        if (OtherColourRuns(cameraObj.get(), me)) return;
        platform::render::Camera* o = overlayRef.get();
        // If the overlay is already off, its view is left as it is too.
        if (o == nullptr || !o->enabled()) return;
        o->set_enabled(false);
        if (GameObject* v = view.get()) v->SetActive(false);
      };
      tint->Play();
      break;
    }
    case BatttleAniCameraEffectType::Blur: {
      // The factor scales distance and strength alike and counts only when change is set: distance
      // 2 and strength 4 with factor 0.5 become 1 and 2.
      auto blur = [&](GameObject* go, bool change, float factor) {
        auto* b = go->AddComponent<CameraBlur>();
        b->blurType = e.blur_type;
        b->dist = change ? e.blur_dis * factor : e.blur_dis;
        b->strength = change ? e.blur_strength * factor : e.blur_strength;
        b->centerX = e.blur_centreX;
        b->centerY = e.blur_centreY;
        b->fadeIn = e.blur_cIn;
        b->fadeOut = e.blur_cOut;
        b->duration = e.duration;
        b->callback = [self = Ref<CameraBlur>(b)] { DestroyLater(self.get()); };
        b->Play();
      };
      // The battle camera takes the background factor and the overlay the mecha factor, so the two
      // layers can be blurred by different amounts.
      blur(cam->gameObject(), e.isChange_bgBlurXS, e.bg_blurXS);
      if (overlayOn) blur(overlay->gameObject(), e.isChange_mechaBlurXS, e.mecha_blurXS);
      break;
    }
    default: break;
  }
}

// ---- 103: mecha colour and after-images

void PlayBattleAni::ExcuteMechaEffect(MechaEffectEvent& e) {
  // Handles that have died are left out, and a mecha type other than Hurt and Atk leaves the list
  // empty, so the event then does nothing. Hurt means every live defender, not just hurtMech.
  std::vector<GameObject*> targets;
  if (e.mechaType == static_cast<int32_t>(BatttleAniMechaType::Hurt)) {
    for (const auto& m : hurtMechs)
      if (GameObject* go = m.get()) targets.push_back(go);
  } else if (e.mechaType == static_cast<int32_t>(BatttleAniMechaType::Atk)) {
    if (GameObject* go = atkMech.get()) targets.push_back(go);
  }
  if (e.eType == static_cast<int32_t>(BatttleAniMechaEffectType::Ghost)) {
    const Color rim{e.ghost_color_r, e.ghost_color_g, e.ghost_color_b, e.ghost_color_a};
    for (GameObject* go : targets) {
      auto* g = go->AddComponent<GhostShadow>();
      if (e.mechaGhost_Type == static_cast<int32_t>(BatttleAniMechaGhostType::PureColor)) {
        g->duration = e.ghost_duration;
        g->interval = e.ghost_interval;
        g->ignoreOffset = e.ignoreOffset;
        g->Intension = e.pureColor_intension;
        g->rimColor = rim;
      } else if (e.mechaGhost_Type == static_cast<int32_t>(BatttleAniMechaGhostType::Entity)) {
        g->duration = e.ghost_duration;
        g->interval = e.ghost_interval;
        g->ignoreOffset = e.ignoreOffset;
        g->rimColor = rim;
        g->shader = platform::render::Shader::Find(kTransShader);
      }
      // The component gets no end callback here, so a delayed action removes it after the event's
      // duration. That time is independent of ghost_duration.
      StartCoroutine(IE_DeleteExcute([self = Ref<GhostShadow>(g)] { DestroyLater(self.get()); }, e.duration));
    }
  } else if (e.eType == static_cast<int32_t>(BatttleAniMechaEffectType::Color)) {
    for (GameObject* go : targets) {
      auto* c = go->AddComponent<ChangeMaterialColor>();
      c->isChild = true;
      c->color = {e.color_r, e.color_g, e.color_b, e.color_a};
      c->fadeIn = e.color_cIn;
      c->fadeOut = e.color_cOut;
      c->duration = e.duration;
      c->callback = [self = Ref<ChangeMaterialColor>(c)] { DestroyLater(self.get()); };
      c->set_enabled(true);
    }
  }
}

// ---- 201: dialog lines, voices and the pilot portrait

void PlayBattleAni::ExcuteDialog(DialogEvent& e) {
  // Without dialog data of the caller the preview shows what a fresh one
  // asks for: the box with the built-in demo lines, portraits and results.
  static const BattleDialogData kNoData;
  const BattleDialogData& dd = dialogData ? *dialogData : kNoData;

  // The first dialog of a stage makes the box, if the caller's switch allows it. Later ones reuse
  // it and only show or hide it; a hidden box still receives its text below.
  DialogView* view = dialogView.get();
  if (view == nullptr) {
    if (dd.isOpenDialogView) {
      if (GameObject* inst = MakeView("Dialog.prefab", ContainerGo.get())) {
        view = inst->GetComponent<DialogView>();
        dialogView = view;
        if (auto* panel = inst->GetComponent<platform::toolkit::Panel>()) panel->depth = 15;
      }
    }
  } else {
    view->gameObject()->SetActive(dd.isOpenDialogView);
  }

  if (dd.isDialogData) {
    std::string name, line, icon, voice;
    // A speaker type without a case leaves all four strings unset, and the view is then played
    // with those.
    switch (static_cast<BatttleAniDialogSJType>(e.sjType)) {
      case BatttleAniDialogSJType::Show:
        name = dd.atkPilotName;
        line = dd.showDialog;
        icon = dd.atkPilotIcon;
        voice = dd.showPath;
        break;
      case BatttleAniDialogSJType::Atk: {
        name = dd.atkPilotName;
        icon = dd.atkPilotIcon;
        // Two digits; the second picks the line, from 1.
        if (e.arg >= 10 && e.arg <= 99) {
          const int d = e.arg % 10;
          const size_t lines = dd.atkDialog ? dd.atkDialog->size() : 0;
          if (d >= 1 && static_cast<size_t>(d) <= lines) {
            const size_t k = static_cast<size_t>(d - 1);
            line = (*dd.atkDialog)[k];
            // The voices are a list of their own and may be shorter.
            if (dd.atkPath && k < dd.atkPath->size()) voice = (*dd.atkPath)[k];
          }
        }
        break;
      }
      case BatttleAniDialogSJType::Result:
        name = dd.hurtPilotName;
        line = dd.resultDialog;
        icon = dd.hurtPilotIcon;
        voice = dd.resultPath;
        break;
      default: break;
    }
    if (view != nullptr) view->Play(name, line, icon, isReversedPlay);
    // Outside the check for the view, so the voice is heard even when no box is shown.
    PlayVoice(soundAssetDic, voiceAudioSource.get(), voice);
  } else if (view != nullptr) {
    view->Play(e, isReversedPlay);
  }

  if (!e.pilotLH.empty() && dd.isOpenPilotLH) {
    if (GameObject* portrait = Make(FindTemplate(effectAssetDic, "UI/" + e.pilotLH))) {
      SetParent(portrait->transform(), TransformOf(uiCamera.get()), {}, {});
      if (isReversedPlay) portrait->transform()->set_localScale({-1, 1, 1});
      if (view != nullptr) view->IcoSetActive(false);
      // The icon in the box gives way at once, the portrait shows after 0.1 s, and after 2 s the
      // portrait goes and the icon returns. Both delayed actions hold weak handles, as the
      // portrait or the box may be gone by then.
      portrait->SetActive(false);
      GameObjectRef ref(portrait);
      Ref<DialogView> box(view);
      StartCoroutine(IE_DeleteExcute(
          [ref] {
            if (GameObject* p = ref.get()) p->SetActive(true);
          },
          0.1f));
      StartCoroutine(IE_DeleteExcute(
          [ref, box] {
            DestroyLater(ref.get());
            if (DialogView* b = box.get()) b->IcoSetActive(true);
          },
          2.0f));
    }
  }
  // Comes last, so a loaded voice named by the event itself replaces the one that the caller's
  // line has just started.
  PlayVoice(soundAssetDic, voiceAudioSource.get(), e.voicePath);
}

// ---- 202: the death moment

void PlayBattleAni::ExcuteMoment(MomentEvent& e) {
  // With several defenders this code does nothing at all.
  if (e.mType != static_cast<int32_t>(BattleAniMomentType::Die) || isMutsTarget) return;
  StartCoroutine(IE_DeleteExcute(
      [mech = hurtMech, shadows = hurtMechShadows] {
        SetRenderComActive(mech.get(), false);
        for (const auto& s : shadows)
          if (GameObject* go = s.get()) go->SetActive(false);
      },
      0.05f));
  // Runs on both sides and over direct children only. The body node and children that carry a
  // skinned renderer themselves stay active; what is left, such as weapons, disappears at once.
  for (GameObject* body : {hurtMech.get(), atkMech.get()}) {
    if (body == nullptr) continue;
    Transform* tr = body->transform();
    for (int i = 0; i < tr->childCount(); ++i) {
      GameObject* child = tr->GetChild(i)->gameObject();
      if (child->name() == kBodyNode || child->GetComponent<SkinnedMeshRenderer>() != nullptr) continue;
      child->SetActive(false);
    }
  }
  // Made after the loop above on purpose: the effect becomes a direct child of the defender, and
  // the loop would have switched it off again.
  GameObject* fx = Make(FindTemplate(effectAssetDic, e.arg.empty() ? DeadEffectUrl : e.arg));
  if (fx == nullptr) return;
  SetParent(fx->transform(), TransformOf(hurtMech.get()), {}, {});
  SetLayer(fx);
}

// ---- 777: a sound

void PlayBattleAni::ExcuteAudio(AudioEvent& e) {
  if (e.audioType != static_cast<int32_t>(BattleAniAudioType::Sound)) return;
  platform::AudioClip* clip = FindClip(soundAssetDic, e.audioName);
  // PlayOneShot lets sounds overlap and leaves the source's clip alone, unlike PlayVoice.
  if (auto* source = soundAudioSource.get(); source != nullptr && clip != nullptr) source->PlayOneShot(clip);
}

// ---- 999: the feature banner and the result caption

void PlayBattleAni::ExcuteOther(OtherEvent& e) {
  if (e.oType == static_cast<int32_t>(BatttleAniOtherType::PilotLH)) {
    GameObject* inst = MakeView("Feature.prefab", ContainerGo.get());
    if (FeatureView* view = inst ? inst->GetComponent<FeatureView>() : nullptr) view->Play(e);
  } else if (e.oType == static_cast<int32_t>(BatttleAniOtherType::Result)) {
    // Only data that says no suppresses the caption; without any dialog data it is shown.
    if (dialogData && !dialogData->isOpenResultEF) return;
    GameObject* inst = MakeView("BattleResult.prefab", ContainerGo.get());
    BattleResultView* view = inst ? inst->GetComponent<BattleResultView>() : nullptr;
    if (view == nullptr || data == nullptr) return;
    // The defender's place on the screen, as a point of the UI's world.
    float x = 0, y = 0;
    GameObject* mech = hurtMech.get();
    platform::render::Camera* cam = mainCamera.get();
    platform::render::Camera* ui = uiCamera.get();
    if (mech != nullptr && cam != nullptr && ui != nullptr) {
      // The battle camera turns the world position into a screen point and the UI camera turns
      // that into its own world. If the defender or either camera is missing, the caption stays at
      // 0, 0.
      const Vector3 p = ui->ScreenToWorldPoint(cam->WorldToScreenPoint(mech->transform()->position()));
      x = p.x;
      y = p.y;
    }
    view->Play(nullptr, *data, hurtType, x, y);
  }
}

// ---- The marks of the preview's own events

void PlayBattleAni::PlayGhostShadowDodge() {
  GameObject* mech = hurtMech.get();
  if (mech == nullptr) return;
  // Saved before the fade starts, because the fade begins inside StartCoroutine and puts its
  // copies into the slots; saving later would keep the copies. It does not restore, so this list
  // is what keeps the originals alive.
  SavedMaterials materials = SaveMechasMaterial(mech);
  StartCoroutine(IE_SetMechaActiceGS(hurtMech, false, 0.2f, 1, 0.5f, true));

  auto* ghost = mech->AddComponent<GhostShadow>();
  ghost->duration = 1.5f;
  ghost->rimColor = {1, 1, 1, 0.4f};
  ghost->Intension = 5;

  Transform* tr = mech->transform();
  const Vector3 start = tr->position();
  const Vector3 dir = tr->right() * 2.5f;
  Ref<Transform> trRef(tr);
  ROvazo::ValueTweener* swing = ROvazo::ValueTweener::CreateValueTweener(
      tr, 2.0f / 7.0f,
      [trRef, start, dir](float v) {
        // Each position is computed from the fixed start and not added to the last one, so no
        // error builds up over the swing.
        if (Transform* t = trRef.get()) t->set_position(start + dir * v);
      },
      true);
  if (swing != nullptr) {
    swing->play_mode = ROvazo::EN_TweenerPlayMode::PingPong;
    swing->Open();
  }

  // After 1 s the after-images go, the swing stops, the defender returns to its start and only
  // then the fade-in begins. The lambda is mutable so that it can move the saved materials on into
  // that routine.
  StartCoroutine(IE_DeleteExcute(
      [this, mechRef = hurtMech, ghostRef = Ref<GhostShadow>(ghost), swingRef = Ref<ROvazo::ValueTweener>(swing), trRef,
       start, materials = std::move(materials)]() mutable {
        DestroyLater(ghostRef.get());
        if (ROvazo::ValueTweener* s = swingRef.get()) {
          // The destroy waits for the frame's end, after the tween's own
          // step of this frame: silence it so the defender stays put.
          s->OnValueChange = nullptr;
          DestroyLater(s);
          if (Transform* t = trRef.get()) t->set_position(start);
        }
        StartCoroutine(FadeInThenRestore(this, mechRef, std::move(materials)));
      },
      1.0f));
}

void PlayBattleAni::PlayParticleDodge(bool isForward) {
  GameObject* mech = hurtMech.get();
  GameObject* cloud = Make(FindTemplate(effectAssetDic, lizihuaEffect1));
  if (cloud == nullptr) return;
  SetLayer(cloud);
  Particles* particles = cloud->GetComponentInChildren<Particles>(true);
  if (particles == nullptr || mech == nullptr) {
    // Leaves before the defender's renderers are touched, so without a working cloud the defender
    // simply stays visible.
    DestroyLater(cloud);
    return;
  }
  particles->meshRootGo = mech;
  GameObjectRef cloudRef(cloud);
  if (isForward) {
    GameObject* trail = Make(FindTemplate(effectAssetDic, lizihuaEffect2));
    if (trail != nullptr) {
      // A sibling of the defender at the same local position, not a child of it. The trail is
      // optional: without its template the handle stays empty and the end callback skips it.
      SetParent(trail->transform(), mech->transform()->parent(), mech->transform()->localPosition(), {});
      SetLayer(trail);
    }
    particles->InitData();
    particles->Play(true, [cloudRef, trailRef = GameObjectRef(trail)] {
      DestroyLater(cloudRef.get());
      DestroyLater(trailRef.get());
    });
    SetRenderComActive(mech, false);
    return;
  }
  // An earlier dissolve may have left the renderers off. They are on while the particles are set
  // up and off again within the same call; the fade-in after 1 s brings the body back. In both
  // directions the body is hidden only after Play.
  SetRenderComActive(mech, true);
  particles->InitData();
  particles->Play(false, [cloudRef] { DestroyLater(cloudRef.get()); });
  SetRenderComActive(mech, false);
  StartCoroutine(IE_DeleteExcute(
      [this, mechRef = hurtMech] { StartCoroutine(IE_SetMechaActice(mechRef, true, 0.3f, 0, 1, false)); }, 1.0f));
}

void PlayBattleAni::PlayArmor(bool isOpen) {
  GameObject* mech = hurtMech.get();
  // A closing armour event is ignored; it does not take away a flow that is already running.
  if (!isOpen || mech == nullptr) return;
  auto* shader = platform::render::Shader::Find(kFlowShader);
  auto* flowTex = platform::Resources::Load<platform::BaseTexture>("flow");
  for (SkinnedMeshRenderer* r : Bodies(mech)) {
    Material* m = r->material();
    if (m == nullptr) continue;
    if (shader != nullptr) m->set_shader(shader);
    // Asked of the material after the shader swap, so a material still on a shader without this
    // texture is left alone.
    if (m->HasProperty("_FlowTex")) m->SetTexture("_FlowTex", flowTex);
  }
  auto* flow = mech->AddComponent<FlowEffect>();
  flow->speed = 0.3f;
  flow->color = FlowColor;
}

// ---- Materials, layers and the fades

void PlayBattleAni::SetLumoLayer(GameObject* obj) {
  const int layer = platform::LayerMask::NameToLayer("Lumo");
  // An undefined layer name gives a negative number; the subtree then keeps its layers.
  if (obj == nullptr || layer < 0) return;
  std::vector<Transform*> open{obj->transform()};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    t->gameObject()->set_layer(layer);
    for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
  }
}

// Renderers without a material still get an entry, a null one, so that the indices stay in step
// with Bodies. The handles share ownership and keep the materials alive outside their slots.
PlayBattleAni::SavedMaterials PlayBattleAni::SaveMechasMaterial(GameObject* gameObj) {
  SavedMaterials out;
  for (SkinnedMeshRenderer* r : Bodies(gameObj)) out.push_back(r->ownMaterialHandle());
  return out;
}

void PlayBattleAni::SetMechasMaterial(GameObject* gameObj, const SavedMaterials& sMat) {
  std::vector<SkinnedMeshRenderer*> bodies = Bodies(gameObj);
  // Pairs by position up to the shorter of the two lists and skips null entries, so a partial list
  // changes just the bodies it covers.
  for (size_t i = 0; i < bodies.size() && i < sMat.size(); ++i)
    if (sMat[i] != nullptr) bodies[i]->AdoptMaterial(0, sMat[i]);
}

// Gives the originals back at the end. IE_SetMechaActiceGS runs the same fade but leaves the
// copies in place, for a caller that restores the materials itself.
platform::Routine PlayBattleAni::IE_SetMechaActice(GameObjectRef gameObj, bool active, float durtion, float from,
                                                   float to, bool ignoreEndActive) {
  return FadeBody(std::move(gameObj), active, durtion, from, to, ignoreEndActive, true);
}

platform::Routine PlayBattleAni::IE_SetMechaActiceGS(GameObjectRef gameObj, bool active, float durtion, float from,
                                                     float to, bool ignoreEndActive) {
  return FadeBody(std::move(gameObj), active, durtion, from, to, ignoreEndActive, false);
}

}  // namespace Vexor::BattleAniEditor
