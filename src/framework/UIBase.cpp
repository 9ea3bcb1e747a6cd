/*
 * Runs the life of a screen, from binding its view to destroying it. SetInitParam stores the view
 * and calls Init, the per-frame calls pass through while the screen is visible, and Close undoes
 * the setup and leaves the destruction to DoDestroy, at once or after the close animation. The
 * state bits steer these steps, and the references to view and mask are tested before use because
 * either object may be gone.
 */
#include "framework/UIBase.h"

#include "framework/UIEventListener.h"
#include "framework/UIHandler.h"
#include "framework/UIUtility.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Resources.h"
#include "platform/gui/RectTransform.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
void UIBase<Copy>::SetInitParam(platform::GameObject* _root, EUISubType _subType) {
  root = _root;
  subType = _subType;
  Init();
}

// DoBaseStart runs before the mask and the animation, so flags and an appear type set there still
// take effect.
template <class Copy>
void UIBase<Copy>::Init() {
  set_IsDone(true);
  DoBaseStart();
  InitMaskEffect();
  if (!IsNoStartOpenUI()) SetOpenEffect(true, CallBack_OpenEffect);
}

template <class Copy>
void UIBase<Copy>::Close() {
  // Kept alive to the end of this call: leaving the list may drop the last owner.
  auto keep = this->weak_from_this().lock();
  // Cleared first, so Visible is false from here on and updates stop while the close animation
  // plays.
  set_IsDone(false);
  platform::GameObject* view = root.get();
  if (view == nullptr) {
    Debug::LogError("");
    return;
  }
  DoBaseClose();
  // The view stays on screen during the animation; its listeners must no longer call into the
  // closed screen.
  for (auto* listener : view->GetComponentsInChildren<UIEventListener<Copy>>(true)) listener->onClick = nullptr;
  UIHandler<Copy>::Instance()->Remove(this);
  if (platform::GameObject* mask = lib_mask.get()) mask->SetActive(false);
  if (IsNoEndOpenUI()) {
    DoDestroy();
  } else if (keep) {
    // The close animation holds the screen until it ends.
    SetOpenEffect(false, [keep] { keep->DoDestroy(); });
  } else {
    SetOpenEffect(false, [this] { DoDestroy(); });
  }
}

template <class Copy>
void UIBase<Copy>::DoDestroy() {
  if (platform::GameObject* view = root.get()) {
    // Hidden first, so the view is out of sight whenever the destruction takes effect.
    view->SetActive(false);
    platform::Object::Destroy(view);
  }
  if (IsClearAsset()) platform::Resources::UnloadUnusedAssets();
}

template <class Copy>
void UIBase<Copy>::_DoUpdate(int delta_time) {
  if (root.get() != nullptr && Visible()) DoBaseUpdate(delta_time);
}

template <class Copy>
void UIBase<Copy>::_DoLateUpdate() {
  if (root.get() != nullptr && Visible()) DoBaseLateUpdate();
}

// Hiding the view also pauses the updates, as Visible reads its active flag; State_Done stays set.
template <class Copy>
void UIBase<Copy>::SetActive(bool value) {
  if (platform::GameObject* view = root.get()) view->SetActive(value);
}

template <class Copy>
void UIBase<Copy>::Register(platform::gui::Button* button, VoidDelegate function) {
  if (button == nullptr) {
    Debug::LogError("");
    return;
  }
  UIEventListener<Copy>::Get(button->gameObject())->onClick = std::move(function);
}

template <class Copy>
void UIBase<Copy>::Register(platform::gui::Button* button, std::function<void()> function) {
  if (button == nullptr) {
    Debug::LogError("");
    return;
  }
  button->onClick.AddListener(std::move(function));
}

template <class Copy>
void UIBase<Copy>::Register(platform::gui::Toggle* toggle, std::function<void(bool)> function) {
  if (toggle == nullptr) {
    Debug::LogError("");
    return;
  }
  toggle->onValueChanged.AddListener(std::move(function));
}

// Without the flag, the template or a view, lib_mask stays null and SetMaskEffect does nothing. A
// new mask starts hidden.
template <class Copy>
void UIBase<Copy>::InitMaskEffect() {
  if (!IsNeedMask()) return;
  auto* tpl = platform::Resources::Load<platform::GameObject>("UI/View/Lib_Mask");
  platform::GameObject* view = root.get();
  if (tpl == nullptr || view == nullptr) return;
  platform::GameObject* mask = platform::Instantiate(tpl, view->transform());
  if (mask == nullptr) return;
  lib_mask = mask;
  // First child: drawn behind the view's other children.
  mask->transform()->SetAsFirstSibling();
  if (auto* rect = platform::gui::RectTransform::Of(mask)) rect->sizeDelta = {0, 0};
  mask->transform()->set_localPosition({0, 0, -2});
  mask->SetActive(false);
  if (IsNeedMaskClose()) {
    if (auto* button = mask->GetComponentInChildren<platform::gui::Button>(true)) {
      // Held weakly, so the button does not keep the screen alive and a click after its release
      // does nothing.
      std::weak_ptr<UIBase> self = this->weak_from_this();
      button->onClick.AddListener([self] {
        if (auto ui = self.lock()) ui->Close();
      });
    }
  }
}

template <class Copy>
void UIBase<Copy>::SetMaskEffect(bool mask) {
  if (platform::GameObject* m = lib_mask.get()) m->SetActive(mask);
}

// Serves opening and closing. Without an animation, Close's action destroys the view before Close
// returns.
template <class Copy>
void UIBase<Copy>::SetOpenEffect(bool open, std::function<void()> action) {
  platform::GameObject* view = root.get();
  if (appear_type != EUIAppearType::None && view != nullptr) {
    UIUtility<Copy>::OpenUI(view->transform(), appear_type, open, std::move(action));
  } else if (action) {
    action();
  }
}

// The member bodies are in this source file, so a further Copy type needs its own line here to
// link.
template class UIBase<FrameworkCopy>;
template class UIBase<MapEditorCopy>;

}  // namespace framework_detail
