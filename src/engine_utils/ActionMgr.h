#pragma once
// The model animation driver: a component beside a model's clip player
// that plays its clips by name, attaches the act data's clip events to them,
// keeps the model's state number and redirects playback through the act
// data's change rules. Lua drives it: it parses the act data once, registers
// clip names with their state numbers, binds each model to its role with
// InitAnimation, then sets states and plays clips. Main thread only.
//
// Clip events named "CheckStateString" arrive here through the engine's
// named messages (RegisterComponents registers the handler).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine_utils/ActionRecords.h"
#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ActionMgr : public platform::MonoBehaviour {
 public:
  // Clip names with their state numbers, in registration order.
  struct ClipStates {
    std::vector<std::pair<std::string, int32_t>> order;
    std::unordered_map<std::string, int32_t> byName;
  };

  int32_t actorType = 0;  // Lua's own
  std::shared_ptr<com::engine::action::ARole> aRole;

  // The process-wide tables: the roles of the last good act data, and the
  // clip states. ResetForTests (registered with GlobalState::Reset) empties both.
  static com::engine::action::RoleTable roleList;
  static ClipStates ClipState;

  // Replaces roleList with the parse of `bytes`; bad data throws with the
  // parser's error (a Lua caller sees it) and leaves roleList as it was.
  // Models already bound keep their role.
  static void ParseACTData(std::string_view bytes);
  // The first registration of a name stays.
  static void AddClipState(const std::string& key, int32_t val);
  // Empties ClipState; roleList stays.
  static void Clear();

  bool InitAnimation(const std::string& id);
  void PlayAnimation(const std::string& clipName);
  bool SetState(int32_t state_);
  void SetImmediately(const std::string& actionName);
  float CurrAnimationTime() const;
  float CurrAnimationLength() const;
  float getAnimationLength(const std::string& clipName) const;
  float getAnimationLength(int32_t state) const;
  bool HasAnimation(const std::string& clipName) const;
  bool HasAnimation(int32_t state) const;
  void SetCullingType(int32_t cullingType);
  void SetActionSpeed(const std::string& name, float value);

  float speed() const { return _speed; }
  void set_speed(float value) { _speed = value; }
  // Every clip's speed, unless the value is the one stored already.
  void set_speedAll(float value);

  // The state number ClipState holds for the current clip; none for a clip
  // Lua never registered, which then matches no rule.
  std::optional<int32_t> CurClip() const;
  platform::anim::Animation* animation() const { return _animation.get(); }
  const std::string& curClipName() const { return _curClipName; }
  bool started() const { return isStart; }

  // A checked clip event: "<comparison>,<number>,<clip>". A text with fewer
  // than three parts, an unknown comparison or a bad number throws.
  void CheckStateString(const std::string& st);

  void Awake() override;
  void OnEnable() override;

  // The component classes ("ActionMgr" with "actorType",
  // "AnimationEventReceiver") and the clip-event handlers
  // ("CheckStateString", "EventCall"). Calling again is harmless.
  static void RegisterComponents();
  static void ResetForTests();

 private:
  void PlayDirect(const std::string& clipName);
  const com::engine::action::AEventStateCheckVo* FirstMatch(const std::string& stateName) const;

  platform::Ref<platform::anim::Animation> _animation;
  std::string _curClipName;
  int32_t _tempState = 0;
  int32_t _notStartState = 0;
  platform::Ref<platform::GameObject> cachedObject;
  bool isStart = false;
  float _speed = 1;
};
