#pragma once
// The timed drivers of a camera's BlurAndColorEffect: CameraBlur fades a
// blur's strength, CameraColor a tint's alpha, both through the fade
// envelope. Each Play takes one use of the effect and its routine gives it
// back at the end; a routine cut off (its object deactivated, the driver
// destroyed) gives its uses back too, so no blur or tint stays behind.

#include <functional>

#include "effects/FadeEnvelope.h"
#include "effects/PostEffects.h"
#include "platform/core/Component.h"
#include "platform/lua/LuaState.h"

class CameraDriverBase : public platform::MonoBehaviour {
 public:
  float duration = 1, fadeIn = 0, fadeOut = 0;
  platform::Ref<BlurAndColorEffect> effectCom;
  effects::FadeEnvelope envelope;
  bool isWaitPlay = false;
  platform::lua::LuaFunction luaCallback;
  std::function<void()> callback;

  void Play();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { GiveUsesBack(); }

 protected:
  // Also for a driver that never woke (added to an inactive object).
  void DestroyNow() override {
    GiveUsesBack();
    MonoBehaviour::DestroyNow();
  }
  virtual void Prepare(BlurAndColorEffect& effect) = 0;
  virtual float Now() const;
  virtual void Apply(float level) = 0;

 private:
  platform::Routine Run();
  void GiveUsesBack();
  int uses_ = 0;
};

class CameraBlur : public CameraDriverBase {
 public:
  float dist = 1, strength = 1, centerX = 0.5f, centerY = 0.5f;
  int blurType = 1;

 protected:
  void Prepare(BlurAndColorEffect& effect) override;
  void Apply(float level) override;
};

class CameraColor : public CameraDriverBase {
 public:
  platform::Color color = platform::Color::white();
  platform::Color fadeValue = platform::Color::white();
  bool isIgnoreScaledTime = false;

 protected:
  void Prepare(BlurAndColorEffect& effect) override { effect._color = platform::Color::white(); }
  float Now() const override;
  void Apply(float level) override;
};
