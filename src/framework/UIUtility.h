#pragma once
// The helpers of the screen framework: the open and close animation of a
// screen for each appear type, list items sliding and fading in one after
// another, floating signed gains, and small setters for images, texts and
// buttons of the built-in UI. Every animation is made of the copy's own
// tween engine (TweenManager) and lives in the tweens it adds to the view.
// Null widgets are ignored. Main thread only.

#include <functional>
#include <optional>
#include <string_view>

#include "framework/TweenManager.h"
#include "framework/UIDefine.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/gui/Button.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"

namespace framework_detail {

template <class Copy>
class UIBase;
template <class Copy>
class UIMono;

template <class Copy>
class UIUtility {
 public:
  using EUIAppearType = typename UIDefine<Copy>::EUIAppearType;

  // Plays the open (or close) animation of a view and runs `action` at its
  // end; FadeIn and None run it at once.
  static void OpenUI(platform::Transform* transform, EUIAppearType type, bool open, std::function<void()> action);
  // Item `index` of a list slides in from `movementScale` of its size away
  // (and fades in), after `index * deltaDelay + delay` seconds.
  static void TweenScrollItem(EUIAppearType type, platform::gui::RectTransform* rect, int index, int maxIndex,
                              float delay, float duration, float movementScale, float deltaDelay);
  // From `movement` away, past the place by a tenth of it, and back in half the time.
  static void TweenMovement(platform::gui::RectTransform* rect, platform::Vector3 movement, float duration,
                            float delay);
  // "+5" in green or "-5" in red, and a copy of the label that rises 50 units
  // in 0.5 s and goes.
  static void TweenAddText(platform::gui::Text* text, int add);
  // "+7", "-7", or "" for 0.
  static void RefreshTextChangeIntValue(platform::gui::Text* text, int value);

  // The sprite and its size; "_sprite is null!" when the sprite is not found.
  static void SetSpriteName(platform::gui::Image* image, int assetID, std::optional<std::string_view> name);
  static platform::Sprite* GetSpriteByLoad(int assetID, std::optional<std::string_view> name);
  static void SetSpriteColor(platform::gui::Image* image, platform::Color color);
  static platform::Vector2 GetSpritePivotNormalize(const platform::Sprite* sprite);
  static void ShowImage(platform::gui::Image* image, platform::Sprite* sprite);
  static void HideImage(platform::gui::Image* image);
  static void ShowText(platform::gui::Text* text, std::string_view str, bool isIgnoreObjActive);
  static void HideText(platform::gui::Text* text, bool isIgnoreObjActive);
  static void SetButtonStatusByMat(platform::gui::Button* button, bool isActive, platform::Object* material);
  static void SetButtonStatusImage(platform::gui::Button* button, bool isActive, platform::gui::Image* replace_image);
  // The button's direct child "image_red_point".
  static void SetRedPoint(platform::gui::Button* button, bool active);
  static std::string GetAssetName(std::string_view name) { return std::string(name); }
  // The root and its whole subtree, inactive objects included, depth first.
  static platform::Transform* FindByName(platform::Transform* root, std::string_view name);
  template <class T>
  static T* Find(platform::Transform* tr, std::string_view name) {
    platform::Transform* found = FindByName(tr, name);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
  }
  // Unloads the assets nothing refers to; the screen is not used.
  static void ReleaseUIResource(UIBase<Copy>* ui);
  template <class T1, class T2>
  static void ReferenceUIAndMono(T1* ui, T2* mono) {
    ui->SetUIMono(mono);
    mono->SetUIBase(ui);
  }
};

}  // namespace framework_detail

namespace Vexor {
using UIUtility = framework_detail::UIUtility<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using UIUtility = framework_detail::UIUtility<framework_detail::MapEditorCopy>;
}
