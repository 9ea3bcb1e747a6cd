/*
 * Masks models by the overlap of two panels, the object's own and an assigned target. Start checks
 * the target and keeps the UI root; each Update moves the own region into the target's space,
 * intersects the two and gives the result to the helpers shared with UIModelMask.
 */
#include "ui/UIModelMultiMask.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "ui/UIModelMask.h"

using platform::Vector4;

Vector4 UIModelMultiMask::ClipArea(const platform::toolkit::Panel& self, const platform::toolkit::Panel& target,
                                   float scale) {
  Vector4 own = self.finalClipRegion();
  // Both regions must be in one space to be compared, so the own centre is shifted by the panel's
  // place within the target.
  const platform::Vector3 at = target.transform()->InverseTransformPoint(self.transform()->position());
  own.x += at.x;
  own.y += at.y;
  const Vector4 t = target.finalClipRegion();
  // Without an overlap a minimum passes its maximum and is returned that way: 350..650 against
  // -200..200 gives xMin 350 and xMax 200.
  const float xMin = std::max(own.x - own.z / 2, t.x - t.z / 2);
  const float yMin = std::max(own.y - own.w / 2, t.y - t.w / 2);
  const float xMax = std::min(own.x + own.z / 2, t.x + t.z / 2);
  const float yMax = std::min(own.y + own.w / 2, t.y + t.w / 2);
  const platform::Vector3 p = target.transform()->position();
  return {xMin * scale + p.x, yMin * scale + p.y, xMax * scale + p.x, yMax * scale + p.y};
}

void UIModelMultiMask::Start() {
  // A missing own panel is not logged; it stops Update instead.
  m_SelfPanel = GetComponent<platform::toolkit::Panel>();
  if (!CheckClipPanel(m_targetPanel.get(), this)) return;
  m_uiRoot = MaskUIRoot();
  ready_ = true;
}

void UIModelMultiMask::Update() {
  platform::toolkit::Panel* self = m_SelfPanel.get();
  platform::toolkit::Panel* target = m_targetPanel.get();
  platform::toolkit::UIRoot* root = m_uiRoot.get();
  // Without a panel of its own there is no region to move into the target.
  if (!ready_ || self == nullptr || target == nullptr || root == nullptr) return;
  const Vector4 area = ClipArea(*self, *target, root->transform()->localScale().x);
  const auto mats = MaskMaterials(gameObject(), {UIModelMask::kModelShader, kColorMaskShader});
  m_mats.assign(mats.begin(), mats.end());
  ApplyMask(mats, area);
}
