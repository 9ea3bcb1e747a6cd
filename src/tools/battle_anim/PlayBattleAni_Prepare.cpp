// The second half of Play: the cut-scene's events turned into the one list
// the timeline runs, with the hurt reactions the caller chose, and the
// templates and sounds those events need loaded.

#include <algorithm>
#include <memory>
#include <string>

#include "framework/Tools.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

using platform::GameObject;

namespace {

// Seconds by which events after the supply marker move later. It is fixed, not measured from the
// assist's length: a clip at 3.0 lands at 6.7 however long the assist runs.
constexpr float kSupplyShift = 3.7f;

// Goes through the number-keyed factory and casts back to E. Callers use the result without a
// check, so E::kType has to be the number for which NewEvent makes an E.
template <class E>
std::shared_ptr<E> MakeEvent(float startTime) {
  auto made = std::dynamic_pointer_cast<E>(BaseEvent::NewEvent(Value(E::kType), startTime));
  return made;
}

// Switches one node of the defender. Callers pass the clip's already moved time and push this
// ahead of the clip, so both start together.
std::shared_ptr<EnableEvent> NodeSwitch(std::string name, bool enable, float startTime) {
  auto e = MakeEvent<EnableEvent>(startTime);
  e->enable = enable;
  e->ignoreNode = false;
  e->nodeType = Value(BatttleAniNodeType::Hurt);
  e->nodeName = std::move(name);
  e->isMulTarget = false;
  return e;
}

// Armour, particle and ghost events are built directly, not through the factory: type stays 0 and
// extraType tells them apart.
std::shared_ptr<PlayArmorEvent> Armor(bool isOpen, float startTime) {
  auto e = std::make_shared<PlayArmorEvent>();
  e->type = 0;
  e->extraType = Value(BattleAniEventExtraType::Armor);
  e->startTime = startTime;
  e->isOpen = isOpen;
  return e;
}

// True is the leaving half of the dodge, false the return. At its end the main pass uses this flag
// to pick which events move to the hurt moment.
std::shared_ptr<PlayParticleEvent> ParticleDodge(bool isForward, float startTime) {
  auto e = std::make_shared<PlayParticleEvent>();
  e->type = 0;
  e->extraType = Value(BattleAniEventExtraType::Particles);
  e->startTime = startTime;
  e->isForward = isForward;
  return e;
}

std::shared_ptr<PlayGhostShadowEvent> GhostDodge(float startTime) {
  auto e = std::make_shared<PlayGhostShadowEvent>();
  e->type = 0;
  e->extraType = Value(BattleAniEventExtraType::GhostShadow);
  e->startTime = startTime;
  return e;
}

}  // namespace

std::string PlayBattleAni::GetBgmAssetName(int32_t bgmType) {
  switch (bgmType) {
    case Value(BattleAniBgmType::Normal): return "battle";
    case Value(BattleAniBgmType::Enemy): return "battleenemy";
    case Value(BattleAniBgmType::LinDun): return "lindun";
    case Value(BattleAniBgmType::XinDongHuang): return "xindonghuang";
    case Value(BattleAniBgmType::NEU): return "neweurope";
    case Value(BattleAniBgmType::HaXiMu): return "haximu";
    case Value(BattleAniBgmType::LuoMan): return "luoman";
    case Value(BattleAniBgmType::TianZui): return "tianzui";
    case Value(BattleAniBgmType::JuShen): return "jushen";
    default: return "";
  }
}

// Tries the .mp3 only when there is no .ogg. Unlike LoadSound it stores nothing when both are
// missing, so a later call asks for them again.
void PlayBattleAni::LoadBgmAsset(int32_t bgmType) {
  const std::string name = GetBgmAssetName(bgmType);
  if (name.empty() || soundAssetDic.contains(name)) return;
  auto* clip = Vexor::Tools::LoadAssetAtPath<platform::AudioClip>("Assets/Audio/Scene/" + name + ".ogg");
  if (clip == nullptr) clip = Vexor::Tools::LoadAssetAtPath<platform::AudioClip>("Assets/Audio/Scene/" + name + ".mp3");
  if (clip == nullptr) return;
  soundAssetDic[name] = clip;
}

std::string PlayBattleAni::EffectAssetPath(std::string_view effectName) {
  return "Assets/Effect/" + std::string(effectName) + ".prefab";
}
std::string PlayBattleAni::SoundAssetPath(std::string_view soundName) {
  return "Assets/Audio/BattleAniEffect/" + std::string(soundName) + ".ogg";
}
std::string PlayBattleAni::VoiceAssetPath(std::string_view voiceName) {
  return "Assets/Audio/BattleAniDialog/" + std::string(voiceName) + ".ogg";
}

