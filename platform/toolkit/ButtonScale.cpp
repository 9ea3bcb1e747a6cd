/*
 * Eases one transform between its rest, hover and pressed scales, and runs what a click sends.
 * SetUp takes the rest scale once, from Start or from the first enabled press or hover before it.
 * Presses and hovers multiply that rest scale, not the current one, so repeated presses never
 * compound. TweenTo records the start and the goal, and Update moves between them until the time
 * is up.
 */
#include "platform/toolkit/ButtonScale.h"

#include <cmath>
#include <exception>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/toolkit/ColliderSwitch.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/UICamera.h"

namespace platform::toolkit {

namespace {

template <class F>
void Step(const char* what, const Object* context, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("ButtonScale.OnClick: ") + what + " failed: " + e.what(), context);
  }
}

// The toolkit's ease in and out: slow at both ends, symmetric about 0.5.
float EaseInOut(float t) {
  // At t = 0.25 the sine is 1, so the result is 0.25 - 0.159 = 0.091; at 0.5 it is 0 and the
  // result is 0.5.
  constexpr float twoPi = 2 * std::numbers::pi_v<float>;
  return t - std::sin(t * twoPi) / twoPi;
}

Vector3 Times(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

Transform* ButtonScale::Target() const {
  Transform* t = tweenTarget.get();
  return t != nullptr ? t : transform();
}

void ButtonScale::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  rest_ = Target()->localScale();
  goal_ = rest_;
}

void ButtonScale::Start() {
  SetUp();
  if (auto* sprite = GetComponent<Sprite>()) SourceSp = sprite->spriteName;
}

bool ButtonScale::isEnabled() const {
  if (!enabled()) return false;
  return ColliderEnabled(*this).value_or(false);
}

void ButtonScale::set_isEnabled(bool value) {
  if (isEnabled() == value) return;
  if (!SetColliderEnabled(*this, value)) set_enabled(value);
}

void ButtonScale::TweenTo(Vector3 goal) {
  from_ = Target()->localScale();
  goal_ = goal;
  elapsed_ = 0;
  tweening_ = true;
  // With no duration the goal is reached within this call: Update takes t as 1 and does not divide
  // by zero.
  if (duration <= 0) Update();
}

void ButtonScale::Update() {
  if (!tweening_) return;
  elapsed_ += static_cast<float>(Time::deltaTime());
  const float t = duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f;
  const float k = EaseInOut(t);
  Target()->set_localScale(from_ + (goal_ - from_) * k);
  if (t >= 1) tweening_ = false;
}

void ButtonScale::OnPress(bool isPressed) {
  if (!enabled()) return;
  SetUp();
  if (isUseScale)
    TweenTo(isPressed ? Times(rest_, pressed) : (UICamera::IsHighlighted(gameObject()) ? Times(rest_, hover) : rest_));
  // Both names are needed: without SourceSp a release would have no sprite to restore.
  if (!ClickSp.empty() && !SourceSp.empty())
    if (auto* sprite = GetComponent<Sprite>()) sprite->spriteName = isPressed ? ClickSp : SourceSp;
}

void ButtonScale::OnHover(bool isOver) {
  if (!enabled()) return;
  SetUp();
  if (isUseScale) TweenTo(isOver && isScaleHover ? Times(rest_, hover) : rest_);
}

void ButtonScale::OnClick() {
  const Services& services = Services::Installed();
  // Lua or the callback may destroy the button or change it: every step
  // works from what the button held when it was clicked.
  const int32_t sound = soundType, soundValue = soundArg;
  const auto callback = clickCallBack;
  const std::string key = evtKey, a = arg;
  if (!key.empty() && enabled() && services.eventSender)
    Step("the Lua event", this, [&] { SendEvent(key, a, gameObject()); });
  // The Lua step may have destroyed the button, so this one logs without it and uses only the
  // local copies.
  if (callback) Step("clickCallBack", nullptr, [&] { callback(a); });
  PlayClickSound(sound, soundValue);
}

}  // namespace platform::toolkit
