#pragma once
// Components that animate how objects look: textures chosen by resolution,
// a flowing band, skybox and texture-coordinate rotation, scrolling offsets,
// ping-pong outline and alpha, colours tied to the absolute game time, a
// looping alpha fade, sprite-name and sprite-sheet flipbooks, and the timed
// colour flash and tint that the battle player starts by enabling them.
//
// A material copy a component makes for itself (a private copy) is owned by
// the component: a newer copy replaces the older one, and when the component
// goes, its copy goes and the renderer gets back the material it had. The
// one exception is the scrolling offset, whose copy the renderer keeps.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/FadeEnvelope.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/assets/Assets.h"
#include "platform/core/Component.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Renderer.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Widget.h"

namespace effects {
// A copy of a renderer's shared material in one slot, owned by a component.
// Installing puts the copy in the slot; Release puts the original back when
// the slot still holds the copy, and destroys the copy.
class PrivateMaterial {
 public:
  PrivateMaterial() = default;
  PrivateMaterial(const PrivateMaterial&) = delete;
  PrivateMaterial& operator=(const PrivateMaterial&) = delete;
  ~PrivateMaterial() { Release(); }
  // nullptr (and nothing installed) when the slot is empty or out of range.
  platform::render::Material* Install(platform::render::Renderer* renderer, int slot);
  void Release();
  platform::render::Material* get() const { return copy_.get(); }
  platform::render::Material* original() const { return original_.get(); }

 private:
  platform::Ref<platform::render::Renderer> renderer_;
  platform::Ref<platform::render::Material> original_;
  std::shared_ptr<platform::render::Material> copy_;
  int slot_ = 0;
};
}  // namespace effects

class ReplayerTxMat : public platform::MonoBehaviour {
 public:
  struct CCom {
    platform::Ref<platform::render::Renderer> render;
    std::string texturePropertyName;
  };
  struct CInfo {
    platform::Ref<platform::Texture2D> tex;
  };
  struct Resolution {
    std::vector<CInfo> infos;
  };
  std::vector<CCom> coms;
  std::vector<Resolution> resolutions;
  int resolutionIndex = 0;  // from 1

  void OnEnable() override;
};

class FlowEffect : public platform::MonoBehaviour {
 public:
  std::vector<platform::Ref<platform::render::SkinnedMeshRenderer>> renders;
  float speed = 1;
  platform::Color color = platform::Color::white();
  float curHeight = 0;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void StepBand(float frameTime);
  float elapsed_ = 0;
  bool running_ = false;
};

class RotateSkybox : public platform::MonoBehaviour {
 public:
  static constexpr const char* StrMark = "_Rotation";
  platform::Ref<platform::render::Material> mat;
  float speed = 10;
  float startValue = 0, nowValue = 0;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool started_ = false;
};

class RotateUV : public platform::MonoBehaviour {
 public:
  float mfSpeed = 10;
  platform::Vector2 mRotationCenter{0.5f, 0.5f};
  platform::Ref<platform::render::Renderer> myRenderer;

  void Start() override;
  void Update() override;
};

namespace Vexor {
class MatUVChange : public platform::MonoBehaviour {
 public:
  bool is_move = true;
  platform::Vector2 vct_speed{0, 0};
  platform::Vector2 vct_curUV{0, 0};
  platform::Ref<platform::render::Material> s_mat;

  platform::render::Material* ChangeMat() const { return changeMat_.get(); }
  void Awake() override;
  void Update() override;

 private:
  // The renderer owns the copy; the component only points at it.
  platform::Ref<platform::render::Material> changeMat_;
};
}  // namespace Vexor

// OutLineChange and UnrealChange: a value run back and forth on the shared
// material, one way per `duration`, stepped with the physics step.
class PingPongChange : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::render::Renderer> render;
  float time = 0;
  float dir = 1;
  float duration = 1;
  float ftmep = 0;

  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  virtual void Write(platform::render::Material& m, float k) = 0;
};

class OutLineChange : public PingPongChange {
 public:
  platform::Color startColor = platform::Color::white();
  platform::Color endColor = platform::Color::white();
  float startLineWidth = 0.005f;
  float endLineWidth = 0.01f;