// Tests for the key, not the pointer: a template that could not be loaded stays in the map as null
// and is not asked for again until PrepareEvents clears the map. Readers must expect null.
void PlayBattleAni::LoadEffect(const std::string& effectName) {
  if (effectAssetDic.contains(effectName)) return;
  effectAssetDic[effectName] = Vexor::Tools::LoadAssetAtPath<GameObject>(EffectAssetPath(effectName));
}

void PlayBattleAni::LoadSound(const std::string& soundName) {
  if (soundAssetDic.contains(soundName)) return;
  soundAssetDic[soundName] = Vexor::Tools::LoadAssetAtPath<platform::AudioClip>(SoundAssetPath(soundName));
}

// Voices, sounds and music share soundAssetDic under their bare names, so the first clip loaded
// under a name is the one kept.
void PlayBattleAni::LoadVoice(const std::string& voiceName) {
  if (soundAssetDic.contains(voiceName)) return;
  soundAssetDic[voiceName] = Vexor::Tools::LoadAssetAtPath<platform::AudioClip>(VoiceAssetPath(voiceName));
}

// Sorts, moves and renames the events of data in place, so every play needs a fresh copy; a second
// run would shift them again. The hit times are gathered before the passes because the clip
// rewrites compare against them.
void PlayBattleAni::PrepareEvents(const BattleAniData* _supplyAniData, int32_t _playHurtAniType,
                                  int32_t _playMissAniType, bool _isPlayDeadAni, bool _isOpenBalckUI) {
  lastPlayHurtSky2Time = 0;
  startPlayHurtSkyTime = 0;
  for (const EventPtr& ev : data->events) {
    const auto* mecha = dynamic_cast<const MechaAniEvent*>(ev.get());
    if (mecha == nullptr) continue;
    if (mecha->clipName == "hurt_sky2" && mecha->startTime >= lastPlayHurtSky2Time)
      lastPlayHurtSky2Time = mecha->startTime;
    // Keeps the earliest hurt_sky, with 0 also standing for none found yet. This runs in authored
    // order, before the sort, so of hits at 0.0 and 1.0 the one authored last is kept.
    if (mecha->clipName == "hurt_sky" && (startPlayHurtSkyTime == 0 || mecha->startTime <= startPlayHurtSkyTime))
      startPlayHurtSkyTime = mecha->startTime;
  }
  LoadSound("hurt_sky2");
  // Emptied before the pass, so if the pass throws, the list holds only the events handled up to
  // then. Sounds, unlike effect templates, are not cleared here.
  aniEvents.clear();
  effectAssetDic.clear();
  supplyShift_ = 0;
  // Stable, so events of one time keep their authored order.
  std::stable_sort(data->events.begin(), data->events.end(),
                   [](const EventPtr& a, const EventPtr& b) { return a->startTime < b->startTime; });

  const auto loadIfEffect = [this](const BaseEvent& e) {
    if (const auto* fx = dynamic_cast<const PlayEffectEvent*>(&e)) LoadEffect(fx->effectName);
  };

  // Both are needed: Defend without supply data takes the main pass. The hurt, miss, death and
  // black screen choices are not applied in this branch.
  if (_supplyAniData != nullptr && suppyType == SuppyType::Defend) {
    // Cloned because the loop moves the assist's start times, and the caller's cut-scene has to
    // keep its own.
    const auto supply = _supplyAniData->Clone();
    for (const EventPtr& ev : data->events) {
      if (const auto* other = dynamic_cast<const OtherEvent*>(ev.get())) {
        // Only the first marker splices: a second one would shift the rest
        // again and repeat the supply events.
        if (other->oType == Value(BatttleAniOtherType::SupplyDefend) && supplyShift_ == 0) {
          // The assist's times count from the marker: 2.0 and 0.5 give 2.5. Its events keep their
          // own order, so the finished list need not be sorted by time.
          for (const EventPtr& s : supply->events) {
            s->startTime = other->startTime + s->startTime;
            aniEvents.push_back(s);
            loadIfEffect(*s);
          }
          // Also marks the splice as done. Thanks to the sort, only events behind the marker move.
          supplyShift_ = kSupplyShift;
        }
        continue;
      }
      ev->startTime += supplyShift_;
      aniEvents.push_back(ev);
      loadIfEffect(*ev);
    }
  } else {
    PrepareMainPass(_playHurtAniType, _playMissAniType, _isPlayDeadAni, _isOpenBalckUI);
  }
  LoadEffect(cameraColorEffect);
}

