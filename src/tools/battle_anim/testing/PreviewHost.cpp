/*
 * Plays one cut-scene without a window and writes down what happened as lines of text. The names
 * the cut-scene uses are collected first, the kit is stocked with an asset for each, and only then
 * is the player created and started. While frames are stepped, two sources feed the same timeline:
 * a log listener adds warnings and errors as they occur, and a watch compares the stage with what
 * it saw before. Failures come back in the result's error text.
 */
#include "tools/battle_anim/testing/PreviewHost.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectSearch.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "tools/battle_anim/PlayBattleAni.h"
#include "tools/battle_anim/PlayBattleAni_testing.h"
#include "tools/battle_anim/testing/StageKit.h"

namespace Vexor::BattleAniEditor::testing {
namespace {

// Every clip and asset name the cut-scene asks for, so the kit's stage has them.
struct Names {
  // These clips are on the mechas for every cut-scene, even when no event names them.
  std::set<std::string> mechaClips{"idle_sky", "hurt_sky", "hurt_sky2", "def_sky", "def_sky2"};
  std::set<std::string> cameraClips;
  std::set<std::string> effects;
  std::set<std::string> sounds;
  std::set<std::string> voices;
};

// Tries each event against the types that name an asset, and an event of another type adds
// nothing. The sets drop duplicates and keep the names sorted, so the stage is stocked in the same
// order on each run.
Names Collect(const BattleAniData& data) {
  Names n;
  for (const EventPtr& ev : data.events) {
    if (auto* m = dynamic_cast<const MechaAniEvent*>(ev.get())) n.mechaClips.insert(m->clipName);
    if (auto* c = dynamic_cast<const CameraAniEvent*>(ev.get())) n.cameraClips.insert(c->clipName);
    if (auto* c = dynamic_cast<const CameraTargetAniEvent*>(ev.get())) n.cameraClips.insert(c->clipName);
    if (auto* fx = dynamic_cast<const PlayEffectEvent*>(ev.get())) n.effects.insert(fx->effectName);
    if (auto* m = dynamic_cast<const MomentEvent*>(ev.get()); m && !m->arg.empty()) n.effects.insert(m->arg);
    if (auto* a = dynamic_cast<const AudioEvent*>(ev.get())) n.sounds.insert(a->audioName);
    if (auto* d = dynamic_cast<const DialogEvent*>(ev.get())) {
      // The portrait is stored without its folder: a pilotLH of "p1" is stocked as the effect
      // "UI/p1".
      if (!d->pilotLH.empty()) n.effects.insert("UI/" + d->pilotLH);
      if (!d->voicePath.empty()) n.voices.insert(d->voicePath);
    }
  }
  // An event with no clip set has put in an empty name. Taking it out here keeps a nameless clip
  // off the stage, and erasing a name that is not there does nothing.
  n.mechaClips.erase("");
  n.cameraClips.erase("");
  return n;
}

// "Skill/Lizihua1" becomes "Lizihua1", and a name without a slash is kept whole.
// StageKit::AddEffect names its template root by the same cut, which is why object names can be
// compared with it.
std::string ShortName(const std::string& effectName) {
  const size_t slash = effectName.rfind('/');
  return slash == std::string::npos ? effectName : effectName.substr(slash + 1);
}

// What a frame changed that no log line tells: sounds started on the three
// audio sources and effect instances that appeared on the stage.
class StageWatch {
 public:
  // Keeps a reference to the player, so the watch must not outlive it. The effects added from the
  // player's own fields are ones the cut-scene's events need not name.
  StageWatch(PlayBattleAni& player, const Names& names) : player_(player) {
    for (const std::string& e : names.effects) effects_.insert(ShortName(e));
    for (const std::string* e :
         {&player.cameraColorEffect, &player.lizihuaEffect1, &player.lizihuaEffect2, &player.DeadEffectUrl})
      effects_.insert(ShortName(*e));
  }
  void Look(std::vector<std::string>& out, const std::string& stamp) {
    using A = PlayBattleAniTestAccess;
    // The position in this table is also the index into seenCalls_, so both must keep the same
    // order and size. The handles are read anew on each look, so a source created later is picked
    // up.
    const std::pair<const char*, PlayBattleAni::AudioSourceRef*> sources[] = {{"music", &A::bgmAudioSource(player_)},
                                                                              {"sound", &A::soundAudioSource(player_)},
                                                                              {"voice", &A::voiceAudioSource(player_)}};
    for (size_t i = 0; i < std::size(sources); ++i) {
      auto* source = sources[i].second->get();
      if (source == nullptr) continue;
      const auto& calls = source->calls();
      // Only calls added since the last look are reported: with 3 seen and 5 in the list, entries
      // 3 and 4 are written.
      for (size_t k = seenCalls_[i]; k < calls.size(); ++k) {
        std::string what = calls[k];
        // The clip is read now and not when the call was made, so two Play calls within one frame
        // both carry the name of the later clip.
        if (what == "Play" && source->clip) what += ":" + source->clip->name();
        out.push_back(stamp + "	" + sources[i].first + " " + what);
      }
      seenCalls_[i] = calls.size();
    }
    for (platform::GameObject* go : platform::FindActiveSceneObjects()) {
      // The name is tested first, so only effect objects enter the seen set. Instances are told
      // apart by id, so a second copy of the same effect gets its own line.
      if (!effects_.contains(go->name()) || !seenObjects_.insert(go->GetInstanceID()).second) continue;
      const platform::Transform* parent = go->transform()->parent();
      out.push_back(stamp + "	effect " + go->name() + " on " + (parent ? parent->gameObject()->name() : "top"));
    }
  }

