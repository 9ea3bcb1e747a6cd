/*
 * Projects a 3D target through the game camera and places a UI element at the matching point of
 * the UI camera's view. Start fills in the cameras that were not set and follows at once;
 * LateUpdate repeats it. Follow decides visibility and moves the element only while visible, then
 * SetVisible acts on changes alone.
 */
#include "ui/UIFollowTarget.h"

#include "platform/core/GameObject.h"
#include "settings/Debug.h"

using platform::Vector3;
using platform::render::Camera;

void UIFollowTarget::Awake() {
  mTrans = transform();
  mWidget = GetComponent<platform::toolkit::Widget>();
}

void UIFollowTarget::Start() {
  if (!target) {
    if (destroyWithTarget)
      platform::Object::Destroy(gameObject());
    else
      set_enabled(false);
    return;
  }
  if (!gameCamera) gameCamera = Camera::FindForLayer(target->gameObject()->layer());
  if (!uiCamera) uiCamera = Camera::FindForLayer(gameObject()->layer());
  Follow();
}

void UIFollowTarget::LateUpdate() { Follow(); }

void UIFollowTarget::Follow() {
  // destroyWithTarget is not consulted here; it only matters for a target missing at Start.
  if (!target || !uiCamera) {
    platform::Object::Destroy(gameObject());
    return;
  }
  if (!gameCamera || !mTrans) {
    if (!warnedNoCamera_)
      Debug::LogWarning("UIFollowTarget: no camera sees the target '" + target->gameObject()->name() + "'",
                        gameObject());
    warnedNoCamera_ = true;
    return;
  }
  Vector3 pos = gameCamera->WorldToViewportPoint(target->position());
  // A point behind a perspective camera projects mirrored into the view, so
  // only what lies in front counts.
  const bool visible = (gameCamera->orthographic || pos.z > 0) && pos.x > 0 && pos.x < 1 && pos.y > 0 && pos.y < 1;
  if (visible) {
    pos = uiCamera->ViewportToWorldPoint(pos);
    const platform::Transform* parent = mTrans->parent();
    if (parent != nullptr) pos = parent->InverseTransformPoint(pos);
    // Depth is dropped after the change to parent space, so the element's local z is just
    // offset.z.
    mTrans->set_localPosition(Vector3{pos.x, pos.y, 0} + offset);
  }
  SetVisible(visible);
}

void UIFollowTarget::SetVisible(bool visible) {
  const int32_t now = visible ? 1 : 0;
  // The initial -1 matches neither value, so the first decision is always applied and reported,
  // even when it is "hidden".
  if (mIsVisible == now) return;
  mIsVisible = now;
  if (disableIfInvisible) {
    if (mWidget) {
      mWidget->set_alpha(visible ? 1.0f : 0.0f);
    } else {
      platform::Transform* t = transform();
      for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(visible);
    }
  }
  if (onChange) onChange(visible);
}
