#pragma once
// Spinners and movers, and the same-time animators that tie a transform to
// the absolute game time so that every copy shows the same phase at once.

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

// Closes the fraction moveSpeed x frame time of the way to target (and of
// the turn to targetRota) each frame.
class LerpMove : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::Transform> targetRota;
  platform::Ref<platform::Transform> target;
  platform::Ref<platform::Transform> startPosition;
  float moveSpeed = 1;

  void Start() override { startPosition = transform(); }
  void Update() override;
};

// Turns about its own axes by axis x rate degrees a second.
class Rotate : public platform::MonoBehaviour {
 public:
  platform::Vector3 axis;
  float rate = 0;
  bool ignoreTimeScale = false;

  void OnEnable() override;
  void Update() override;

 private:
  float lastTime = 0;
  float daltaTime = 0;
};

// Turns about the world vertical through the point it stood at when made.
class Rotator : public platform::MonoBehaviour {
 public:
  float speed = 20;  // degrees a second

  void Awake() override { pivot = transform()->position(); }
  void Update() override;

 private:
  platform::Vector3 pivot;
};

// Two keys, (0, 0) and (1, 1), flat tangents: ease in, ease out.
platform::AnimationCurve SameTimeCurve();
// The phase p = clamp01((t mod d) / d) of game time t; reversed (1 - p) in the
// second half of each 2d cycle when `pingPong`, from `turnAtEnd` at t mod 2d
// = d itself (the scale animator turns there, the position one a moment
// later).
float SameTimePhase(double t, float durtion, bool pingPong, bool turnAtEnd);

class RotateSameTime : public platform::MonoBehaviour {
 public:
  float durtion = 1;
  platform::AnimationCurve aniCurve = SameTimeCurve();

  void Update() override;
};

class ScaleSameTime : public platform::MonoBehaviour {
 public:
  platform::Vector3 vctStart{1, 1, 1};
  platform::Vector3 vctEnd;
  float durtion = 1;
  platform::AnimationCurve aniCurve = SameTimeCurve();

  void OnEnable() override { vctchange = vctEnd - vctStart; }
  void Update() override;

 private:
  platform::Vector3 vctchange;
};

// The position follows the phase linearly; aniCurve is kept as a setting
// like its sisters' and not applied (where the saved objects rely on it).
class PositionSameTime : public platform::MonoBehaviour {
 public:
  float durtion = 1;
  platform::Vector3 from;
  platform::Vector3 to;
  bool isWorld = false;
  platform::AnimationCurve aniCurve = SameTimeCurve();

  void Update() override;
};
