#pragma once
// A scroll view: the panel on its object shows a clip region of the
// content (the widgets below it); dragging an item with a DragScrollView,
// the wheel amount (ScrollVal) or the scroll bars move the content, and on
// release it springs back within the clip. Moving the content moves the
// object and the panel's clip offset against it, so the widgets keep their
// places in the panel's space.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/toolkit/UIEvents.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

class Panel;
class ProgressBar;
void RegisterComponents();

class ScrollView : public MonoBehaviour {
 public:
  enum class Movement : int32_t { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
  enum class DragEffect : int32_t { None = 0, MomentumAndSpring = 2 };

  Movement movement = Movement::Vertical;
  DragEffect dragEffect = DragEffect::MomentumAndSpring;
  bool restrictWithinPanel = true;
  // Content pixels one unit of wheel scroll moves, scaled by the factor.
  float scrollWheelFactor = 0.25f;
  Ref<ProgressBar> horizontalScrollBar;
  Ref<ProgressBar> verticalScrollBar;
  // Reported on every scroll-bar change.
  std::string arg;
  std::string evtKey;
  std::function<void()> onDragStarted;
  std::function<void()> onDragFinished;

  // Pixels one unit of pending scroll moves the content.
  static constexpr float kWheelPixels = 400.0f;

  Panel* panel() const;
  // The content's box in the panel's space (recalculated on demand).
  Edges bounds();
  bool isDragging() const { return pressed_; }
  bool springing() const { return springing_; }
  bool shouldMoveHorizontally();
  bool shouldMoveVertically();

  // The wheel input waiting to be consumed (positive moves to the top).
  float ScrollVal() const { return scroll_; }
  void set_ScrollVal(float v) { scroll_ = v; }
  void OnScrollWheel(float delta) { scroll_ += delta * scrollWheelFactor; }

  // From the items: a touch pressing and dragging (screen pixels).
  void Press(bool pressed);
  void Drag(Vector2 delta);
  // Moves the content by an offset in the panel's space.
  void MoveRelative(Vector3 offset);
  // Brings the content back within the clip: at once, or by the spring.
  // False when it was within already.
  bool RestrictWithinBounds(bool instant);
  void DisableSpring() { springing_ = false; }

  // Replaces the drag-finished notification; logs the warning "111".
  void SetDragFinishedCallBack(std::function<void()> callback);
  // 0 at the start (top or left), 1 at the end; 0 without a panel, -1 for
  // content without extent on that axis.
  float GetScrollViewProgress(bool isHorizontal);
  static float GetScrollProgress(float contentMin, float contentMax, float contentSize, float viewSize, bool inverted);
  // Scrolls by a pending amount, consumed over the next frames like wheel
  // input; only while enabled and active, with a wheel factor.
  void ScrollTo(float scroll);
  // The bars take the view's progress (their change handlers hear it).
  void UpdateScrollbars();
  // A scroll bar changed: the view follows unless it moved the bar itself;
  // then the report.
  void OnScrollBar();

  void Start() override;
  void Update() override;

 private:
  Vector2 ConstrainOffset();
  void SetDragAmount(float x, float y);

  float scroll_ = 0;
  bool pressed_ = false;
  bool dragStarted_ = false;
  bool springing_ = false;
  bool ignoreCallbacks_ = false;
  Vector3 springTarget_{};
};

// On an item of a scroll view's list: its presses and drags move the view.
class DragScrollView : public MonoBehaviour, public UIEventTarget {
 public:
  Ref<ScrollView> scrollView;

  void Start() override;
  void OnPress(bool pressed) override;
  void OnDrag(Vector2 delta) override;
};

}  // namespace platform::toolkit
