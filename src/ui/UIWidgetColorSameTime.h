#pragma once
// Pulses a widget's colour between two ends, there and back, through a
// curve. The phase comes from the absolute game time modulo the duration,
// so every copy with the same duration pulses in step, whenever it started.

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Widget.h"

class UIWidgetColorSameTime : public platform::MonoBehaviour {
 public:
  // The widget to tint; the one on this object when not set at enable.
  platform::Ref<platform::toolkit::Widget> widget;
  platform::Color colorStart = platform::Color::white();
  platform::Color colorEnd = platform::Color::black();
  // Seconds from one end to the other.
  float durtion = 1;
  platform::AnimationCurve aniCurve{{platform::Keyframe(0, 0, 0, 0), platform::Keyframe(1, 1, 0, 0)}};

  // The phase of the last step, 0..1.
  float pross() const { return pross_; }
  // The step at game time t: the phase, then the widget's colour.
  void Sample(double t);

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  platform::Vector4 start_;
  platform::Vector4 change_;
  float pross_ = 0;
};
