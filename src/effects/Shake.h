#pragma once
// A timed shake of an object's local position, or of the view of the camera
// on the same object: a triangle wave along the object's right or up axis,
// full height for `duration` seconds, then faded by `cure` over `low`.

#include <functional>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Camera.h"

class Shake : public platform::MonoBehaviour {
 public:
  float angle = 5;  // kept for Lua; no step reads it
  float amplitude = 50;
  float rate = 10;  // triangle periods over duration + low
  platform::lua::LuaFunction luaCallback;
  std::function<void()> callback;
  platform::AnimationCurve cure{{{0, 1, 0, -1}, {1, 0, -1, 0}}};
  float duration = 1;
  float low = 0;
  float delay = 0;  // game time, whatever isIgnoreScaledTime says
  int dirType = 2;  // 1 or 3: the right axis; anything else: the up axis
  bool isShakeMatrix = false;
  bool isAutoPlay = false;
  bool isIgnoreScaledTime = false;

  // Takes the origin and the camera and starts a run; a duration of 0 or
  // less, or an inactive object, starts nothing and calls nothing back. A
  // run in progress is replaced (put back first, without its callbacks).
  void Play();
  bool playing() const { return running_; }

  // The offset of one step (the wave times the falloff), along the axis.
  static float Wave(float rate, float duration, float low, const platform::AnimationCurve& cure, float t);

  void Start() override;
  // A run cut off by disabling or destroying puts the position or view back
  // instead of leaving the object displaced.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine Run();
  void Step(float t);
  void PutBack();

  platform::Vector3 originPos;
  platform::Ref<platform::render::Camera> myCamera;
  platform::Coroutine run_;
  bool running_ = false;
};
