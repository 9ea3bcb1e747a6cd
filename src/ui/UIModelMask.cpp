/*
 * Hands a panel's clip rectangle to the model materials below it. Start takes the panel on the
 * same object, checks that it clips and looks up the UI root; only then is ready_ set. Each Update
 * turns the panel's region into world units, gathers the materials and writes the rectangle into
 * them. The free functions also serve UIModelMultiMask.
 */
#include "ui/UIModelMask.h"

#include "lua_host/PanelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

using platform::Vector4;

platform::toolkit::UIRoot* MaskUIRoot() {
  // When a manager exists its root is the answer even if it is null; the scene is not searched
  // then.
  if (Corvane::PanelManager* manager = Corvane::PanelManager::instance()) return manager->mUIRoot.get();
  platform::GameObject* go = platform::GameObject::Find("UIRoot");
  return go != nullptr ? go->GetComponent<platform::toolkit::UIRoot>() : nullptr;
}

bool CheckClipPanel(const platform::toolkit::Panel* panel, const platform::Object* context) {
  if (panel == nullptr) {
    platform::LogSink::Write(platform::LogType::Error, "Cann't find the right UIPanel", context);
    return false;
  }
  if (!panel->hasClipping()) {
    platform::LogSink::Write(platform::LogType::Error, "Don't need to clip", context);
    return false;
  }
  return true;
}

std::vector<platform::render::Material*> MaskMaterials(platform::GameObject* root,
                                                       std::initializer_list<std::string_view> shaders) {
  std::vector<platform::render::Material*> out;
  for (platform::render::Renderer* r : root->GetComponentsInChildren<platform::render::Renderer>(true)) {
    platform::render::Material* m = r->material();
    if (m == nullptr || m->shader() == nullptr) continue;
    for (std::string_view name : shaders)
      if (m->shader()->name() == name) {
        out.push_back(m);
        // One match is enough; going on would add the material twice if a name were listed twice.
        break;
      }
  }
  return out;
}

void ApplyMask(const std::vector<platform::render::Material*>& materials, Vector4 area) {
  for (platform::render::Material* m : materials) {
    m->SetFloat("_IsUIMask", 1);
    m->SetVector("_Area", area);
  }
}

std::optional<Vector4> UIModelMask::ClipArea(const platform::toolkit::Panel& panel, platform::Vector2 position,
                                             float height) {
  // A root laid out for no height has no scale to give the rectangle.
  if (height == 0) return std::nullopt;
  const Vector4 r = panel.finalClipRegion();
  const float k = 2 / height;
  // The region holds its centre in x and y and its size in z and w. For centre 10, width 400 and
  // height 1080, xMin is position.x + (10 - 200) * 2 / 1080, about 0.35 left of the panel.
  return Vector4(position.x + (r.x - r.z / 2) * k, position.y + (r.y - r.w / 2) * k, position.x + (r.x + r.z / 2) * k,
                 position.y + (r.y + r.w / 2) * k);
}

void UIModelMask::Start() {
  m_targetPanel = GetComponent<platform::toolkit::Panel>();
  if (!CheckClipPanel(m_targetPanel.get(), this)) return;
  // A missing root is not logged; Update simply returns while it is null.
  m_uiRoot = MaskUIRoot();
  ready_ = true;
}

void UIModelMask::Update() {
  platform::toolkit::Panel* panel = m_targetPanel.get();
  platform::toolkit::UIRoot* root = m_uiRoot.get();
  if (!ready_ || panel == nullptr || root == nullptr) return;
  const platform::Vector3 p = panel->transform()->position();
  const auto area = ClipArea(*panel, {p.x, p.y}, static_cast<float>(root->manualHeight));
  if (!area) return;
  // Gathered anew each frame, so models added below the panel after Start are masked too.
  const auto mats = MaskMaterials(gameObject(), {kModelShader});
  m_mats.assign(mats.begin(), mats.end());
  ApplyMask(mats, *area);
}
