#pragma once
// Occlusion fading for battle maps: the map loader gives each building a
// half-transparent copy (a TransparentProp); the controller casts a ray from
// its camera to the followed object each frame and shows the copies of the
// buildings in the way, fading them in, in place of the buildings.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

class TransparentProp : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::GameObject> oriObj;                // the building the copy was made from
  platform::Ref<platform::render::MeshRenderer> meshRender;  // the copy's renderer

  // An enabled copy shows in place of its building; a disabled one leaves
  // the building shown.
  void SetEnable(bool enable);
};

class TransparentControl : public platform::MonoBehaviour {
 public:
  struct TransparentParam {
    float currentFadeTime = 0;
    bool isTransparent = false;
  };

  platform::Ref<platform::render::Camera> checkCamera;
  platform::Ref<platform::Transform> targetObject;
  float height = 1.0f;
  float destTransparent = 0.4f;
  float fadeInTime = 1.0f;
  platform::Vector3 halfVct{1, 1, 1};  // carried, not used
  int transparentLayer = 0;            // the mask of "OcclusionTran", set at start

  // The copies being shown, in the order they were first hit.
  std::vector<std::pair<platform::Ref<TransparentProp>, TransparentParam>> transparentDic;
  std::vector<platform::Ref<TransparentProp>> clearList;

  void Start() override;
  // Once a frame while both the camera and the target are set.
  void Update() override;

  // Marks every shown copy not hit yet and moves its fade on. A copy (or its
  // renderer) destroyed with its map is dropped here, the others go on.
  void UpdateTransparentObject();
  // Shows the copies on and below whatever the ray from the camera to the
  // target (raised by height) hits on the occlusion layer.
  void UpdateRayCastHit();
  // Shows the building again for every copy not hit this frame and forgets it.
  void RemoveUnuseTransparent();
  void AddTransparent(TransparentProp* prop);
  // Shows every building again and forgets every copy.
  void Reset();

 private:
  TransparentParam* Find(const TransparentProp* prop);
};
