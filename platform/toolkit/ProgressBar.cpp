/*
 * Keeps a clamped value, runs handlers when it changes and marks the bar dirty, so that the next
 * Update redraws it once however often it changed. Smoothing works through the same setter: Update
 * moves the value a step per frame until EndSmooth puts it on the target and runs the finish
 * callback.
 */
#include "platform/toolkit/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/toolkit/BasicSprite.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

void ProgressBar::set_value(float v) {
  // NaN has to be caught first: it passes through the clamp and equals nothing, so it would be
  // stored.
  if (std::isnan(v)) return;
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  dirty_ = true;
  Ref<Component> self(this);
  // A copy, because a handler may edit onChange or destroy the bar.
  const auto handlers = onChange;
  for (const auto& h : handlers) {
    if (!self) return;
    try {
      if (h) h();
    } catch (const std::exception& e) {
      Log(LogType::Error, std::string("progress bar change handler failed: ") + e.what(), this);
    }
  }
}

void ProgressBar::SetValueSmooth(float value) { SetValueSmooth2(value, nullptr); }

void ProgressBar::SetValueSmooth2(float value, std::function<void()> callBack) {
  if (std::isnan(value)) return;
  smoothTargetValue = value;
  needSmooth = true;
  // Steps go downwards, so a higher target ends on the first frame: from 0.5 towards 1, the next
  // step is 0.485, already below the target.
  sign = -1;
  SmoothFinishCallBack = std::move(callBack);
  // Update skips a target equal to the value, so the callback would otherwise not run.
  if (value_ == smoothTargetValue) EndSmooth();
}

void ProgressBar::EndSmooth() {
  set_value(smoothTargetValue);
  needSmooth = false;
  // Taken out before the call, so that the callback can start a new smoothing with its own
  // callback.
  auto callBack = std::exchange(SmoothFinishCallBack, nullptr);
  if (!callBack) return;
  try {
    callBack();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("SmoothFinishCallBack failed: ") + e.what(), this);
  }
}

void ProgressBar::Update() {
  if (needSmooth && value_ != smoothTargetValue) {
    const float next = value_ + smoothSpeed / 1000.0f * static_cast<float>(sign);
    const bool ends = sign < 0 ? smoothTargetValue > next : sign > 0 ? smoothTargetValue < next : false;
    if (ends) {
      EndSmooth();
    } else {
      set_value(next);
      // A value clamped at 0 or 1 short of the target would never reach it.
      if (value_ != next) EndSmooth();
    }
  }
  if (dirty_) ForceUpdate();
}

void ProgressBar::ForceUpdate() {
  dirty_ = false;
  if (Widget* fg = foregroundWidget.get()) {
    auto* sprite = dynamic_cast<BasicSprite*>(fg);
    if (sprite && sprite->type == BasicSprite::Type::Filled) {
      sprite->fillAmount = value_;
    } else {
      // The full width is read once, before the first resize; reading the foreground again later
      // would shrink it further each time.
      if (fullWidth_ < 0) fullWidth_ = backgroundWidget ? backgroundWidget->width : fg->width;
      fg->width = static_cast<int32_t>(std::lround(value_ * static_cast<float>(fullWidth_)));
    }
  }
  Widget* bar = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
  if (!thumb || !bar) return;
  // The bar's ends, in the space of the bar's parent (where the thumb sits).
  const Edges e = bar->drawingDimensions();
  const Vector3 at = bar->transform()->localPosition();
  const float midY = at.y + (e.y0 + e.y1) / 2;
  const Vector3 left{at.x + e.x0, midY, at.z}, right{at.x + e.x1, midY, at.z};
  if (!evtKey.empty()) SendEvent(evtKey, arg, gameObject());
  // The event's receiver may have removed the thumb.
  if (!thumb) return;
  thumb->set_localPosition({left.x + (right.x - left.x) * value_, midY, thumb->localPosition().z});
}

}  // namespace platform::toolkit
