#pragma once
// Plays a clip and moves the clip player's object along three curves each
// time it is enabled; it disables itself when made, so the scene or a timer
// turns it on.

#include <optional>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TrackAniMono : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::anim::Animation> ani;
  std::string clipName;
  bool isPlayByTime = false;
  float playTime = 0;
  bool isMove = true;
  float moveTime = 0;
  bool isOpposeMove = false;  // posFrom and posTo are offsets from where the object stands
  bool isMoveLocal = false;
  platform::Vector3 posFrom;
  platform::Vector3 posTo;
  // A missing curve moves that axis linearly.
  std::optional<platform::AnimationCurve> curePosX = Linear();
  std::optional<platform::AnimationCurve> curePosY = Linear();
  std::optional<platform::AnimationCurve> curePosZ = Linear();

  void Awake() override { set_enabled(false); }
  void OnEnable() override;

  void PlayAniByTime();
  void PlayAni();

 private:
  static platform::AnimationCurve Linear() { return platform::AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}}); }
  void PlayClip(platform::anim::Animation& player);
  void Move();
};
