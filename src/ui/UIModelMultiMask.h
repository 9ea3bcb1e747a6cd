#pragma once
// Cuts a 3D model inside a scrolling panel that is itself inside a clipping
// panel: the model shows only where the own panel's clip region and the
// target panel's overlap. Two regions that do not meet give an empty
// rectangle (a minimum above its maximum), so nothing of the model shows.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/UIRoot.h"

class UIModelMultiMask : public platform::MonoBehaviour {
 public:
  static constexpr std::string_view kColorMaskShader = "Mobile/Color Mask";

  // The clipping panel, set on the template.
  platform::Ref<platform::toolkit::Panel> m_targetPanel;
  platform::Ref<platform::toolkit::Panel> m_SelfPanel;
  std::vector<platform::Ref<platform::render::Material>> m_mats;
  platform::Ref<platform::toolkit::UIRoot> m_uiRoot;

  // The overlap in world units: the own region moved to the own panel's
  // place in the target's space, cut to the target's region, scaled by
  // `scale` and moved by the target's world position.
  static platform::Vector4 ClipArea(const platform::toolkit::Panel& self, const platform::toolkit::Panel& target,
                                    float scale);

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};
