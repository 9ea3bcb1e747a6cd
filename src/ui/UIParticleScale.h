#pragma once
// Shrinks the particle effects below it on screens narrower than 16:9: each
// particle system found when the component is made keeps its scale on wide
// screens and takes scale x ratio / 1.775 on narrower ones, once, at start.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class UIParticleScale : public platform::MonoBehaviour {
 public:
  static constexpr float kWideRatio = 1.775f;

  struct ScaleData {
    platform::Ref<platform::Transform> transform;
    platform::Vector3 beginScale{1, 1, 1};
  };
  std::vector<ScaleData> scaleDatas;

  void Awake() override;
  void Start() override;
};
