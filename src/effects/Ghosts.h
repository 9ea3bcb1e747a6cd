#pragma once
// After-image trails and mesh particles. GhostShadow bakes the pose of each
// skinned mesh under it into fading copies while its reference point moves;
// Ghost does the same for rigid meshes; GhostItem is one after-image (hidden,
// never saved, owning its mesh and material copy). Particles bakes a model
// into a particle system's shape mesh and plays it forward or backward over
// two seconds. Delay, AutoPlayParticleSystem and SimulatePlayParticle
// restart effects inside templates. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

class GhostItem : public platform::MonoBehaviour {
 public:
  float duration = 0;
  float deleteTime = 0;
  platform::Ref<platform::render::MeshRenderer> meshRenderer;
  void Update() override;
};

class GhostShadow : public platform::MonoBehaviour {
 public:
  float duration = 2, interval = 0.1f, Intension = 1;
  platform::Color rimColor{10 / 255.0f, 10 / 255.0f, 54 / 255.0f, 1};
  platform::Ref<platform::Transform> checkTr;
  bool ignoreOffset = false;
  platform::Ref<platform::render::Shader> shader;

  std::vector<platform::Ref<platform::render::SkinnedMeshRenderer>> meshRender;
  platform::Ref<platform::render::Shader> ghostShader;
  float lastTime = 0;
  platform::Vector3 lastPos;

  void Start() override;
  void Update() override;
};

// The trail of rigid meshes, set up on templates: every mesh filter under it
// whose object also draws gives an after-image each burst.
class Ghost : public platform::MonoBehaviour {
 public:
  float duration = 2, interval = 0.1f, Intension = 1;
  platform::Color rimColor{10 / 255.0f, 10 / 255.0f, 54 / 255.0f, 1};

  std::vector<platform::Ref<platform::render::MeshFilter>> meshFilter;
  platform::Ref<platform::render::Shader> ghostShader;
  float lastTime = 0;
  platform::Vector3 lastPos;

  void Start() override;
  void Update() override;
};

class Particles : public platform::MonoBehaviour {
 public:
  using OnEnd = std::function<void()>;
  platform::Ref<platform::render::ParticleSystem> ps;
  platform::Ref<platform::GameObject> meshRootGo;
  float psscale = 1;
  bool isInitStart = false;

  std::shared_ptr<platform::render::Mesh> combineMesh;
  std::vector<platform::Ref<platform::render::SkinnedMeshRenderer>> meshRenders;
  std::vector<std::shared_ptr<platform::render::Mesh>> combine;
  OnEnd end_callBack;

  void InitData();
  // A Play during another play ends the running one: two routines stepping
  // one system would fight over its time.
  void Play(bool isForward, OnEnd _callBack);
  void OnEnable() override {
    if (isInitStart) InitData();
  }

 private:
  platform::Routine Run(bool isForward);
  platform::Coroutine running_;
};

class Delay : public platform::MonoBehaviour {
 public:
  float delayTime = 1;
  bool isSwitch = false;
  void OnEnable() override;
  void DelayFunc();
};

class AutoPlayParticleSystem : public platform::MonoBehaviour {
 public:
  void OnEnable() override;
};

class SimulatePlayParticle : public platform::MonoBehaviour {
 public:
  float durtion = 1, delay = 0;
  platform::Ref<platform::render::ParticleSystem> nodePs;
  void OnEnable() override { StartCoroutine(Run()); }

 private:
  platform::Routine Run();
};
