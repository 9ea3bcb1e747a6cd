/*
 * Moves content by shifting the view's own object and shifting the panel's clip offset the
 * opposite way, so the clip stays in place on screen while the content slides under it. Drags,
 * pending wheel scroll, the spring and the scroll bars all end in MoveRelative, which then writes
 * the new progress back to the bars. Update consumes pending scroll first and then advances the
 * spring. Because the bars both drive the view and follow it, a flag keeps the view from reacting
 * to its own writes.
 */
#include "platform/toolkit/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ProgressBar.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// An exception from a callback is logged here, so the press or drag that ran it can finish its own
// state changes.
void Call(const std::function<void()>& f, const char* what, const Object* context) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string(what) + " failed: " + e.what(), context);
  }
}

// The clip's half size on one axis as the progress reads it: the whole size
// made even, halved, less the soft edge.
float HalfView(float size, float softness, bool soft) {
  // A size of 301 with a soft edge of 10 becomes 300, then 150, then 140.
  float whole = std::round(size);
  if (std::fmod(whole, 2.0f) != 0) whole -= 1;
  float half = std::round(whole / 2);
  if (soft) half -= softness;
  return half;
}

}  // namespace

Panel* ScrollView::panel() const { return gameObject()->GetComponent<Panel>(); }

Edges ScrollView::bounds() {
  Transform* self = transform();
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Starts inside out, so that the first corner sets all four sides. If no widget is found it
  // stays that way, which the test after the loop turns into an empty box.
  Edges b{inf, inf, -inf, -inf};
  for (Widget* w : gameObject()->GetComponentsInChildren<Widget>()) {
    if (w->gameObject() == gameObject()) continue;
    const Edges e = w->drawingDimensions();
    Transform* t = w->transform();
    for (Vector3 corner : {Vector3{e.x0, e.y0, 0}, Vector3{e.x1, e.y1, 0}}) {
      // Corners are brought into the space of this object, so moving the view does not change the
      // box.
      const Vector3 p = self->InverseTransformPoint(t->TransformPoint(corner));
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
  }
  if (b.x0 > b.x1) return {};
  return b;
}

bool ScrollView::shouldMoveHorizontally() {
  if (movement == Movement::Vertical) return false;
  Panel* p = panel();
  if (p == nullptr) return false;
  const Edges b = bounds();
  // A soft edge takes room on both sides: a clip of 300 with softness 10 leaves 280, so content
  // 290 wide can move.
  return b.x1 - b.x0 > p->baseClipSize.x - 2 * (p->clipping == Panel::Clipping::SoftClip ? p->clipSoftness.x : 0);
}

bool ScrollView::shouldMoveVertically() {
  if (movement == Movement::Horizontal) return false;
  Panel* p = panel();
  if (p == nullptr) return false;
  const Edges b = bounds();
  return b.y1 - b.y0 > p->baseClipSize.y - 2 * (p->clipping == Panel::Clipping::SoftClip ? p->clipSoftness.y : 0);
}

void ScrollView::Press(bool pressed) {
  if (!isActiveAndEnabled()) return;
  if (pressed) {
    pressed_ = true;
    dragStarted_ = false;
    // Touching the view stops a running spring, so the content stays under the finger.
    DisableSpring();
    return;
  }
  // A release without a press accepted before it is ignored.
  if (!pressed_) return;
  pressed_ = false;
  // The content is brought back before the callback runs: at once without a drag effect, otherwise
  // by starting the spring.
  if (restrictWithinPanel) RestrictWithinBounds(dragEffect == DragEffect::None);
  if (dragStarted_) Call(onDragFinished, "onDragFinished", this);
  dragStarted_ = false;
}

void ScrollView::Drag(Vector2 delta) {
  if (!pressed_ || !isActiveAndEnabled()) return;
  // The start is reported on the first movement, not on the press, so a plain tap reports neither
  // a start nor a finish.
  if (!dragStarted_) {
    dragStarted_ = true;
    Call(onDragStarted, "onDragStarted", this);
  }
  Vector3 offset{};
  if (movement != Movement::Vertical) offset.x = delta.x;
  if (movement != Movement::Horizontal) offset.y = delta.y;
  MoveRelative(offset);
}

void ScrollView::MoveRelative(Vector3 offset) {
  Transform* t = transform();
  const Vector3 at = t->localPosition();
  t->set_localPosition({at.x + offset.x, at.y + offset.y, at.z});
  // The opposite shift keeps the clip still on screen: moving the content up by 30 lowers the clip
  // offset by 30.
  if (Panel* p = panel()) p->clipOffset = {p->clipOffset.x - offset.x, p->clipOffset.y - offset.y};
  UpdateScrollbars();
}

// Returns the move that would bring the content back, or zero on an axis where it is fine. The
// offset moves the content, so its sign is the clip edge minus the content edge: with the clip's
// top at 150 and the content's top at 130, it is 20 upwards.
Vector2 ScrollView::ConstrainOffset() {
  Panel* p = panel();
  if (p == nullptr) return {};
  const Edges b = bounds();
  const Vector2 c = p->finalClipCenter();
  const bool soft = p->clipping == Panel::Clipping::SoftClip;
  const float sx = soft ? p->clipSoftness.x : 0, sy = soft ? p->clipSoftness.y : 0;
  const float vx0 = c.x - p->baseClipSize.x / 2 + sx, vx1 = c.x + p->baseClipSize.x / 2 - sx;
  const float vy0 = c.y - p->baseClipSize.y / 2 + sy, vy1 = c.y + p->baseClipSize.y / 2 - sy;
  Vector2 off{};
  if (movement != Movement::Vertical) {
    if (b.x1 - b.x0 < vx1 - vx0 || b.x0 > vx0)
      off.x = vx0 - b.x0;  // short content stays at the start
    else if (b.x1 < vx1)
      off.x = vx1 - b.x1;
  }
  if (movement != Movement::Horizontal) {
    // Vertically the start is the top, so short content is aligned by its upper edge, where the
    // horizontal case uses the left one.
    if (b.y1 - b.y0 < vy1 - vy0 || b.y1 < vy1)
      off.y = vy1 - b.y1;
    else if (b.y0 > vy0)
      off.y = vy0 - b.y0;
  }
  return off;
}

bool ScrollView::RestrictWithinBounds(bool instant) {
  const Vector2 off = ConstrainOffset();
  // Differences below a hundredth count as none, so rounding does not start the spring again.
  if (std::fabs(off.x) < 0.01f && std::fabs(off.y) < 0.01f) return false;
  if (instant) {
    // A spring left running would pull the content towards its old target after this move.
    DisableSpring();
    MoveRelative({off.x, off.y, 0});
  } else {
    const Vector3 at = transform()->localPosition();
    springTarget_ = {at.x + off.x, at.y + off.y, at.z};
    springing_ = true;
  }
  return true;
}

void ScrollView::SetDragFinishedCallBack(std::function<void()> callback) {
  Log(LogType::Warning, "111", this);
  onDragFinished = std::move(callback);
}

float ScrollView::GetScrollProgress(float contentMin, float contentMax, float contentSize, float viewSize,
                                    bool inverted) {
  float a = 0, b = 0;
  // contentMin and contentMax are the lengths hidden before and after the view. With content 500,
  // view 300 and 50 and 150 hidden, the shares are 0.1 and 0.3, so the progress is 0.1 / 0.4 =
  // 0.25, or 0.75 inverted. Content that fits has negative lengths, so the spare room is used
  // instead.
  if (viewSize < contentSize) {
    a = Clamp01(contentMin / contentSize);
    b = Clamp01(contentMax / contentSize);
  } else {
    a = Clamp01(-contentMin / contentSize);
    b = Clamp01(-contentMax / contentSize);
  }
  const float s = a + b;
  if (!inverted) return s > 0.001f ? a / s : 1.0f;
  // Inverted for the vertical axis, where y grows upwards but progress starts at the top. With
  // nothing hidden or spare the result is 0 here and 1 in the other direction.
  return s > 0.001f ? 1.0f - a / s : 0.0f;
}

float ScrollView::GetScrollViewProgress(bool isHorizontal) {
  Panel* p = panel();
  if (p == nullptr) return 0;
  const Edges b = bounds();
  const float bMin = isHorizontal ? b.x0 : b.y0, bMax = isHorizontal ? b.x1 : b.y1;
  if (bMax <= bMin) return -1;
  const Vector2 c = p->finalClipCenter();
  const bool soft = p->clipping == Panel::Clipping::SoftClip;
  const float half = HalfView(isHorizontal ? p->baseClipSize.x : p->baseClipSize.y,
                              isHorizontal ? p->clipSoftness.x : p->clipSoftness.y, soft);
  const float centre = isHorizontal ? c.x : c.y;
  // How far the content reaches past each end of the visible range; negative when it ends inside
  // it.
  const float contentMin = (centre - half) - bMin;
  const float contentMax = bMax - (centre + half);
  return GetScrollProgress(contentMin, contentMax, bMax - bMin, 2 * half, !isHorizontal);
}

void ScrollView::ScrollTo(float scroll) {
  if (!isActiveAndEnabled() || scrollWheelFactor == 0) return;
  DisableSpring();
  // Replaces the pending amount, where wheel input adds to it. The wheel factor is tested above
  // but not applied.
  scroll_ = scroll;
}

void ScrollView::UpdateScrollbars() {
  // Setting a bar runs its handlers, OnScrollBar among them. The flag stops that from moving the
  // view again, though the event is still sent. Content without extent gives -1, which the bar
  // clamps to 0.
  ignoreCallbacks_ = true;
  if (horizontalScrollBar) horizontalScrollBar->set_value(GetScrollViewProgress(true));
  if (verticalScrollBar) verticalScrollBar->set_value(GetScrollViewProgress(false));
  ignoreCallbacks_ = false;
}

void ScrollView::SetDragAmount(float x, float y) {
  Panel* p = panel();
  if (p == nullptr) return;
  const Edges b = bounds();
  const Vector2 c = p->finalClipCenter();
  Vector3 move{};
  // A negative amount stands for a missing bar and leaves the axis alone. With content from 0 to
  // 500 and a clip 300 wide starting at 0, an amount of 0.25 puts the left edge at 50, so the
  // content moves by -50.
  if (x >= 0 && b.x1 - b.x0 > p->baseClipSize.x) {
    const float left = b.x0 + x * (b.x1 - b.x0 - p->baseClipSize.x);
    move.x = (c.x - p->baseClipSize.x / 2) - left;
  }
  if (y >= 0 && b.y1 - b.y0 > p->baseClipSize.y) {
    // Counted down from the upper edge, so 0 shows the top of the content.
    const float top = b.y1 - y * (b.y1 - b.y0 - p->baseClipSize.y);
    move.y = (c.y + p->baseClipSize.y / 2) - top;
  }
  if (move.x != 0 || move.y != 0) MoveRelative(move);
}

void ScrollView::OnScrollBar() {
  if (!ignoreCallbacks_) {
    ignoreCallbacks_ = true;
    // The move writes the bars again, which can re-enter this method; the flag limits such inner
    // calls to the event, so one change may report more than once.
    SetDragAmount(horizontalScrollBar ? horizontalScrollBar->value() : -1,
                  verticalScrollBar ? verticalScrollBar->value() : -1);
    ignoreCallbacks_ = false;
  }
  if (!evtKey.empty()) SendEvent(evtKey, arg, gameObject());
}

void ScrollView::Start() {
  // The bars may outlive the view, so their handlers hold a reference to test rather than a bare
  // pointer.
  Ref<ScrollView> self(this);
  for (ProgressBar* bar : {horizontalScrollBar.get(), verticalScrollBar.get()}) {
    if (bar != nullptr)
      bar->onChange.push_back([self] {
        if (self) self->OnScrollBar();
      });
  }
  UpdateScrollbars();
}

void ScrollView::Update() {
  const float dt = static_cast<float>(Time::deltaTime());
  // With 1 pending and a frame of 0.02 s, 0.4 is used now, which is 160 pixels, and 0.6 stays.
  // From 0.05 s up a frame takes everything. A remainder below 0.001 is taken whole so that the
  // amount reaches exactly 0, which the check below waits for before restricting. If neither axis
  // can move, the amount is used up without effect.
  if (scroll_ != 0) {
    // Wheel input eases out over a few frames rather than jumping.
    const float part = std::fabs(scroll_) < 0.001f ? scroll_ : scroll_ * std::min(1.0f, 20.0f * dt);
    scroll_ -= part;
    Vector3 offset{};
    if (shouldMoveVertically())
      offset.y = -part * kWheelPixels;
    else if (shouldMoveHorizontally())
      offset.x = part * kWheelPixels;
    if (offset.x != 0 || offset.y != 0) MoveRelative(offset);
    if (scroll_ == 0 && !pressed_ && restrictWithinPanel) RestrictWithinBounds(false);
  }
  if (springing_ && !pressed_) {
    const Vector3 at = transform()->localPosition();
    // Each frame covers a share of the remaining distance: at 0.02 s it is 0.26, so 100 pixels
    // away gives a step of 26.
    const float k = std::min(1.0f, 13.0f * dt);
    Vector3 step{(springTarget_.x - at.x) * k, (springTarget_.y - at.y) * k, 0};
    // Such steps shrink without arriving, so once less than half a pixel would remain on both axes
    // the content goes straight to the target and the spring ends.
    if (std::fabs(springTarget_.x - at.x - step.x) < 0.5f && std::fabs(springTarget_.y - at.y - step.y) < 0.5f) {
      step = {springTarget_.x - at.x, springTarget_.y - at.y, 0};
      springing_ = false;
    }
    MoveRelative(step);
  }
}

void DragScrollView::Start() {
  // A view assigned beforehand is kept; otherwise the one found through the parents is used, and
  // without one presses and drags do nothing.
  if (!scrollView) scrollView = gameObject()->GetComponentInParent<ScrollView>();
}

void DragScrollView::OnPress(bool pressed) {
  if (scrollView) scrollView->Press(pressed);
}

void DragScrollView::OnDrag(Vector2 delta) {
  if (scrollView) scrollView->Drag(delta);
}

}  // namespace platform::toolkit
