#pragma once
// Cuts the particle effects below a soft-clipping panel to its clip
// rectangle: every half second the stock particle shaders of their shared
// materials are swapped for the clip shaders, and every shared material
// gets the rectangle as "_Area".

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Panel.h"

class UIClipper : public platform::MonoBehaviour {
 public:
  static constexpr double kPeriod = 0.5;

  platform::Ref<platform::toolkit::Panel> m_targetPanel;

  // One clip step now (the timer's).
  void Clip();

  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::render::Shader> additive_;
  platform::Ref<platform::render::Shader> blend_;
};