 private:
  PlayBattleAni& player_;
  std::set<std::string> effects_;
  size_t seenCalls_[3] = {0, 0, 0};
  std::set<int64_t> seenObjects_;
};

std::string Stamp(double seconds) {
  char buf[32];
  // Two decimals keep stamps comparable as text: 1.234 gives "1.23". Anything below zero is
  // written as "0.00", which also avoids "-0.00".
  std::snprintf(buf, sizeof buf, "%.2f", seconds < 0 ? 0.0 : seconds);
  return buf;
}

}  // namespace

HeadlessResult PlayHeadless(const BattleAniWeaponData& weapon, const BattleAniData& cutScene,
                            const HeadlessOptions& options) {
  HeadlessResult result;
  platform::GlobalState::Reset();
  // A fixed seed makes random draws repeat from run to run, without which a timeline could not be
  // held to a golden file.
  platform::Random::InitState(26);
  {
    auto driver = std::make_unique<platform::FixedStepDriver>(options.frameSeconds);
    auto kit = std::make_unique<StageKit>();
    const Names names = Collect(cutScene);
    // Both mechas get the full list, because Collect does not note which mecha an event is meant
    // for.
    const std::vector<std::string> mechaClips(names.mechaClips.begin(), names.mechaClips.end());
    kit->AddMecha(weapon.atkMechaPath, mechaClips);
    if (!weapon.hurtMechaPath.empty()) kit->AddMecha(weapon.hurtMechaPath, mechaClips);
    std::vector<std::string> cameraClips(names.cameraClips.begin(), names.cameraClips.end());
    kit->AddCameraRig(weapon.weaponCameraPath, cameraClips);
    kit->AddCameraRig(weapon.showCameraPath, {});
    for (const std::string& e : names.effects) kit->AddEffect(e);
    for (const std::string& s : names.sounds) kit->AddSound(PlayBattleAni::SoundAssetPath(s));
    for (const std::string& v : names.voices) kit->AddSound(PlayBattleAni::VoiceAssetPath(v));
    kit->LoadScene("B01");

    platform::GameObject* host = platform::GameObject::Create("BattleAniEditor");
    auto* player = host->AddComponent<PlayBattleAni>();
    player->scene_cfg_dic = kit->ConfigMap(StageKit::kSceneConfigs);

    const double start = platform::Time::time();
    // The listener holds references to result and start, so it has to be removed before they go.
    // Plain log lines are dropped, which means "PlayEnd" gets into the timeline as a warning or an
    // error.
    const int listener = platform::LogSink::AddListener([&](const platform::LogRecord& r) {
      if (r.type == platform::LogType::Log) return;
      result.timeline.push_back(Stamp(platform::Time::time() - start) + "\t" + r.text);
    });
    try {
      player->Play(&cutScene, &weapon, false, "", 3, false, nullptr, SuppyType::None, options.playHurtAniType,
                   options.playMissAniType, false, options.isPlayDeadAni, options.isOpenBgm, options.battleAniBgmType,
                   options.isOpenBalckUI, nullptr, {});
      // Play can return without throwing and still not have started. No frame is stepped in that
      // case.
      if (!player->startPlayState()) {
        result.error = "the cut-scene was not armed";
      } else {
        // 120 s in frames of 0.1 s gives 1200 + 1 = 1201 frames. The extra one makes up for the
        // fraction the cast cuts off.
        const int maxFrames = static_cast<int>(options.maxSeconds / options.frameSeconds) + 1;
        StageWatch watch(*player, names);
        result.ended = driver->RunUntil(
            [&] {
              // Looks before asking whether the player is idle, so what the last frame changed is
              // recorded too.
              watch.Look(result.timeline, Stamp(platform::Time::time() - start));
              return !player->startPlayState();
            },
            maxFrames);
        if (!result.ended) result.error = "the playback did not end within " + Stamp(options.maxSeconds) + " s";
      }
    } catch (const PlayBattleAniError& e) {
      // Reached by a throw from Play as well as from a stepped frame. In both cases ended keeps
      // its initial false, since RunUntil never returned a value.
      result.error = e.what();
    }
    // Removed before the teardown, so that warnings logged while the stage is taken apart stay out
    // of the timeline.
    platform::LogSink::RemoveListener(listener);
    // The kit goes first, while the driver it was created under still exists.
    kit.reset();
    driver.reset();
  }
  platform::GlobalState::Reset();
  return result;
}

}  // namespace Vexor::BattleAniEditor::testing
