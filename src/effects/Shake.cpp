/*
 * Shakes an object or a camera's view for duration seconds, then lets it die down over low more
 * seconds. Play records the rest position and starts Run, a coroutine that passes the elapsed time
 * to Step each frame; Step turns the level from Wave into an offset or a view rotation. A finished
 * run puts things back and calls the callbacks, while disabling puts them back without calling
 * them.
 */
#include "effects/Shake.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"

using platform::Mathf;
using platform::Vector3;

// rate counts waves over the whole run, not per second, because p is progress from 0 to 1. With
// rate 2, duration 1 and low 1, t = 0.25 gives p = 0.125, a quarter of a 0.5 period, so the
// triangle wave stands at 0.5. After duration, cure scales the wave by the progress q through the
// tail.
float Shake::Wave(float rate, float duration, float low, const platform::AnimationCurve& cure, float t) {
  const float total = duration + low;
  const float p = Mathf::Clamp01(t / total);
  const float q = (low > 0 && t > duration) ? Mathf::Clamp01((t - duration) / low) : p;
  float w = 0;
  if (rate > 0) {
    const float period = 1.0f / rate;
    const float f = Mathf::Clamp01(std::fmod(p, period) / period);
    w = f <= 0.5f ? Mathf::Clamp01(2 * f) : 1 - Mathf::Clamp01(2 * (f - 0.5f));
  }
  const float s = t > duration ? cure.Evaluate(q) : 1.0f;
  return w * s;
}

void Shake::Start() {
  if (isAutoPlay) Play();
}

void Shake::Play() {
  if (duration <= 0 || gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
  // A restart puts the object back first; otherwise originPos would record a shaken position and
  // the object would drift.
  if (running_) {
    StopCoroutine(run_);
    PutBack();
  }
  originPos = transform()->localPosition();
  myCamera = GetComponent<platform::render::Camera>();
  running_ = true;
  run_ = StartCoroutine(Run());
}

platform::Routine Shake::Run() {
  if (delay > 0) {
    platform::WaitForSeconds wait{delay};
    co_await wait;
  }
  float t = 0;
  const float total = duration + low;
  while (true) {
    t += static_cast<float>(isIgnoreScaledTime ? platform::Time::unscaledDeltaTime() : platform::Time::deltaTime());
    Step(t);
    if (Mathf::Clamp01(t / total) >= 1) break;
    platform::EndOfFrame end;
    co_await end;
  }
  PutBack();
  // Cleared before the callbacks, so one that calls Play starts a fresh run instead of stopping
  // the coroutine it is called from.
  running_ = false;
  if (luaCallback.valid()) {
    // Moved out before the call, so it fires once and may assign a new callback for the next run.
    platform::lua::LuaFunction f = std::move(luaCallback);
    luaCallback = {};
    try {
      f.Call();
    } catch (const std::exception& e) {
      // The code callback still runs: the battle preview waits on it.
      Debug::LogError(std::string("Shake luaCallback: ") + e.what(), this);
    }
  }
  if (callback) {
    auto f = std::move(callback);
    callback = nullptr;
    f();
  }
}

void Shake::Step(float t) {
  const bool along = dirType == 1 || dirType == 3;
  const Vector3 d = along ? transform()->right() : transform()->up();
  const Vector3 v = d * (Wave(rate, duration, low, cure, t) * amplitude);
  if (isShakeMatrix) {
    // Without a camera a view shake has nothing to move; its run still ends
    // on time with its callbacks.
    if (platform::render::Camera* cam = myCamera.get()) {
      // Here v serves as rotation angles, so the view turns while the transform stays where it is.
      cam->set_worldToCameraMatrix(
          platform::Matrix4x4::TRS(Vector3::zero(), platform::Quaternion::Euler(v.x, v.y, v.z), {1, 1, -1}) *
          transform()->worldToLocalMatrix());
    }
  } else {
    transform()->set_localPosition(originPos + v);
  }
}

void Shake::PutBack() {
  if (isShakeMatrix) {
    if (platform::render::Camera* cam = myCamera.get()) cam->ResetWorldToCameraMatrix();
  } else if (gameObject() != nullptr) {
    transform()->set_localPosition(originPos);
  }
}

void Shake::OnDisable() {
  // Leaves early when no run is active, so a later OnDestroy cannot reset a position that was
  // changed since.
  if (!running_) return;
  running_ = false;
  StopCoroutine(run_);
  PutBack();
}

void Shake::OnDestroy() { OnDisable(); }
