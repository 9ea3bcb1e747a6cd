#include "platform/toolkit/UICamera.h"

#include "platform/core/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/EventListener.h"

namespace platform::toolkit {

GameObject* UICamera::Raycast(Vector2 screenPoint) const {
  const auto* camera = GetComponent<render::Camera>();
  if (camera == nullptr || !camera->isActiveAndEnabled()) return nullptr;
  physics::RaycastHit hit;
  const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  if (!physics::Physics::Raycast(ray, hit, camera->farClipPlane, camera->cullingMask)) return nullptr;
  return hit.gameObject();
}

void UICamera::Update() {
  if (Input::touchCount() == 0) {
    hovered_ = nullptr;
    return;
  }
  const Touch touch = Input::GetTouch(0);
  GameObject* under = Raycast(touch.position);
  hovered_ = under;
  switch (touch.phase) {
    case TouchPhase::Began:
      selected_ = under != nullptr ? under : uiRoot();
      pressed_ = under;
      break;
    case TouchPhase::Ended: {
      GameObject* pressed = pressed_.get();
      pressed_ = nullptr;
      if (pressed != nullptr && pressed == under) Click(pressed);
      break;
    }
    case TouchPhase::Canceled: pressed_ = nullptr; break;
    default: break;
  }
}

void UICamera::Click(GameObject* go) {
  Ref<GameObject> target(go);
  for (ButtonScale* b : go->GetComponents<ButtonScale>()) {
    Ref<ButtonScale> button(b);
    if (button && button->isActiveAndEnabled()) button->OnClick();
    if (!target) return;
  }
  if (auto* listener = go->GetComponent<EventListener>(); listener && listener->isActiveAndEnabled()) listener->Click();
}

void UICamera::ResetStatics() {
  selected_ = nullptr;
  hovered_ = nullptr;
  pressed_ = nullptr;
  uiRoot_ = nullptr;
}

}  // namespace platform::toolkit
