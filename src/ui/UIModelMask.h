#pragma once
// Cuts the 3D models below a soft-clipping panel to its clip rectangle: the
// model shaders read "_Area" (xMin, yMin, xMax, yMax in world units) and
// discard what lies outside while "_IsUIMask" is 1. The component only hands
// them the rectangle, every frame.

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/UIRoot.h"

// The UI root the masks scale by: the panel manager's when there is one,
// else the one on the scene object "UIRoot"; nullptr without either.
platform::toolkit::UIRoot* MaskUIRoot();

// The start checks of the masks and the clipper, written to the engine's
// error log when they fail: a missing panel, a panel that does not clip.
bool CheckClipPanel(const platform::toolkit::Panel* panel, const platform::Object* context);

// The own material of every renderer below `root` (inactive ones included)
// whose shader has one of the names.
std::vector<platform::render::Material*> MaskMaterials(platform::GameObject* root,
                                                       std::initializer_list<std::string_view> shaders);

// Marks each material as masked by the rectangle.
void ApplyMask(const std::vector<platform::render::Material*>& materials, platform::Vector4 area);

class UIModelMask : public platform::MonoBehaviour {
 public:
  static constexpr std::string_view kModelShader = "Beffio/Upgrade Clear Coat/Mecha - Metallic";

  platform::Ref<platform::toolkit::Panel> m_targetPanel;
  std::vector<platform::Ref<platform::render::Material>> m_mats;
  platform::Ref<platform::toolkit::UIRoot> m_uiRoot;

  // The panel's clip rectangle in world units, scaled by 2 / the root's
  // manual height around the panel's position; nullopt for a height of 0.
  static std::optional<platform::Vector4> ClipArea(const platform::toolkit::Panel& panel, platform::Vector2 position,
                                                   float height);

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};
