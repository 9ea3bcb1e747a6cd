/*
 * Moves a tween's factor along on each update and writes the mixed value to the target. Update
 * waits out the delay, adds the elapsed share of the duration, wraps or clamps the factor by
 * style, and hands it through Sample to the OnUpdate of the concrete tweener. A Once tween that
 * reaches its end is disabled before Finish runs, so a handler that plays it again leaves it
 * enabled. The static current_ is shared by all tweeners and holds back Finish for one that ends
 * while another is finishing.
 */
#include "platform/toolkit/Tweener.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

namespace {

float Mix(float a, float b, float f) { return a + (b - a) * f; }
Vector3 Mix(Vector3 a, Vector3 b, float f) { return {Mix(a.x, b.x, f), Mix(a.y, b.y, f), Mix(a.z, b.z, f)}; }

// One finish step; a throwing step is logged and the next still runs.
template <class F>
void Step(const char* what, const Object* context, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("tween ") + what + " failed: " + e.what(), context);
  }
}

}  // namespace

int Tweener::AddOnFinished(std::function<void()> handler, bool oneShot) {
  // Adding a handler recreates a list dropped by RemoveFinishList, which also brings the Lua
  // finish report back. Ids keep rising across lists, so an old id cannot match a newer handler.
  if (!onFinished_) onFinished_.emplace();
  const int id = nextId_++;
  onFinished_->push_back({id, oneShot, std::move(handler)});
  return id;
}

void Tweener::RemoveOnFinished(int id) {
  if (!onFinished_) return;
  std::erase_if(*onFinished_, [id](const Handler& h) { return h.id == id; });
}

void Tweener::ResetToBeginning() {
  // The tween is not enabled here, so one that has finished also needs Play. To restart backward,
  // call Play(false) first, because the starting factor follows the current direction.
  started_ = false;
  DelayEnd = false;
  factor_ = direction_ < 0 ? 1.0f : 0.0f;
  Sample(factor_, false);
}

void Tweener::Play(bool forward) {
  // factor_ is kept: a tween turned round at 0.4 runs on from 0.4.
  direction_ = forward ? 1 : -1;
  set_enabled(true);
}

void Tweener::Sample(float factor, bool isFinished) {
  // std::clamp would let a NaN through to the target.
  if (std::isnan(factor)) return;
  OnUpdate(std::clamp(factor, 0.0f, 1.0f), isFinished);
}

void Tweener::Update() {
  const double now = Time::time();
  if (!started_) {
    started_ = true;
    startTime_ = now + delay;
  }
  if (now < startTime_) return;
  if (!DelayEnd) {
    DelayEnd = true;
    if (!DelayEnd_evtKey.empty()) SendEvent(DelayEnd_evtKey, DelayEnd_arg, gameObject(), luaTbl);
  }

  const float step = duration > 0 ? static_cast<float>(Time::deltaTime()) / duration : 1.0f;
  factor_ += step * static_cast<float>(direction_);
  if (style == Style::Loop) {
    // Wraps by whole turns: 1.25 becomes 0.25, and going backward -0.25 becomes 0.75.
    if (factor_ > 1) factor_ -= std::floor(factor_);
    if (factor_ < 0) factor_ += 1 - std::floor(factor_ + 1);
  } else if (style == Style::PingPong) {
    if (factor_ > 1) {
      // The overshoot is reflected, so 1.25 becomes 0.75 on the way back.
      factor_ = 1 - (factor_ - std::floor(factor_));
      direction_ = -1;
    } else if (factor_ < 0) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      direction_ = 1;
    }
  }

  // The comparisons are strict, so a factor of exactly 1 takes one more update to finish. Zero
  // duration needs its own test because its single step from 0 lands on exactly 1.
  if (style == Style::Once && (duration == 0 || factor_ > 1 || factor_ < 0)) {
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    Sample(factor_, true);
    set_enabled(false);
    if (current_ == nullptr) Finish();
  } else {
    Sample(factor_, false);
  }
}

void Tweener::Finish() {
  current_ = this;
  // A handler may destroy the object, so this handle is tested before the later stages read
  // members again.
  Ref<GameObject> self(gameObject());
  if (onFinished_) {
    if (!evtKey.empty()) SendEvent(evtKey, arg, gameObject(), luaTbl);
    // A snapshot: handlers may add or remove handlers while they run.
    const std::vector<Handler> run = *onFinished_;
    for (const Handler& h : run) {
      if (h.fn) Step("finish handler", self.get(), h.fn);
      if (!self) break;
    }
    if (self && onFinished_) {
      // Matching by snapshot id keeps a one-shot handler that was added during the run; it waits
      // for the next finish.
      std::erase_if(*onFinished_, [&run](const Handler& h) {
        return h.oneShot && std::any_of(run.begin(), run.end(), [&h](const Handler& r) { return r.id == h.id; });
      });
    }
  }
  if (self && over_callBack) {
    // A copy: the callback may replace itself.
    const std::function<void()> callBack = over_callBack;
    Step("over_callBack", self.get(), callBack);
  }
  if (self && eventReceiver && !callWhenFinished.empty())
    Step("finish message", self.get(), [this] { Messages::Send(eventReceiver.get(), callWhenFinished, ""); });
  current_ = nullptr;
}

void TweenPosition::OnUpdate(float f, bool) { transform()->set_localPosition(Mix(from, to, f)); }
void TweenScale::OnUpdate(float f, bool) { transform()->set_localScale(Mix(from, to, f)); }
// The angles are mixed as plain numbers: 350 to 10 passes through 180 instead of taking the short
// way round.
void TweenRotation::OnUpdate(float f, bool) { transform()->set_localEulerAngles(Mix(from, to, f)); }

void TweenAlpha::OnUpdate(float f, bool) {
  if (auto* w = gameObject()->GetComponent<Widget>()) w->set_alpha(Mix(from, to, f));
}

void TweenColor::OnUpdate(float f, bool) {
  if (auto* w = gameObject()->GetComponent<Widget>())
    w->color = Color{Mix(from.r, to.r, f), Mix(from.g, to.g, f), Mix(from.b, to.b, f), Mix(from.a, to.a, f)};
}

}  // namespace platform::toolkit
