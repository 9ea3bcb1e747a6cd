/*
 * Plays the open, close and list animations of views through the tween manager and makes small
 * state changes on widgets. An animation of two legs is chained by callbacks: the end of the first
 * leg starts the second, and the second one carries the caller's action. Callbacks that run in
 * later frames hold a Ref and test it, since the view can be destroyed in between. The resting
 * place of a slide is read from the view at the call, so the view must stand in its place when an
 * opening starts.
 */
#include "framework/UIUtility.h"

#include <string>

#include "framework/ResourceManager.h"
#include "framework/UIBase.h"
#include "framework/Utility.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Resources.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "settings/Debug.h"

namespace framework_detail {

using platform::Vector3;

namespace {

// The sliding appear types: direction of travel, start offset, overshoot,
// and the times of the two legs.
struct Slide {
  // Unit vector of the opening travel. PopLeft has x = -1, so the view starts to the right of its
  // place and moves left.
  Vector3 direction;
  // Distance from the place to the point where an opening starts and a closing ends.
  float offset;
  // How far the first leg runs past the place; a closing does not use it.
  float overshoot;
  // Seconds of the first opening leg, and of the whole closing.
  float first;
  float second;
};

// A template because the enum is nested in UIDefine and differs for each copy. nullopt means "not
// a slide" and sends OpenUI on to the scale types.
template <class Type>
std::optional<Slide> SlideOf(Type type) {
  switch (type) {
    // The first leg covers 640 + 100 = 740 units in 0.4 s, the second 100 units back in 0.2 s.
    case Type::PopLeft: return Slide{{-1, 0, 0}, 640, 100, 0.4f, 0.2f};
    case Type::PopRight: return Slide{{1, 0, 0}, 640, 50, 0.4f, 0.2f};
    case Type::PopUp: return Slide{{0, 1, 0}, 1280, 80, 0.28f, 0.12f};
    case Type::PopDown: return Slide{{0, -1, 0}, 1280, 80, 0.28f, 0.12f};
    default: return std::nullopt;
  }
}

}  // namespace

// Slides are tried first, then the two scale types; what is left has no animation. Each path takes
// over `action` by move, so it must not be used after being handed on.
template <class Copy>
void UIUtility<Copy>::OpenUI(platform::Transform* transform, EUIAppearType type, bool open,
                             std::function<void()> action) {
  using Tweens = TweenManager<Copy>;
  using Kind = typename Tweens::EN_TransforrOvazoerType;
  using Mode = typename Tweens::EN_TweenerPlayMode;
  // Without a view there is nothing to play, but the caller still gets its end signal.
  if (transform == nullptr) {
    if (action) action();
    return;
  }
  auto* tm = Tweens::Instance();
  platform::Ref<platform::Transform> node(transform);
  // Read before the view is moved; both legs are measured from it.
  const Vector3 place = transform->localPosition();

  if (std::optional<Slide> slide = SlideOf(type)) {
    // For PopUp with the place at y = 5 this is 5 - 1280 = -1275, below the place.
    const Vector3 away = place - slide->direction * slide->offset;
    // Closing is one leg without overshoot and leaves the view at `away`. A view that is reused
    // must be put back before the next opening, which would otherwise take `away` for its place.
    if (!open) {
      tm->ChangeTransform(Kind::LocalPosition, transform, away, slide->first, 0, 0, std::move(action));
      return;
    }
    // The jump comes before the tween is made because the tween starts from the current position.
    transform->set_localPosition(away);
    const float second = slide->second;
    // Starts the second leg, from the overshoot back to the place. If the view is gone by then,
    // neither the leg nor the action runs.
    auto settle = [node, place, second, action = std::move(action)] {
      if (platform::Transform* t = node.get())
        Tweens::Instance()->ChangeTransform(Kind::LocalPosition, Mode::LimitNumberPingPong, t, place, second, action, 1,
                                            0, 0, false, false, false);
    };
    // The first leg ends in `settle`, not in `action`, so the caller hears back after both: 0.6 s
    // for PopLeft and PopRight, 0.4 s for PopUp and PopDown.
    tm->ChangeTransform(Kind::LocalPosition, Mode::Once, transform, place + slide->direction * slide->overshoot,
                        slide->first, std::move(settle), 1, 0, 0, false, true, true);
    return;
  }

  // Scale tweens run on the real clock; the alpha of a closing view fades
  // with them.
  auto scale = [tm, transform](Vector3 to, float time, std::function<void()> then) {
    // The tween starts from the current scale, so an opening sets its small scale before calling
    // this.
    auto* tween = tm->ChangeScale(transform, transform->localScale(), to, time, 0, 0);
    if (tween == nullptr) return;
    tween->SetIgnoreTimeScale(true)->SetOverCallBack(std::move(then))->Open();
  };
  // The value runs from 0 to 1 and the alpha is its complement: a third of the way through, the
  // alpha is 2/3. A view without a CanvasGroup only shrinks.
  auto fadeOut = [tm, transform](float time) {
    platform::Ref<platform::gui::CanvasGroup> group(
        transform->gameObject()->GetComponent<platform::gui::CanvasGroup>());
    if (group.get() == nullptr) return;
    auto* tween = tm->CreateValueTweener(transform, 0, 1, time, [group](float x) {
      if (auto* g = group.get()) g->alpha = 1 - x;
    });
    if (tween != nullptr) tween->SetIgnoreTimeScale(true)->Open();
  };
  switch (type) {
    // Opening grows from 0.4 to 1.2 in 0.12 s and settles at 1 in 0.08 s, the same overshoot idea
    // as the slides.
    case EUIAppearType::TransformBig:
      if (open) {
        transform->set_localScale({0.4f, 0.4f, 0.4f});
        scale({1.2f, 1.2f, 1.2f}, 0.12f, [node, action = std::move(action)] {
          platform::Transform* t = node.get();
          if (t == nullptr) return;
          auto* back = Tweens::Instance()->ChangeScale(t, t->localScale(), Vector3::one(), 0.08f, 0, 0);
          if (back != nullptr) back->SetIgnoreTimeScale(true)->SetOverCallBack(action)->Open();
        });
      } else {
        // The action hangs on the scale tween and not on the fade, so it does not depend on the
        // view having a CanvasGroup.
        scale({0.4f, 0.4f, 0.4f}, 0.12f, std::move(action));
        fadeOut(0.12f);
      }
      return;
    // Squeezes the height only, to a tenth; one leg in each direction, with no overshoot.
    case EUIAppearType::Expand:
      if (open) {
        transform->set_localScale({1, 0.1f, 1});
        scale(Vector3::one(), 0.15f, std::move(action));
      } else {
        scale({1, 0.1f, 1}, 0.15f, std::move(action));
        fadeOut(0.15f);
      }
      return;
    default:
      if (action) action();
  }
}

// Slides the item, then calls itself once with FadeIn and the same timing, so that both tweens
// share one start time. The recursion ends there because the FadeIn case returns.
template <class Copy>
void UIUtility<Copy>::TweenScrollItem(EUIAppearType type, platform::gui::RectTransform* rect, int index, int maxIndex,
                                      float delay, float duration, float movementScale, float deltaDelay) {
  // `maxIndex` is inclusive: with 2, items 0 to 2 are animated and item 3 stays where it is.
  if (rect == nullptr || index > maxIndex || !rect->gameObject()->activeInHierarchy()) return;
  // Item 2 with deltaDelay 0.05 and delay 0.1 starts after 0.2 s.
  const float start = static_cast<float>(index) * deltaDelay + delay;
  const platform::Vector2 size = rect->sizeDelta;
  Vector3 movement;
  // The start offset points against the travel: a PopLeft item 200 wide with movementScale 1
  // begins 200 to the right.
  switch (type) {
    case EUIAppearType::PopLeft: movement = {size.x * movementScale, 0, 0}; break;
    case EUIAppearType::PopRight: movement = {-size.x * movementScale, 0, 0}; break;
    case EUIAppearType::PopUp: movement = {0, -size.y * movementScale, 0}; break;
    case EUIAppearType::PopDown: movement = {0, size.y * movementScale, 0}; break;
    case EUIAppearType::FadeIn: {
      auto* group = Utility<Copy>::template AddComponent<platform::gui::CanvasGroup>(rect->gameObject());
      // Set at once and not when the tween starts, so the item stays invisible during its delay.
      group->alpha = 0;
      platform::Ref<platform::gui::CanvasGroup> ref(group);
      auto* tween =
          TweenManager<Copy>::Instance()->CreateValueTweener(rect->transform(), 0, 1, duration, [ref](float x) {
            if (auto* g = ref.get()) g->alpha = x;
          });
      if (tween != nullptr) tween->SetStartDelayTime(start)->SetOverCallBack([] {})->Open();
      return;
    }
    // Leaves before the fade below, so types without a slide change nothing.
    default: return;
  }
  TweenMovement(rect, movement, duration, start);
  TweenScrollItem(EUIAppearType::FadeIn, rect, index, maxIndex, delay, duration, movementScale, deltaDelay);
}

// With the place at 0, a movement of 200 and a duration of 0.2, the rect jumps to 200, runs to -20
// in 0.2 s and returns to 0 in 0.1 s. The whole takes delay + 1.5 * duration.
template <class Copy>
void UIUtility<Copy>::TweenMovement(platform::gui::RectTransform* rect, Vector3 movement, float duration, float delay) {
  if (rect == nullptr) return;
  const Vector3 place = rect->transform()->localPosition();
  const Vector3 past = place + movement * -0.1f;
  // Moved now, so the rect waits out its delay at the start point and not in its place.
  rect->transform()->set_localPosition(place + movement);
  platform::Ref<platform::gui::RectTransform> ref(rect);
  TweenManager<Copy>::Instance()->ChangeRectTransformPos(
      rect, place + movement, past, duration, delay, [ref, place, duration] {
        if (auto* r = ref.get())
          TweenManager<Copy>::Instance()->ChangeRectTransformPos(r, r->transform()->localPosition(), place,
                                                                 duration * 0.5f, 0, nullptr);
      });
}

// Zero counts as a gain and shows as a green "+0".
template <class Copy>
void UIUtility<Copy>::TweenAddText(platform::gui::Text* text, int add) {
  if (text == nullptr) return;
  if (add < 0) {
    text->text = platform::Format("{0}", add);
    text->color = platform::Color(1, 0, 0, 1);
  } else {
    text->text = platform::Format("+{0}", add);
    text->color = platform::Color(0, 1, 0, 1);
  }
  // Copied after the text and colour are set, so the copy carries both.
  platform::GameObject* copy = platform::Instantiate(text->gameObject());
  if (copy == nullptr) return;
  auto* rect = platform::gui::RectTransform::Of(copy);
  if (rect == nullptr) rect = copy->AddComponent<platform::gui::RectTransform>();
  // Makes the copy a sibling of the label and resets its anchored position, so it rises from {0,
  // 0} and not from the label's own offset.
  Utility<Copy>::SetRectTransformToParent(rect, text->transform()->parent());
  // The label's object may be inactive, and the copy would then be too.
  copy->SetActive(true);
  platform::Ref<platform::GameObject> risen(copy);
  TweenManager<Copy>::Instance()->ChangeRectTransformPos(rect, Vector3::zero(), {0, 50, 0}, 0.5f, 0, [risen] {
    if (platform::GameObject* go = risen.get()) platform::Object::Destroy(go);
  });
}

// Leaves the colour alone. A negative number brings its own minus sign, so only the plus is added.
template <class Copy>
void UIUtility<Copy>::RefreshTextChangeIntValue(platform::gui::Text* text, int value) {
  if (text == nullptr) return;
  text->text = value > 0 ? platform::Format("+{0}", value) : value < 0 ? std::to_string(value) : std::string();
}

template <class Copy>
void UIUtility<Copy>::SetSpriteName(platform::gui::Image* image, int assetID, std::optional<std::string_view> name) {
  // Looked up before the image is tested, so a missing sprite is logged even without an image. On
  // failure the image keeps its old sprite.
  platform::Sprite* sprite = GetSpriteByLoad(assetID, name);
  if (sprite == nullptr) {
    Debug::LogError("_sprite is null!");
    return;
  }
  if (image == nullptr) return;
  image->sprite = sprite;
  // Must follow the assignment, as the size is taken from the new sprite.
  image->SetNativeSize();
}

template <class Copy>
platform::Sprite* UIUtility<Copy>::GetSpriteByLoad(int assetID, std::optional<std::string_view> name) {
  return ResourceManager<Copy>::Instance()->LoadSprite(assetID, name);
}

template <class Copy>
void UIUtility<Copy>::SetSpriteColor(platform::gui::Image* image, platform::Color color) {
  if (image != nullptr) image->color = color;
}

// Turns a pivot in sprite units into fractions: (10, 10) in a 40 by 20 rect gives (0.25, 0.5). A
// zero side returns {} to avoid the division.
template <class Copy>
platform::Vector2 UIUtility<Copy>::GetSpritePivotNormalize(const platform::Sprite* sprite) {
  if (sprite == nullptr || sprite->rect().width == 0 || sprite->rect().height == 0) return {};
  return {sprite->pivot().x / sprite->rect().width, sprite->pivot().y / sprite->rect().height};
}

// Switches the component only; an inactive game object stays inactive.
template <class Copy>
void UIUtility<Copy>::ShowImage(platform::gui::Image* image, platform::Sprite* sprite) {
  if (image == nullptr) return;
  image->sprite = sprite;
  image->set_enabled(true);
}

template <class Copy>
void UIUtility<Copy>::HideImage(platform::gui::Image* image) {
  if (image == nullptr) return;
  image->sprite = nullptr;
  image->set_enabled(false);
}

// With `isIgnoreObjActive` false the game object is switched too. A label hidden that way needs
// the same flag to come back.
template <class Copy>
void UIUtility<Copy>::ShowText(platform::gui::Text* text, std::string_view str, bool isIgnoreObjActive) {
  if (text == nullptr) return;
  text->text = std::string(str);
  text->set_enabled(true);
  if (!isIgnoreObjActive) text->gameObject()->SetActive(true);
}

template <class Copy>
void UIUtility<Copy>::HideText(platform::gui::Text* text, bool isIgnoreObjActive) {
  if (text == nullptr) return;
  text->text.clear();
  text->set_enabled(false);
  if (!isIgnoreObjActive) text->gameObject()->SetActive(false);
}

// The material is assigned whatever `isActive` says, null included, so the caller picks the one
// that fits the state.
template <class Copy>
void UIUtility<Copy>::SetButtonStatusByMat(platform::gui::Button* button, bool isActive, platform::Object* material) {
  if (button == nullptr) return;
  if (platform::gui::Image* image = button->image()) image->material = material;
  button->set_enabled(isActive);
}

// The button's image and the replacement are in opposite states. The replacement has both its
// object and its component switched, since either one being off would hide it.
template <class Copy>
void UIUtility<Copy>::SetButtonStatusImage(platform::gui::Button* button, bool isActive,
                                           platform::gui::Image* replace_image) {
  if (button == nullptr) return;
  if (platform::gui::Image* image = button->image()) image->set_enabled(isActive);
  button->set_enabled(isActive);
  if (replace_image != nullptr) {
    replace_image->gameObject()->SetActive(!isActive);
    replace_image->set_enabled(!isActive);
  }
}

// Takes the first match among the direct children only; a nested object of that name is left
// alone, and no match changes nothing.
template <class Copy>
void UIUtility<Copy>::SetRedPoint(platform::gui::Button* button, bool active) {
  if (button == nullptr) return;
  platform::Transform* t = button->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    platform::GameObject* child = t->GetChild(i)->gameObject();
    if (child->name() == "image_red_point") {
      child->SetActive(active);
      return;
    }
  }
}

template <class Copy>
platform::Transform* UIUtility<Copy>::FindByName(platform::Transform* root, std::string_view name) {
  return Utility<Copy>::FindChild(root, name);
}

template <class Copy>
void UIUtility<Copy>::ReleaseUIResource(UIBase<Copy>* /*ui*/) {
  platform::Resources::UnloadUnusedAssets();
}

// The member definitions above are visible only here, so another copy needs its own line.
template class UIUtility<FrameworkCopy>;
template class UIUtility<MapEditorCopy>;

}  // namespace framework_detail
