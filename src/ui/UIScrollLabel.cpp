/*
 * Scrolls a copy of a label by chaining one-pass tweens. Start makes the copy and calls Play; Play
 * measures the overflow and opens a tween on the copy, and the end of that tween calls Play again.
 * ResetLabel breaks the chain, takes the new text and begins another. Without a copy both
 * ResetLabel and Play do nothing.
 */
#include "ui/UIScrollLabel.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ScrollView.h"
#include "settings/Debug.h"
#include "ui/ValueTweener.h"

using platform::Vector3;
using platform::toolkit::Label;

void UIScrollLabel::Start() {
  if (!originLb) {
    Debug::LogError("orginLb is null");
    return;
  }
  auto* scroll = GetComponent<platform::toolkit::ScrollView>();
  if (scroll == nullptr) {
    Debug::LogError("lack the com UIScrollView");
    return;
  }
  mScroll_ = scroll;
  platform::Transform* origin = originLb->transform();
  platform::GameObject* copy = platform::Instantiate(originLb->gameObject(), transform());
  copy->transform()->set_localPosition(origin->localPosition());
  copy->transform()->set_localRotation(origin->localRotation());
  copy->transform()->set_localScale(origin->localScale());
  Label* shown = copy->GetComponent<Label>();
  if (shown == nullptr) return;
  shown->overflowMethod = Label::Overflow::ShrinkContent;
  shown->pivot = Label::Pivot::Left;
  // MakePixelPerfect then widens the copy to its text, which gives Play a width to measure.
  shown->width = 1;
  shown->MakePixelPerfect();
  showLb_ = shown;
  // Done last, so a start that fails earlier leaves the original drawn.
  originLb->set_enabled(false);
  Play();
}

void UIScrollLabel::ResetLabel() {
  if (!showLb_) return;
  Label* shown = showLb_.get();
  // Play kills the old tween only when it makes a new one; a new text that fits would otherwise be
  // moved on by the old tween.
  ROvazo::ValueTweener::KillValueTweener(shown->transform());
  if (originLb) shown->set_text(originLb->text());
  shown->width = 1;
  shown->MakePixelPerfect();
  if (originLb) shown->transform()->set_localPosition(originLb->transform()->localPosition());
  Play();
}

void UIScrollLabel::Play() {
  if (!showLb_ || !originLb) return;
  const auto* panel = GetComponent<platform::toolkit::Panel>();
  if (panel == nullptr) return;
  const float w = static_cast<float>(showLb_->width) - panel->baseClipSize.x;
  if (!(w > 0) || showLb_->fontSize <= 0) return;
  // An overflow of 100 at font size 20 takes 100 / 20 x 0.5 = 2.5 s; the extra 10 units are not
  // counted in the time.
  const float duration = w / static_cast<float>(showLb_->fontSize) * SPEED_PER_UNIT;
  platform::Ref<UIScrollLabel> self(this);
  auto* tween = ROvazo::ValueTweener::CreateValueTweener(
      showLb_->transform(), duration,
      [self, w](float value) {
        if (!self || !self->showLb_ || !self->originLb) return;
        const float x = self->originLb->transform()->localPosition().x - (w + 10) * value;
        self->showLb_->transform()->set_localPosition(Vector3{x, 0, 0});
      },
      true);
  if (tween == nullptr) return;
  tween->startDelay = START_DELAY;
  tween->overStay = END_DELAY;
  tween->over_call_back = [self] {
    // The tween sits on the copy's object, so its callbacks check that this component still
    // exists.
    if (!self) return;
    self->Play();
    if (self->showLb_ && self->originLb)
      self->showLb_->transform()->set_localPosition(self->originLb->transform()->localPosition());
  };
  tween->Open();
}
