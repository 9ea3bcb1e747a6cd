#pragma once
// Full-screen image effects on cameras: a base that finds its shader by name
// and keeps one material for it, a timed tint (ColorEffect), a radial blur
// that can freeze its picture onto a renderer (RadialBlurEffect), a timed
// radial blur (BattleRadialBlurEffect) and a tint plus one of three blurs
// shared by several drivers through a use count (BlurAndColorEffect).
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "effects/FadeEnvelope.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace effects {
// Calls `lua` then `action`, each at most once: both are cleared before
// either runs, so a callback may set new ones for the next run. A Lua error
// is logged and does not stop the action.
void CallEndCallbacks(platform::lua::LuaFunction& lua, std::function<void()>& action, const platform::Object* context);
// Declares the effect shaders with their properties and what each draws.
void InstallEffectShaders();
}  // namespace effects

class PostEffectsBase : public platform::MonoBehaviour, public platform::render::ImageEffect {
 public:
  std::string shaderName;

  // The effect's material for the shader found by `shaderName`, built when
  // there is none or the shader changed; nullptr for a missing or
  // unsupported shader. Every access runs the test.
  platform::render::Material* material();
  platform::render::Material* m_Material() const { return material_.get(); }

  bool CheckSupport();
  void CheckResources();
  void NotSupported() { set_enabled(false); }
  // `material` itself when it already uses the supported shader, else a new
  // hidden, never-saved material the effect owns; nullptr without a
  // supported shader.
  platform::render::Material* CheckShaderAndCreateMaterial(platform::render::Shader* shader,
                                                           platform::render::Material* material);

  void Start() override { CheckResources(); }
  void OnDestroy() override { DropMaterial(); }

 protected:
  void DropMaterial();

 private:
  std::shared_ptr<platform::render::Material> owned_;
  platform::Ref<platform::render::Material> material_;
};

class ColorEffect : public PostEffectsBase {
 public:
  ColorEffect();
  platform::Color color = platform::Color::white();
  float duration = 1, fadeIn = 0, fadeOut = 0;
  effects::FadeEnvelope envelope;
  platform::Color fadeValue = platform::Color::white();
  platform::lua::LuaFunction luaCallback;
  std::function<void()> callback;

  void OnEnable() override;
  void OnRenderImage(platform::render::RenderTexture* source, platform::render::RenderTexture* destination) override;
};

class RadialBlurEffect : public PostEffectsBase {
 public:
  RadialBlurEffect();
  float dist = 1, strength = 1;
  platform::Ref<platform::render::Renderer> renderer;
  bool isAutoDestory = false;
  // Below 1 reads as 1: the temporary is the source's size divided by it.
  int compress = 1;

  void OnRenderImage(platform::render::RenderTexture* source, platform::render::RenderTexture* destination) override;

 private:
  // The frozen picture and the material copy that shows it, owned here and
  // kept alive past the component for the renderer that uses them.
  static void Keep(std::shared_ptr<platform::Object> frozen);
};

class BattleRadialBlurEffect : public PostEffectsBase {
 public:
  BattleRadialBlurEffect();
  float dist = 1, strength = 1, centerX = 0.5f, centerY = 0.5f, duration = 1;
  effects::FadeEnvelope envelope;
  float fadeTime = 0.5f;
  float fadeValue = 0;
  platform::lua::LuaFunction luaCallback;
  std::function<void()> callback;

  void OnEnable() override;
  void OnRenderImage(platform::render::RenderTexture* source, platform::render::RenderTexture* destination) override;
};

class BlurAndColorEffect : public PostEffectsBase {
 public:
  enum class BlurType { Normal = 1, Gaussian = 2, Average = 3 };
  BlurAndColorEffect();
  platform::Color _color = platform::Color::white();
  float _fSampleDist = 0, _fSampleStrength = 0, _centerX = 0.5f, _centerY = 0.5f;
  int blurType = static_cast<int>(BlurType::Normal);
  int count = 0;  // the drivers using the effect now

  static std::string GetBlurShaderName(int blurType);
  void Reset();
  void ResetColor() { _color = platform::Color::white(); }
  void ResetBlur();
  void ChangeShader(const std::string& name);
  void ChangeBlurByIndex(int index);
  void AddAnEffect() { ++count; }
  void OverAnEffect() { --count; }
  void Stop();

  void OnRenderImage(platform::render::RenderTexture* source, platform::render::RenderTexture* destination) override;
};
