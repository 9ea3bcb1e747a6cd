/*
 * Compares the design's aspect with the screen's once at start and sets one side of the widget,
 * leaving the other to the widget's aspect setting.
 */
#include "ui/UITextureSize.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/toolkit/UIRoot.h"

using platform::toolkit::UIRoot;
using platform::toolkit::Widget;

void UITextureSize::Awake() {
  if (!target) target = GetComponent<Widget>();
}

void UITextureSize::Start() {
  if (designWidth == 0 || designHeight == 0 || !target) return;
  platform::Vector2 size = platform::toolkit::screenSize();
  if (const UIRoot* root = UIRoot::FindInParents(gameObject())) {
    const float adjustment = root->GetPixelSizeAdjustment(static_cast<int>(std::lround(size.y)));
    // One factor for both sides changes the unit but not the aspect.
    size = size * adjustment;
  }
  if (size.y <= 0) return;
  if (designWidth / designHeight > size.x / size.y) {
    // With the height leading, 768 gives a width of 768 x 1.775 = 1363.
    target->set_keepAspectRatio(Widget::AspectRatioSource::BasedOnHeight);
    target->SetHeight(static_cast<int32_t>(size.y));
  } else {
    target->set_keepAspectRatio(Widget::AspectRatioSource::BasedOnWidth);
    target->SetWidth(static_cast<int32_t>(size.x));
  }
}
