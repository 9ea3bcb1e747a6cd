/*
 * Moves transforms once a frame, in two ways. Rotate and Rotator add a turn to the pose they find,
 * sized by the time since the last frame. The three SameTime animators keep no clock: each Update
 * works the pose out afresh from Time::time() through SameTimePhase, so a late or skipped frame
 * leaves no error behind.
 */
#include "effects/Movers.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Time;
using platform::Transform;
using platform::Vector3;

void LerpMove::Update() {
  Transform* to = target.get();
  if (to == nullptr) return;
  const float k = moveSpeed * static_cast<float>(Time::deltaTime());
  // Start points startPosition at the object's own transform, so the step begins at the current
  // position and the gap shrinks by a share: with k = 0.5, a gap of 8 becomes 4, then 2.
  Transform* from = startPosition ? startPosition.get() : transform();
  transform()->set_position(Vector3::Lerp(from->position(), to->position(), k));
  // Without a rotation target the object keeps its rotation.
  if (Transform* rot = targetRota.get())
    transform()->set_rotation(Quaternion::Slerp(transform()->rotation(), rot->rotation(), k));
}

void Rotate::OnEnable() {
  // Restarts the real clock, so the time spent disabled is not turned through in the first Update.
  if (ignoreTimeScale) lastTime = static_cast<float>(Time::realtimeSinceStartup());
}

void Rotate::Update() {
  if (ignoreTimeScale) {
    const float now = static_cast<float>(Time::realtimeSinceStartup());
    daltaTime = now - lastTime;
    lastTime = now;
  } else {
    daltaTime = static_cast<float>(Time::deltaTime());
  }
  transform()->Rotate(axis * (daltaTime * rate));
}

void Rotator::Update() {
  transform()->RotateAround(pivot, Vector3::up(), speed * static_cast<float>(Time::deltaTime()));
}

platform::AnimationCurve SameTimeCurve() { return platform::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

float SameTimePhase(double t, float durtion, bool pingPong, bool turnAtEnd) {
  const double d = durtion;
  const float p = Mathf::Clamp01(static_cast<float>(std::fmod(t, d) / d));
  if (!pingPong) return p;
  const double half = std::fmod(t, 2 * d);
  // With d = 2 at t = 2, p is 0 and half is 2: turnAtEnd gives 1, otherwise 0.
  return (turnAtEnd ? half >= d : half > d) ? 1 - p : p;
}

void RotateSameTime::Update() {
  // SameTimePhase divides by durtion, so 0 must not reach it.
  if (durtion <= 0) return;
  const float p = SameTimePhase(Time::time(), durtion, false, false);
  transform()->set_localEulerAngles({0, std::fmod(aniCurve.Evaluate(p) * 360.0f, 360.0f), 0});
}

void ScaleSameTime::Update() {
  if (durtion <= 0) return;
  const float p = SameTimePhase(Time::time(), durtion, true, true);
  transform()->set_localScale(vctStart +
                              Vector3::Scale(vctchange, Vector3::one() * Mathf::Clamp01(aniCurve.Evaluate(p))));
}

void PositionSameTime::Update() {
  if (durtion <= 0) return;
  const float p = SameTimePhase(Time::time(), durtion, true, false);
  const Vector3 at = from + (to - from) * p;
  if (isWorld)
    transform()->set_position(at);
  else
    transform()->set_localPosition(at);
}
