/*
 * Pushes a panel's clip rectangle into the shared materials of the renderers below it. Start looks
 * up the panel and the clip shaders and sets up a repeating call to Clip, which OnDestroy cancels.
 * Clip works the rectangle out anew each time, so a moved panel is followed at the next step, not
 * at once.
 */
#include "ui/UIClipper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Invoke.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/UIModelMask.h"

using platform::render::Shader;

void UIClipper::Start() {
  m_targetPanel = GetComponent<platform::toolkit::Panel>();
  if (!CheckClipPanel(m_targetPanel.get(), this)) return;
  additive_ = Shader::Find("Clip/Particles Additive");
  blend_ = Shader::Find("Clip/Particles Blend");
  if (!platform::Invoker::IsInvoking(this)) platform::Invoker::InvokeRepeating(this, 0, kPeriod, [this] { Clip(); });
}

void UIClipper::OnDestroy() { platform::Invoker::CancelInvoke(this); }

void UIClipper::Clip() {
  platform::toolkit::Panel* panel = m_targetPanel.get();
  platform::toolkit::UIRoot* root = MaskUIRoot();
  if (panel == nullptr || root == nullptr) return;
  // Taken relative to the UI root: with the root at x = 10 and the panel at x = 11, p.x is 1.
  const platform::Vector3 p = panel->transform()->position() - root->transform()->position();
  const auto area = UIModelMask::ClipArea(*panel, {p.x, p.y}, static_cast<float>(root->activeHeight()));
  if (!area) return;
  // Renderers are collected on each step, so effects added or activated later are picked up too.
  for (platform::render::Renderer* r : gameObject()->GetComponentsInChildren<platform::render::Renderer>()) {
    platform::render::Material* m = r->sharedMaterial();
    if (m == nullptr) continue;
    const Shader* shader = m->shader();
    if (shader != nullptr && shader->name() == "Particles/Additive" && additive_)
      m->set_shader(additive_.get());
    else if (shader != nullptr && shader->name() == "Particles/Blend" && blend_)
      m->set_shader(blend_.get());
    // A material without the property takes nothing, as the engine's would.
    if (m->HasProperty("_Area")) m->SetVector("_Area", *area);
  }
}
