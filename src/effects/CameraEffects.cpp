/*
 * Plays timed fades on a BlurAndColorEffect. Play takes a use of the effect and starts Run, or
 * leaves that to OnEnable while the object is inactive; Run then asks the envelope for a level
 * each frame and passes it to the subclass's Apply.
 */
#include "effects/CameraEffects.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void CameraDriverBase::Play() {
  // An effect on the same object wins; otherwise the effectCom assigned beforehand is kept.
  if (auto* found = gameObject()->GetComponent<BlurAndColorEffect>()) effectCom.reset(found);
  BlurAndColorEffect* effect = effectCom.get();
  if (effect == nullptr) return;
  effect->AddAnEffect();
  ++uses_;
  Prepare(*effect);
  if (gameObject()->activeSelf()) {
    StartCoroutine(Run());
  } else {
    isWaitPlay = true;
  }
}

void CameraDriverBase::OnEnable() {
  if (!isWaitPlay) return;
  isWaitPlay = false;
  StartCoroutine(Run());
}

void CameraDriverBase::OnDisable() {
  // Deactivating the object ends the routines; disabling the driver alone
  // does not, and they go on giving their uses back themselves.
  if (!gameObject()->activeInHierarchy() && !isWaitPlay) GiveUsesBack();
}

void CameraDriverBase::GiveUsesBack() {
  if (BlurAndColorEffect* effect = effectCom.get())
    for (; uses_ > 0; --uses_) effect->OverAnEffect();
  // Cleared even when the effect is gone, so a later call cannot return the same uses twice.
  uses_ = 0;
}

float CameraDriverBase::Now() const { return static_cast<float>(platform::Time::time()); }

platform::Routine CameraDriverBase::Run() {
  envelope.Start(Now(), fadeIn, duration, fadeOut);
  while (true) {
    Apply(envelope.Step(Now(), fadeIn, fadeOut));
    if (envelope.Ended()) break;
    co_await platform::EndOfFrame{};
  }
  // The uses may already have been given back elsewhere, and the count must not fall below zero.
  if (uses_ > 0) {
    --uses_;
    if (BlurAndColorEffect* effect = effectCom.get()) effect->OverAnEffect();
  }
  effects::CallEndCallbacks(luaCallback, callback, this);
}

void CameraBlur::Prepare(BlurAndColorEffect& effect) {
  effect.ChangeBlurByIndex(blurType);
  effect.ResetBlur();
}

void CameraBlur::Apply(float level) {
  BlurAndColorEffect* effect = effectCom.get();
  if (effect == nullptr) return;
  effect->_fSampleDist = dist;
  effect->_fSampleStrength = strength * level;
  effect->_centerX = centerX;
  effect->_centerY = centerY;
}

float CameraColor::Now() const {
  return static_cast<float>(isIgnoreScaledTime ? platform::Time::unscaledTime() : platform::Time::time());
}

void CameraColor::Apply(float level) {
  // Only alpha fades: a color alpha of 0.5 at level 0.5 gives 0.25.
  fadeValue = {color.r, color.g, color.b, color.a * std::clamp(level, 0.0f, 1.0f)};
  if (BlurAndColorEffect* effect = effectCom.get()) effect->_color = fadeValue;
}