// Events made here go in just before the one that causes them but may carry another time, so a
// reader of aniEvents has to go by startTime, not by position.
void PlayBattleAni::PrepareMainPass(int32_t _playHurtAniType, int32_t _playMissAniType, bool _isPlayDeadAni,
                                    bool _isOpenBalckUI) {
  float hurtMomentTime = 0;
  // Set by a death or by reaction 4; from then on the defender's clips are dropped while other
  // mechas play on.
  bool defenderFrozen = false;
  bool dodgeStarted = false;
  bool dodgeMade = false;
  platform::Transform* hurtTr = hurtMech ? hurtMech->transform() : nullptr;
  // Without these nodes the clips are still renamed and moved; only the switches are left out.
  const bool hasDef1 = GetNode(hurtTr, "def1") != nullptr;
  const bool hasDef2 = GetNode(hurtTr, "def2") != nullptr;

  // Turns the hit into a guard. The first hurt_sky becomes def_sky 0.3 s earlier (1.0 to 0.7) with
  // def1 on; the last hurt_sky2 becomes def_sky2 a second later (2.5 to 3.5) with def1 swapped for
  // def2. Hits in between keep their event but lose the clip name.
  const auto defenceRewrite = [&](MechaAniEvent& e) {
    if (e.clipName == "hurt_sky") {
      // Exact comparison works because the stored time was copied from one of these events, and
      // each is compared before it is moved.
      if (e.startTime == startPlayHurtSkyTime) {
        e.clipName = "def_sky";
        e.startTime -= 0.3f;
        if (hasDef1) aniEvents.push_back(NodeSwitch("def1", true, e.startTime));
      } else {
        e.clipName.clear();
      }
    }
    if (e.clipName == "hurt_sky2") {
      if (e.startTime == lastPlayHurtSky2Time) {
        e.clipName = "def_sky2";
        e.startTime += 1;
        if (hasDef1) aniEvents.push_back(NodeSwitch("def1", false, e.startTime));
        if (hasDef2) aniEvents.push_back(NodeSwitch("def2", true, e.startTime));
      } else {
        e.clipName.clear();
      }
    }
    // Moves by the same second as def_sky2, which keeps the gap between the last hit and the idle
    // clip.
    if (e.clipName == "idle_sky") e.startTime += 1;
  };

  for (const EventPtr& ev : data->events) {
    if (auto* moment = dynamic_cast<MomentEvent*>(ev.get())) {
      if (moment->mType == Value(BattleAniMomentType::Die)) {
        // Dropped whole: no camera effects, no template and no freeze, so the defender's later
        // clips stay.
        if (!_isPlayDeadAni || isMutsTarget) continue;
        auto shake = MakeEvent<CameraEffectEvent>(moment->startTime);
        shake->eType = Value(BatttleAniCameraEffectType::Shake);
        shake->duration = moment->shake_duration;
        shake->shake_fd = moment->shake_fd;
        shake->shake_rate = moment->shake_rate;
        shake->shake_low = moment->shake_low;
        aniEvents.push_back(shake);
        auto colour = MakeEvent<CameraEffectEvent>(moment->startTime);
        colour->eType = Value(BatttleAniCameraEffectType::Color);
        colour->duration = moment->color_duration;
        colour->color_cIn = moment->color_cIn;
        colour->color_cOut = moment->color_cOut;
        colour->color_type = moment->color_type;
        colour->color_r = moment->color_r;
        colour->color_g = moment->color_g;
        colour->color_b = moment->color_b;
        colour->color_a = moment->color_a;
        aniEvents.push_back(colour);
        defenderFrozen = true;
        LoadEffect(moment->arg.empty() ? DeadEffectUrl : moment->arg);
        aniEvents.push_back(ev);
      } else if (moment->mType == Value(BattleAniMomentType::Hurt)) {
        // Only the time is kept, for the step after the loop; a later Hurt moment replaces an
        // earlier one.
        hurtMomentTime = moment->startTime;
      } else {
        aniEvents.push_back(ev);
      }
      continue;
    }
    if (auto* mecha = dynamic_cast<MechaAniEvent*>(ev.get())) {
      if (defenderFrozen && mecha->mechaType == Value(BatttleAniMechaType::Hurt)) continue;
      const bool firstHit = mecha->clipName == "hurt_sky" && mecha->startTime == startPlayHurtSkyTime;
      if (data->atk_result == Value(BatttleAniResultType::Normal)) {
        switch (_playHurtAniType) {
          case 2: defenceRewrite(*mecha); break;
          case 3:
            if (firstHit) {
              // The armour leads the hit by two seconds, and the time may fall below zero: a hit
              // at 1.0 gives -1.0.
              aniEvents.push_back(Armor(true, mecha->startTime - 2));
              aniEvents.push_back(Armor(false, mecha->startTime));
            }
            break;
          case 4:
            // With sorted events this is the earliest hurt_sky. Freezing drops the defender's
            // remaining clips, and no event turns the armour off.
            if (mecha->clipName == "hurt_sky") {
              aniEvents.push_back(Armor(true, mecha->startTime - 2));
              mecha->clipName = "idle_sky";
              defenderFrozen = true;
            }
            break;
          case 5:
            // Done before the rewrite, so the two seconds count from the hit at 1.0 and not from
            // def_sky at 0.7.
            if (firstHit) aniEvents.push_back(Armor(true, mecha->startTime - 2));
            defenceRewrite(*mecha);
            break;
          default: break;
        }
        aniEvents.push_back(ev);
      } else if (data->atk_result == Value(BatttleAniResultType::Miss) && _playMissAniType == 3) {
        hurtType = 3;
        if (mecha->clipName == "miss_sky" || mecha->clipName == "miss_sky2") {
          if (dodgeStarted) continue;
          aniEvents.push_back(ParticleDodge(true, mecha->startTime));
          LoadEffect(lizihuaEffect1);
          LoadEffect(lizihuaEffect2);
          dodgeMade = true;
          dodgeStarted = true;
          continue;  // the dodge replaces the clip
        }
        if (mecha->clipName == "miss_idle_sky" || mecha->clipName == "miss_idle_sky2") {
          aniEvents.push_back(ParticleDodge(false, mecha->startTime + 0.1f));
          dodgeMade = true;
        }
        aniEvents.push_back(ev);
      } else if (data->atk_result == Value(BatttleAniResultType::Miss) && _playMissAniType == 2) {
        hurtType = 2;
        // The ghost accompanies the clips instead of replacing them, and only the first miss clip
        // gets one.
        if ((mecha->clipName == "miss_sky" || mecha->clipName == "miss_sky2") && !dodgeStarted) {
          aniEvents.push_back(GhostDodge(mecha->startTime));
          dodgeMade = true;
          dodgeStarted = true;
        }
        aniEvents.push_back(ev);
      } else {
        aniEvents.push_back(ev);
      }
      continue;
    }
    if (auto* fx = dynamic_cast<PlayEffectEvent*>(ev.get())) {
      LoadEffect(fx->effectName);
    } else if (auto* dialog = dynamic_cast<DialogEvent*>(ev.get())) {
      if (!dialog->pilotLH.empty()) LoadEffect("UI/" + dialog->pilotLH);
      if (!dialog->voicePath.empty()) LoadVoice(dialog->voicePath);
      if (dialogData != nullptr && dialogData->isDialogData) {
        if (!dialogData->showPath.empty()) LoadVoice(dialogData->showPath);
        if (!dialogData->resultPath.empty()) LoadVoice(dialogData->resultPath);
        if (dialogData->atkPath != nullptr) {
          const auto& paths = *dialogData->atkPath;
          for (size_t k = 0; k < 4 && k < paths.size(); ++k)
            if (!paths[k].empty()) LoadVoice(paths[k]);
        }
      }
    } else if (auto* audio = dynamic_cast<AudioEvent*>(ev.get())) {
      if (!audio->audioName.empty()) LoadSound(audio->audioName);
    } else if (auto* other = dynamic_cast<OtherEvent*>(ev.get())) {
      if (other->oType == Value(BatttleAniOtherType::Result) && !other->arg.empty() && _isOpenBalckUI) {
        const auto delay = platform::ParseFloat(other->arg);
        if (!delay)
          throw PlayBattleAniError("result event at " + platform::ToText(other->startTime) + " s: arg \"" + other->arg +
                                   "\" is not a number");
        // The arg is a delay in seconds from the result event: "0.5" at 4.0 starts the black
        // screen at 4.5.
        auto black = MakeEvent<CameraEffectEvent>(other->startTime + *delay);
        black->eType = Value(BatttleAniCameraEffectType::Color);
        black->duration = 10;
        black->color_cIn = 0;
        black->color_cOut = 0;
        black->color_type = Value(BatttleAniCameraColorEffectType::UIDown);
        black->color_r = black->color_g = black->color_b = 1.0f / 255.0f;
        black->color_a = 1;
        aniEvents.push_back(black);
      }
    }
    aniEvents.push_back(ev);
  }

  // Waits for the end of the loop because the Hurt moment may lie behind the miss clip: clip at
  // 1.0, moment at 1.2, dodge moved to 1.2. The return half keeps its time, and without a moment
  // so does the leaving half.
  if (dodgeMade && hurtMomentTime > 0) {
    for (const EventPtr& ev : aniEvents) {
      auto* particle = dynamic_cast<PlayParticleEvent*>(ev.get());
      if (particle != nullptr && particle->extraType == Value(BattleAniEventExtraType::Particles) &&
          particle->isForward)
        particle->startTime = hurtMomentTime;
    }
  }
}

}  // namespace Vexor::BattleAniEditor