 protected:
  void Write(platform::render::Material& m, float k) override;
};

class UnrealChange : public PingPongChange {
 public:
  float from = 1;
  float to = 0;

 protected:
  void Write(platform::render::Material& m, float k) override;
};

class MaterialColorSameTime : public platform::MonoBehaviour {
 public:
  std::string colorStr;
  platform::Color colorStart = platform::Color::white();
  platform::Color colorEnd = platform::Color::black();
  float durtion = 1;
  platform::AnimationCurve aniCurve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};

  std::string propertyName;
  platform::Vector4 changeVct, startVct, vctNow;
  float pross = 0;
  platform::render::Material* mat() const { return mat_.get(); }

  void OnEnable() override;
  void FixedUpdate() override;
  void OnDestroy() override { mat_.Release(); }

 private:
  effects::PrivateMaterial mat_;
};

class Script_FadeInOut_new : public platform::MonoBehaviour {
 public:
  struct MaterialInfo {
    platform::Ref<platform::render::Renderer> ren;
    std::map<std::string, platform::Vector4> info;
  };
  bool UseFadeInOut = true;
  float FadeInStartAt = 0;
  float FadeInLast = 1;
  float FadeOutStartAt = 2;
  float FadeOutLast = 1;
  int FadeLoopCount = 1;
  float FadeLoopInterval = 2;
  bool UseAlpha = true;
  float FadeAlpha = 128;
  bool useForObjectPool = true;

  float timer = 0;
  int loopcount = 0;
  float alphaVal = 0;
  bool bInitialized = false, bSetIn = false, bSetOut = false, isInit = false;
  std::vector<platform::Ref<platform::render::Renderer>> rds;
  std::vector<MaterialInfo> list;

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void WriteAlpha();
};

class FrameAnimation : public platform::MonoBehaviour {
 public:
  float speed = 30;
  platform::Ref<platform::toolkit::Sprite> mSprite;
  std::string PrixName;
  int index = 0;
  float elapsedTime = 0;
  const std::vector<std::string>& spriteNames() const { return mSpriteNames; }

  void Start() override;
  void Update() override;

 protected:
  std::vector<std::string> mSpriteNames;
};

class SimpleSpriteAnimation : public platform::MonoBehaviour {
 public:
  enum class PlayMode { Loop = 1, Once = 2, OnceAndHide = 3 };
  PlayMode playMode = PlayMode::Loop;
  float speed = 30;
  int divisionCountX = 1;
  int divisionCountY = 1;
  float index = 0;
  bool isShareMat = true;
  bool isChangeTiling = true;
  float prevIndex = -1;
  float elapsedTime = 0;
  platform::Ref<platform::render::Material> mat;
  int matIndex = 0;
  bool stop = false;

  void Start() override;
  void OnEnable() override { stop = false; }
  void Update() override;
  void OnDestroy() override { copy_.Release(); }

 private:
  void Show(int cell);
  int Cells() const;
  effects::PrivateMaterial copy_;
};

class LumoColorEffect : public platform::MonoBehaviour {
 public:
  platform::Color color = platform::Color::white();
  float duration = 1, fadeIn = 0, fadeOut = 0;
  effects::FadeEnvelope envelope;
  platform::Color fadeValue = platform::Color::white();
  platform::Ref<platform::toolkit::Widget> sp;
  bool isIgnoreScaledTime = false;
  platform::lua::LuaFunction luaCallback;
  std::function<void()> callback;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float Now() const;
};

class ChangeMaterialColor : public platform::MonoBehaviour {
 public:
  bool isChild = false;
  platform::Color color = platform::Color::white();
  float duration = 1, fadeIn = 0, fadeOut = 0;
  effects::FadeEnvelope envelope;
  platform::Color fadeValue = platform::Color::white();
  platform::Ref<platform::render::SkinnedMeshRenderer> skinnedMeshRend;
  std::vector<platform::Ref<platform::render::SkinnedMeshRenderer>> skinnedMeshRends;
  platform::lua::LuaFunction luaCallback;
  std::function<void()> callback;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Write(platform::Color value);
};
