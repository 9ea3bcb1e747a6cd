/*
 * Computes the colour afresh from the game time in each fixed step, keeping no running phase. The
 * two end colours are taken at enable, so later changes to them wait for the next enable, while
 * the duration and curve are read in each step.
 */
#include "ui/UIWidgetColorSameTime.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

using platform::Color;
using platform::Vector4;

void UIWidgetColorSameTime::OnEnable() {
  if (!widget) widget = GetComponent<platform::toolkit::Widget>();
  start_ = {colorStart.r, colorStart.g, colorStart.b, colorStart.a};
  change_ = Vector4{colorEnd.r, colorEnd.g, colorEnd.b, colorEnd.a} - start_;
}

void UIWidgetColorSameTime::FixedUpdate() { Sample(platform::Time::time()); }

void UIWidgetColorSameTime::Sample(double t) {
  if (!widget || !(durtion > 0)) return;
  const double d = durtion;
  // With d = 1, t = 1.25 gives 0.25 here and 0.75 after the flip below.
  pross_ = platform::Mathf::Clamp01(static_cast<float>(std::fmod(t, d) / d));
  // Every second period runs back from the end colour.
  if (std::fmod(t, 2 * d) >= d) pross_ = 1 - pross_;
  const Vector4 c = start_ + change_ * platform::Mathf::Clamp01(aniCurve.Evaluate(pross_));
  widget->color = Color(c.x, c.y, c.z, c.w);
}
